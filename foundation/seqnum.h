// Record numbers that the database does not generate itself: table SEQNUM holds, per name, the next
// number to hand out.
#pragma once

// Hands out the next number of `name` (1 or more), or -1 when the database could not be read or
// updated.  A name without a row starts at 1.  Two callers, in this program or another, never receive
// the same number: the row is advanced and read in one transaction that holds its lock.
int NextSequenceNumber(const char* name);
