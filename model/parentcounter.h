// Numbers handed out per parent row: a counter column of the parent holds the last number given out.
#pragma once

class TDBRecord;

// The next value of the parent's counter attribute `counterName`, for the parent that `record` (a row of
// the child entity) reaches through its relationship `relationshipName`; -1 on any failure.  The counter
// is raised in the database by one statement inside a transaction (on PostgreSQL that statement also
// hands back the value; elsewhere it is read after it), so two programs drawing at the same time never get
// the same number.
int NextParentCounter(TDBRecord* record, const char* relationshipName, const char* counterName);
