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

void korvel::SplitCommandProgram(const std::string& commandLine, std::string* program, std::string* rest) {
    const std::string& text = commandLine;
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        start = text.size();
    std::string after;
    if (start < text.size() && text[start] == '"') {
        // A quoted name: a path with blanks.
        size_t close = text.find('"', start + 1);
        *program = text.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
        after = close == std::string::npos ? "" : text.substr(close + 1);
    } else {
        // A name up to and including ".exe" may hold blanks; any other ends at the first blank.  A name
        // holds no quote: an ".exe" after one is in an argument (a field's value), not the program's.
        size_t exe = text.find(".exe", start);
        if (exe != std::string::npos && text.find('"', start) < exe)
            exe = std::string::npos;
        size_t end = exe != std::string::npos ? exe + 4 : text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        *program = text.substr(start, end - start);
        after = text.substr(end);
    }
    *rest = std::string(TrimStart(after));
}

TExternalCommand korvel::BuildExternalCommand(const char* program,
                                              const char* const arguments[EXTERNAL_COMMAND_ARGUMENTS]) {
    TExternalCommand command;
    std::string text = program != nullptr ? program : "";
    std::string rest;
    SplitCommandProgram(text, &command.Executable, &rest);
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

namespace {

// Whether the interpreter reads the text as the C runtime does (see SafeForCommandInterpreter).
bool InterpreterReadsAsWritten(const std::string& text) {
    bool quoted = false;
    size_t backslashes = 0;
    for (char c : text) {
        if (c == '%' || c == '!' || c == '\r' || c == '\n')
            return false;
        if (c == '"') {
            // The runtime takes a quote after an odd number of backslashes as a character of the value; the
            // interpreter takes every quote as quoting.
            if (backslashes % 2 == 1)
                return false;
            quoted = !quoted;
        } else if (!quoted && std::strchr("&|<>^", c) != nullptr) {
            return false;
        }
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
    return true;
}

// The text after the interpreter's "/c", "/k" or "/r" switch word (any case), or npos when none is there.
size_t AfterRunSwitch(const std::string& line) {
    for (size_t at = line.find('/'); at != std::string::npos; at = line.find('/', at + 1)) {
        bool wordStart = at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t' || line[at - 1] == '"';
        char letter = at + 1 < line.size() ? AsciiUpper(line[at + 1]) : '\0';
        bool wordEnd =
            at + 2 >= line.size() || line[at + 2] == ' ' || line[at + 2] == '\t' || line[at + 2] == '"';
        if (wordStart && wordEnd && (letter == 'C' || letter == 'K' || letter == 'R'))
            return at + 2;
    }
    return std::string::npos;
}

} // namespace

int korvel::SafeForCommandInterpreter(const std::string& commandLine) {
    if (!InterpreterReadsAsWritten(commandLine))
        return 0;
    // "cmd /c" whose command begins with a quote may drop that quote and the line's last one, which turns
    // the quoting inside out.
    size_t after = AfterRunSwitch(commandLine);
    if (after == std::string::npos)
        return 1;
    size_t first = commandLine.find_first_not_of(" \t", after);
    if (first == std::string::npos || commandLine[first] != '"')
        return 1;
    std::string dropped = commandLine;
    size_t last = dropped.rfind('"');
    if (last != first)
        dropped.erase(last, 1);
    dropped.erase(first, 1);
    return InterpreterReadsAsWritten(dropped) ? 1 : 0;
}
