// The security PIN before a command reads or writes the rows of a table whose entity's form asks it (the
// users with their passwords, and their rights): a VIEW list, a dump and a load of such a table go on only
// after the user gave the PIN, as the form itself opens only after it.  A refused PIN leaves the table, its
// dump file and the screen as they were.
#pragma once

struct TEntity;

namespace korvel {
// Asks the PIN (the PIN keypad, owned by `owner`) and answers whether the command may go on with the
// rows of `entity`.  The program's launchers set it; while it is not set such a table is refused.
extern bool (*AskTablePin)(void* owner, const TEntity* entity);

// The PIN's answer for one command that reaches several tables: asked at its first protected table, and
// that answer holds for the command's other protected tables.
struct TTablePinAnswer {
    bool Asked = false;
    bool Accepted = false;
};

// Whether the command may go on with the rows of `entity`: at once when its form asks no PIN, else when
// the user gives it now (or gave it earlier in the same command, when `answer` is given).
bool TablePinGiven(void* owner, const TEntity* entity, TTablePinAnswer* answer = nullptr);
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
