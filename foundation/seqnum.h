// Record numbers that the database does not generate itself: table SEQNUM holds, per name, the next
// number to hand out.
#pragma once

// Hands out the next number of `name` (1 or more), or -1 when the database could not be read or
// updated.  A name without a row starts at 1.  Two callers, in this program or another, never receive
// the same number: the row is advanced and read in one transaction that holds its lock.
int NextSequenceNumber(const char* name);

// What a SEQNUM row holds.  The program's own rows hold the next number to hand out; the production
// run numbers' row ('PRODUCTION ITEM RUN NO') holds the last number handed out, so a run takes the value
// plus 1 and leaves its own number in the row.
enum class TSequenceRow { HoldsNext, HoldsLast };

// NextSequenceNumber for a row of either meaning.  A row that holds last 0 (or less, or NULL) hands out
// 1 and is advanced in place: no second row is made beside it.
int NextSequenceNumber(const char* name, TSequenceRow meaning);
// A row that a draw would move past the 32-bit range hands out nothing (-1) and is left as it is: a
// number past the range never wraps round to one handed out before.
// The number the next draw would hand out, without drawing it (1 when there is no row yet); -1 when the
// database could not be read or the row has no number left to hand out.  Another caller may take it first:
// only a draw reserves a number.
int PeekSequenceNumber(const char* name, TSequenceRow meaning);
