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

// A batch file (.bat, .cmd) runs under the command interpreter, which reads its command line by rules of
// its own: it expands %NAME% and !NAME! even inside double quotes, a double quote in a value ends the
// quoting, and outside quotes & | < > ^ run or redirect commands.  No quoting stops all of that, so such a
// command is run only when its words hold none of these characters and its arguments (which go in double
// quotes) hold no quote, % or !; a line break ends any command.  1 when the command is safe to run so.
int SafeForCommandInterpreter(const TExternalCommand& command);

// One argument in double quotes, written so that the C runtime's command-line parser (and
// CommandLineToArgvW) reads back exactly the text: embedded quotes and the backslashes before them are
// escaped.
std::string QuoteCommandArgument(const char* text);
} // namespace korvel

// Starts the program and waits until it ends; no window messages are handled meanwhile.  A bare name is
// looked for in the program's own folder, the system folders and the folders of PATH, never in the current
// folder (".exe" added when the name has no extension).  A program that cannot be started, and a batch
// file whose command the command interpreter would misread (SafeForCommandInterpreter), are reported in a
// message box ("Execute error!").  Returns 1 when it ran.
int RunExternalCommand(const char* program, const char* a1, const char* a2, const char* a3, const char* a4,
                       const char* a5);

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
