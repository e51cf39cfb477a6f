// The outside commands of an entity form, the parts that need no window: the RUN-button command language,
// the field commands of the model INI file's [Exec] section, and the external report runner's command lines.
//
// A RUN button's list holds commands separated by ";" with no blanks around the separators: "RUN "
// program, "FUNCTION " report, "EVAL " expression, "SHELL " file, "PRAXEL " template and "MENU " popup name
// (the words in any case).  TCommandListRunner walks the list and hands each command to the form's
// effects (TCommandListEffects), which the entity form provides and the tests replace.
#pragma once

#include <string>

namespace korvel {

// What a command did to the list.
enum class TListStep { Next, End, Restart };

class TCommandListEffects {
public:
    virtual ~TCommandListEffects() = default;
    // Before each command that reaches outside the form (RUN, FUNCTION, SHELL, PRAXEL): the field-values
    // file is written again, so that the command sees the record as it is now (an EVAL before it may
    // have changed it).
    virtual void BeforeOutsideCommand() = 0;
    virtual TListStep Run(const std::string& program) = 0;
    virtual TListStep Function(const std::string& name) = 0;
    virtual TListStep Eval(const std::string& expression) = 0;
    virtual TListStep Shell(const std::string& target) = 0;
    // `more`: whether further commands follow in the list (the runner is then waited for).
    virtual TListStep Praxel(const std::string& templateName, bool more) = 0;
    // Shows the popup menu; Restart with `*list` replaced by the chosen item's command list.
    virtual TListStep Menu(const std::string& name, std::string* list) = 0;
    // An unknown command: the box "Cannot run command: %s".
    virtual void Unknown(const std::string& command) = 0;
    // Whether the list stops before its next command: the form it runs for was closed, or is to close,
    // while a command ran (the session timed out in a report's dialog).  No by default.
    virtual bool Halted() { return false; }
};

// Runs the list from its start to its end, an empty command, a command that ends it, or until the effects
// say that it is halted.
void RunCommandList(std::string list, TCommandListEffects& effects);

// The field command's name in an attribute's picture: for a picture beginning with "@" the text after its
// first blank (further blanks skipped; none without a blank), else the whole picture; cut at the first ","
// and to 49 characters.
std::string FieldCommandName(const char* picture);
// An [Exec] value: "<show>,<command line>" or just the command line (show state 1).
void SplitShowState(const std::string& value, int* show, std::string* commandLine);
// The command line with each "%F" or "%f" replaced by the field's value as one quoted argument (a "%F"
// already in double quotes takes the quoted value in their place), so that no value changes what the
// command line runs.  Inserted values are not searched again.
std::string SubstituteFieldValue(const std::string& commandLine, const char* value);

// The external report runner's command line for a template as given (made absolute by the caller when the
// model's "reports" folder holds it).  The database password is never put on it: any process on the
// machine could read it there; the runner logs in with its own settings.
std::string PraxelCommandLine(const char* templatePath);
// The command text sent to a runner inside the process: options, " /D ", the model file and the template.
std::string PraxelWindowCommand(const char* templateName);

} // namespace korvel

using namespace korvel;
