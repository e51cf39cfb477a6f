// The SQL script runner: runs a text file of SQL statements against the configured database and logs
// every statement with its outcome.
//
// A statement is the run of lines up to one whose last character is ";" where that ";" ends the statement
// as SQL (not in a comment, a literal, a $$ body or a trigger's BEGIN ... END); its lines are joined with a
// line break.  Text after the last such line is one more statement.  The log gets, per statement, its
// text and "Success" or "Error Returned: " with the database's message.
//
// The script is read as bytes, as the line reader reads outside files (linereader.h): a 0x1A byte is
// text like any other, and a line holding a NUL is never cut at it; the statement it belongs to is
// logged with the line's number and not run.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "sqldialect.h"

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
// The runner's splitting of a script's lines into statements, as the header above says.
class TScriptStatements {
public:
    explicit TScriptStatements(TSqlDialect dialect) : dialect_(dialect) {}
    // Adds one line of the script (without its line end; an empty line adds nothing).  True when the line
    // completes a statement: Text() then holds it until Clear().
    bool Add(std::string_view line);
    const std::string& Text() const { return text_; }
    // The statement is longer than SCRIPT_STATEMENT_LIMIT characters: it is not run.
    bool TooLong() const { return text_.size() > static_cast<size_t>(SCRIPT_STATEMENT_LIMIT); }
    void Clear() { text_.clear(); }

private:
    TSqlDialect dialect_;
    std::string text_;
};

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
