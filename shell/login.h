// The login against table UserIds and the session time-out.  Portable part: checking a user name and
// password, the current-user record, and the time-out arithmetic; the dialog is in login_win.h.
#pragma once

#include <cstdint>

#include "modelglobals.h"
#include "seams.h"

// 1 when UserIds holds a row whose User_Id, in upper case, is the given user name and whose password
// (NPassword) is the given one; the record then takes the row's User_Id as stored (in whatever letter case),
// Staff_Name, Start_up_File, User_Status, INI_File and on_exit_run.  Several rows may differ only in letter
// case: the first whose password matches is taken.  0 when there is no such user or the password differs
// (the record is left alone), and after the box "SQL Error: %s" ("Could not validate Login Details") when
// the query failed.  The given texts are compared as given (the dialog upper-cases them), so a name with
// small letters matches no row.  A password stored in clear is replaced by its hash once it has matched; a
// NULL password matches nothing.
int ValidateLogin(TCurrentUser* record, const char* userName, const char* password);

namespace korvel {
// Frees the record's texts and leaves it with the shared empty text in each.
void ReleaseUser(TCurrentUser* user);
// Moves the texts of `from` into `to` (whose old texts are freed); `from` is left empty.
void MoveUser(TCurrentUser* to, TCurrentUser* from);

// Whether a session idle since `lastActivity` has run out at `now`, both in milliseconds of the monotonic
// clock (AppMonotonicMilliseconds): more than `timeOutMinutes` minutes have passed.  The wall clock is not
// asked: the night it is set back an hour would give an idle desk an hour more.
bool SessionTimedOut(uint64_t lastActivity, uint64_t now, int timeOutMinutes);
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
