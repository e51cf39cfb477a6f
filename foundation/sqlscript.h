// The SQL script runner: runs a text file of SQL statements against the configured database and logs
// every statement with its outcome.
//
// A statement is the run of lines up to one whose last character is ";" where that ";" ends the statement
// as SQL (not in a comment, a literal, a $$ body or a trigger's BEGIN ... END); its lines are joined with a
// line break.  Text after the last such line is one more statement.  The log gets, per statement, its
// text and "Success" or "Error Returned: " with the database's message.
#pragma once

#include <cstdio>

constexpr int SCRIPT_STATEMENT_LIMIT = 8191; // characters of one statement

// What the runner reports while it works; the default reports nothing.  The program's runner shows
// the "PROCESSING" dialog and keeps window messages flowing through it.
class TScriptProgress {
public:
    virtual ~TScriptProgress() = default;
    virtual void Begin() {}
    // After each line read: the line and the share of the script read so far (0 to 100).
    virtual void Line(const char* /*line*/, int /*percent*/) {}
    virtual void End() {}
};

namespace korvel {
// Runs the script on a connection from SqlEnvironment to DatabaseName.  The log is created empty
// first, except when the folder holds a log whose name differs from `logPath` only in letter case:
// that one belongs to another script (on Windows it is the same file), and this run is added to its
// end instead of wiping it.  Returns -1 when the script cannot be opened (the log is then left as
// just said), otherwise the number of statements that failed (0: every one ran).
int RunSqlScriptWith(TScriptProgress* progress, const char* scriptPath, const char* logPath);
} // namespace korvel

// As above with the "PROCESSING" dialog owned by `parentWindow` (may be none); Windows only.
int RunSqlScript(void* parentWindow, const char* scriptPath, const char* logPath);

// Writes the text and a line end to the log when one is open.
void WriteLogLine(const char* text, std::FILE* log);

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
