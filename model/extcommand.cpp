#include "extcommand.h"

#include <cstring>

#include "asciitext.h"

std::string korvel::QuoteCommandArgument(const char* text) {
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\\') {
            ++backslashes;
            continue;
        }
        if (*p == '"') {
            // Each backslash before a quote is doubled, and the quote itself escaped.
            quoted.append(backslashes * 2 + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        backslashes = 0;
        quoted += *p;
    }
    // Backslashes before the closing quote are doubled so that they do not escape it.
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}

namespace {

// The program's own name leads its command line: quoted when it holds a blank (no escapes: the runtime
// reads the first word up to the next quote).
std::string ProgramWord(const std::string& name) {
    if (name.find_first_of(" \t") == std::string::npos)
        return name;
    std::string word = "\"";
    word += name;
    word += '"';
    return word;
}

} // namespace

TExternalCommand korvel::BuildExternalCommand(const char* program,
                                              const char* const arguments[EXTERNAL_COMMAND_ARGUMENTS]) {
    TExternalCommand command;
    std::string text = program != nullptr ? program : "";
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        start = text.size();
    std::string rest;
    if (start < text.size() && text[start] == '"') {
        // A quoted name: a path with blanks.
        size_t close = text.find('"', start + 1);
        command.Executable =
            text.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
        rest = close == std::string::npos ? "" : text.substr(close + 1);
    } else {
        // A name up to and including ".exe" may hold blanks; any other ends at the first blank.
        size_t exe = text.find(".exe", start);
        size_t end = exe != std::string::npos ? exe + 4 : text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        command.Executable = text.substr(start, end - start);
        rest = text.substr(end);
    }
    rest = std::string(TrimStart(rest));
    command.Words = rest;

    command.Text = text;
    command.CommandLine = ProgramWord(command.Executable);
    if (!rest.empty()) {
        command.CommandLine += ' ';
        command.CommandLine += rest;
    }
    for (int i = 0; i < EXTERNAL_COMMAND_ARGUMENTS; ++i) {
        if (arguments[i] == nullptr || arguments[i][0] == '\0')
            break;
        command.Arguments[command.ArgumentCount++] = arguments[i];
        command.CommandLine += ' ';
        command.CommandLine += QuoteCommandArgument(arguments[i]);
        command.Text += " \"";
        command.Text += arguments[i];
        command.Text += '"';
    }
    return command;
}

int korvel::SafeForCommandInterpreter(const TExternalCommand& command) {
    if (command.Words.find_first_of("&|<>^%!\r\n") != std::string::npos)
        return 0;
    for (int i = 0; i < command.ArgumentCount; ++i)
        if (std::strpbrk(command.Arguments[i], "\"%!\r\n") != nullptr)
            return 0;
    return 1;
}
