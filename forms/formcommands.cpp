/*
 * Interprets the command lists of RUN buttons and builds the command lines that the form's outside
 * commands start, all without touching a window. RunCommandList cuts a list at each ";",
 * recognises the leading word and passes the remainder to the effects object, whose returned step
 * decides whether the walk goes on, ends or starts over. For a field command the calls build on
 * each other: FieldCommandName gives the key to look up, SplitShowState takes the value found
 * apart, and SubstituteFieldValue puts the field's value into the command line. The last two
 * functions word the report runner's call, one for starting a process and one for a runner already
 * inside this process.
 */
#include "formcommands.h"

#include <cstring>

#include "asciitext.h"
#include "datamodel.h"
#include "extcommand.h"
#include "formsglobals.h"

namespace {

constexpr size_t COMMAND_NAME_LIMIT = 49;

// Each word includes its trailing blank, so "RUNNER x" is not taken for RUN, and the text after
// the word starts right at the argument.
struct TCommandWord {
    const char* Word;
    int Kind;
};
enum { RUN, FUNCTION, EVAL, SHELL, PRAXEL, MENU };
const TCommandWord CommandWords[] = {{"RUN ", RUN},     {"FUNCTION ", FUNCTION}, {"EVAL ", EVAL},
                                     {"SHELL ", SHELL}, {"PRAXEL ", PRAXEL},     {"MENU ", MENU}};

// A value on the command line in double quotes when it holds a blank or a quote (a folder such as
// "C:\Program Files"), so the runner reads it as one argument; other values go as they are.
std::string Argument(const char* value) {
    return std::strpbrk(value, " \t\"") ? QuoteCommandArgument(value) : std::string(value);
}

} // namespace

// The list is taken by value because a MENU command overwrites it. A ";" separates wherever it
// stands, even inside quotes.
void korvel::RunCommandList(std::string list, TCommandListEffects& effects) {
    size_t start = 0;
    for (;;) {
        size_t stop = list.find(';', start);
        std::string command =
            list.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
        // An empty command ends the walk: "RUN a;;RUN b" runs only a.
        if (command.empty() || effects.Halted())
            return;
        const TCommandWord* word = nullptr;
        for (const TCommandWord& candidate : CommandWords)
            if (StartsWithNoCase(command.c_str(), candidate.Word))
                word = &candidate;
        if (!word) {
            effects.Unknown(command);
            return;
        }
        std::string rest = command.substr(std::strlen(word->Word));
        // False for a trailing ";" as well: in "RUN a;" the separator is at 5 and the size is 6,
        // so nothing follows.
        bool more = stop != std::string::npos && stop + 1 < list.size();
        TListStep step = TListStep::Next;
        if (word->Kind != EVAL && word->Kind != MENU)
            effects.BeforeOutsideCommand();
        switch (word->Kind) {
        case RUN:
            step = effects.Run(rest);
            break;
        case FUNCTION:
            step = effects.Function(rest);
            break;
        case EVAL:
            step = effects.Eval(rest);
            break;
        case SHELL:
            step = effects.Shell(rest);
            break;
        case PRAXEL:
            step = effects.Praxel(rest, more);
            break;
        case MENU:
            step = effects.Menu(rest, &list);
            break;
        }
        if (step == TListStep::End)
            return;
        // The list now holds the chosen item's commands, so `stop` and `more`, worked out from the
        // old text, must not be used any more. What followed MENU in the old list is dropped.
        if (step == TListStep::Restart) {
            start = 0;
            continue;
        }
        if (!more)
            return;
        start = stop + 1;
    }
}

std::string korvel::FieldCommandName(const char* picture) {
    std::string name;
    const char* p = picture ? picture : "";
    if (*p == '@') {
        const char* blank = std::strchr(p, ' ');
        if (!blank)
            return "";
        // "@BTN  Calc,3" gives "Calc": the blanks are skipped here and the comma cut comes below.
        p = blank;
        while (*p == ' ')
            ++p;
    }
    name = p;
    size_t comma = name.find(',');
    if (comma != std::string::npos)
        name.erase(comma);
    if (name.size() > COMMAND_NAME_LIMIT)
        name.erase(COMMAND_NAME_LIMIT);
    return name;
}

void korvel::SplitShowState(const std::string& value, int* show, std::string* commandLine) {
    size_t comma = value.find(',');
    // True only when nothing but digits stands before the first comma. "3,notepad" gives show
    // state 3 and "notepad"; "edit a,b" and ",x" stay whole with show state 1.
    bool numbered = comma != std::string::npos && comma > 0 && value.find_first_not_of("0123456789") == comma;
    if (numbered) {
        *show = std::atoi(value.substr(0, comma).c_str());
        *commandLine = value.substr(comma + 1);
    } else {
        *show = 1;
        *commandLine = value;
    }
}

std::string korvel::SubstituteFieldValue(const std::string& commandLine, const char* value) {
    std::string quoted = QuoteCommandArgument(value ? value : "");
    std::string out;
    for (size_t n = 0; n < commandLine.size(); n++) {
        bool marker = commandLine[n] == '%' && n + 1 < commandLine.size() &&
                      (commandLine[n + 1] == 'F' || commandLine[n + 1] == 'f');
        if (!marker) {
            out += commandLine[n];
            continue;
        }
        // "%F" between quotes of its own: the quoted value takes the quotes' place.
        if (!out.empty() && out.back() == '"' && n + 2 < commandLine.size() && commandLine[n + 2] == '"') {
            // In `view "%F"` the opening quote is already in the output and is taken back;
            // stepping over two more characters, plus the loop's own step, passes "%F" and the
            // closing quote.
            out.pop_back();
            out += quoted;
            n += 2;
        } else {
            out += quoted;
            n += 1;
        }
    }
    return out;
}

std::string korvel::PraxelCommandLine(const char* templatePath) {
    // Version "16" gets the model file after /D; other versions get the database name and the user
    // after /U.
    std::string line = std::string(PraxelSettings.Filename) + " " + PraxelSettings.Options + " /D ";
    if (SameNoCase(PraxelSettings.Version, "16"))
        line += Argument(ModelFileName) + " ";
    else
        line += Argument(DataModel.database ? DataModel.database : "") + " /U " + Argument(ConnectUser) + " ";
    return line + Argument(templatePath);
}

std::string korvel::PraxelWindowCommand(const char* templateName) {
    return std::string(PraxelSettings.Options) + " /D " + ModelFileName + " " + templateName;
}
