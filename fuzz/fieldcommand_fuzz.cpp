// A form's field command and EXECUTE's command line (forms/formcommands.cpp, model/extcommand.cpp) on any
// texts, NUL-separated after byte 1.  Byte 1 even: picture, [Exec] value and field value through the field
// command's steps (its name, the show state, %F replaced, the interpreter rule, the program split); aborts
// when the field's value changes which program the line names.  Byte 1 odd: program text and up to five
// arguments through BuildExternalCommand; aborts when the command line, read by the C runtime's rules,
// does not give back each argument exactly.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "extcommand.h"
#include "formcommands.h"
#include "fuzz_seams.h"

namespace {

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

// The arguments after the program's name as the C runtime splits a command line (from `at`).
std::vector<std::string> RuntimeArguments(const std::string& line, size_t at) {
    std::vector<std::string> arguments;
    size_t i = at;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            return arguments;
        std::string argument;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < line.size() && line[i] == '"') {
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2) {
                    argument += '"';
                } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    argument += '"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                argument.append(backslashes, '\\');
                if (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t')))
                    argument += line[i++];
            }
        }
        arguments.push_back(argument);
    }
}

// Where the program's name ends on a command line, by the runtime's rule for it.
size_t ProgramNameEnd(const std::string& line) {
    if (!line.empty() && line[0] == '"') {
        size_t close = line.find('"', 1);
        return close == std::string::npos ? line.size() : close + 1;
    }
    size_t end = line.find_first_of(" \t");
    return end == std::string::npos ? line.size() : end;
}

void FieldCommand(const std::vector<std::string>& texts) {
    std::string name = FieldCommandName(texts[0].c_str());
    if (name.size() > 49)
        Fail("a field command's name is longer than 49 characters", name);
    int show = 0;
    std::string commandLine;
    SplitShowState(texts[1], &show, &commandLine);
    std::string line = SubstituteFieldValue(commandLine, texts[2].c_str());
    SafeForCommandInterpreter(line);
    std::string program, rest, plainProgram, plainRest;
    SplitCommandProgram(line, &program, &rest);
    // Where the line's own program holds no marker, no value names another one.
    SplitCommandProgram(commandLine, &plainProgram, &plainRest);
    if (plainProgram.find('%') == std::string::npos && plainProgram.find('"') == std::string::npos &&
        program != plainProgram)
        Fail("the field's value changed the program", line);
}

void Execute(const std::vector<std::string>& texts) {
    const char* arguments[EXTERNAL_COMMAND_ARGUMENTS] = {};
    for (size_t k = 1; k < texts.size() && k <= EXTERNAL_COMMAND_ARGUMENTS; ++k)
        arguments[k - 1] = texts[k].c_str();
    TExternalCommand command = BuildExternalCommand(texts[0].c_str(), arguments);
    SafeForCommandInterpreter(command.CommandLine);
    // The program text's own words are written as they are: only where they hold no quote or backslash
    // are the arguments after them sure to come back.
    if (command.Executable.find('"') != std::string::npos ||
        command.Words.find_first_of("\"\\") != std::string::npos)
        return;
    std::vector<std::string> read =
        RuntimeArguments(command.CommandLine, ProgramNameEnd(command.CommandLine));
    if (read.size() < static_cast<size_t>(command.ArgumentCount))
        Fail("arguments were lost", command.CommandLine);
    for (int k = 0; k < command.ArgumentCount; ++k)
        if (read[read.size() - command.ArgumentCount + k] != command.Arguments[k])
            Fail("an argument does not come back", command.CommandLine);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    if (size < 1)
        return 0;
    std::vector<std::string> texts(1);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0)
            texts.emplace_back();
        else
            texts.back() += static_cast<char>(data[i]);
    }
    texts.resize(std::max<size_t>(texts.size(), 3));
    if (data[0] & 1)
        Execute(texts);
    else
        FieldCommand(texts);
    return 0;
}
