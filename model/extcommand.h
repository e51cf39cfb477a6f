// Starting an external program from an expression (EXECUTE): the command line is built here, portably,
// and run by RunExternalCommand (extcommand_win.cpp).
#pragma once

#include <cstdint>
#include <string>

constexpr int EXTERNAL_COMMAND_ARGUMENTS = 5;

struct TExternalCommand {
    // The program as the text names it (the first word, a text up to ".exe", or a quoted text).
    std::string Executable;
    // What the new process receives: its own name first, then the program text's own words as written,
    // then each argument quoted so that the program reads it back as exactly one argument.
    std::string CommandLine;
    // The command as the user wrote it, for messages: the program text and each argument in double
    // quotes as it is, without the escapes.
    std::string Text;
    // The program text's own words after the program, and the arguments passed (up to the first empty).
    std::string Words;
    int ArgumentCount = 0;
    const char* Arguments[EXTERNAL_COMMAND_ARGUMENTS] = {};
};

namespace korvel {
// The program text names the program and may carry words of its own; the arguments are values (often
// from fields) and are passed one by one up to the first empty one.
TExternalCommand BuildExternalCommand(const char* program,
                                      const char* const arguments[EXTERNAL_COMMAND_ARGUMENTS]);

// The program a command line names and the words after it: a quoted first word is the program (a path with
// blanks); otherwise a name up to and including ".exe" (which may hold blanks), else the first word.
void SplitCommandProgram(const std::string& commandLine, std::string* program, std::string* rest);

// A batch file (.bat, .cmd) and the command interpreter itself (cmd /c ...) read a command line by rules
// of their own: %NAME% and !NAME! are expanded even inside double quotes, a double quote always opens or
// closes the quoting (also one the C runtime's rules escape with a backslash), outside quotes & | < > ^
// run or redirect commands, and "cmd /c" drops the first and the last quote of what follows it.  No
// quoting stops all of that, so such a command line is run only when the interpreter reads it as the C
// runtime does: no %, ! or line break anywhere, no quote escaped by a backslash, and none of & | < > ^
// outside quotes, also with the quotes "/c" (or /k, /r) would drop.  1 when the line is safe to run so.
// The one rule for EXECUTE, field commands, RUN lists and the RUN command.
int SafeForCommandInterpreter(const std::string& commandLine);

// One argument in double quotes, written so that the C runtime's command-line parser (and
// CommandLineToArgvW) reads back exactly the text: embedded quotes and the backslashes before them are
// escaped.
std::string QuoteCommandArgument(const char* text);
} // namespace korvel

// Results of StartCommandLine, as WinExec's: 32 and above when the program started.
constexpr intptr_t COMMAND_STARTED = 33;
constexpr intptr_t COMMAND_NOT_FOUND = 2; // no such program, or the platform would not start it
constexpr intptr_t COMMAND_REFUSED = 1;   // the command interpreter would misread the line: nothing ran

// Starts the command line's program with the show state (SW_*), and with `wait` waits until it ends (no
// window messages are handled meanwhile).  A bare name is looked for in the program's own folder, the
// system folders and the folders of PATH, never in the current folder (".exe" added when the name has no
// extension).  A batch file or the command interpreter runs only a line SafeForCommandInterpreter passes.
// Shows nothing.
intptr_t StartCommandLine(const char* commandLine, int show, int wait);
// A command line of the program's settings (a field command of [Exec], RUN in a RUN-button list or a menu
// command) started by StartCommandLine without waiting; a line the interpreter rule refuses is reported in
// EXECUTE's box ("Execute error!"), so that the caller shows no box of its own for COMMAND_REFUSED.
intptr_t StartConfiguredCommand(const char* commandLine, int show);

// EXECUTE: starts the program and waits until it ends, by StartCommandLine.  A program that cannot be
// started, and a command the interpreter rule refuses, are reported in a message box ("Execute error!").
// Returns 1 when it ran.
int RunExternalCommand(const char* program, const char* a1, const char* a2, const char* a3, const char* a4,
                       const char* a5);

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
