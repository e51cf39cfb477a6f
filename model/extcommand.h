// Starting an external program from an expression (EXECUTE): the command line is built here, portably,
// and run by RunExternalCommand (extcommand_win.cpp).
#pragma once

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
};

namespace korvel {
// The program text names the program and may carry words of its own; the arguments are values (often
// from fields) and are passed one by one up to the first empty one.
TExternalCommand BuildExternalCommand(const char* program,
                                      const char* const arguments[EXTERNAL_COMMAND_ARGUMENTS]);

// One argument in double quotes, written so that the C runtime's command-line parser (and
// CommandLineToArgvW) reads back exactly the text: embedded quotes and the backslashes before them are
// escaped.
std::string QuoteCommandArgument(const char* text);
} // namespace korvel

// Starts the program, found as a command prompt finds it (the folders of PATH, ".exe" added when the
// name has no extension), and waits until it ends; no window messages are handled meanwhile.  A program
// that cannot be started is reported in a message box ("Execute error!").  Returns 1 when it ran.
int RunExternalCommand(const char* program, const char* a1, const char* a2, const char* a3, const char* a4,
                       const char* a5);

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
