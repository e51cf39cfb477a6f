#include "commands.h"

#include <cstdio>
#include <cstring>

#include "appglobals.h"
#include "asciitext.h"
#include "datamodel.h"
#include "extcommand.h"
#include "formcommands.h"
#include "paths.h"
#include "seams.h"
#include "sqltypenames.h"
#include "tablepin.h"

TCommandLaunchers CommandLaunchers = {};

namespace {

constexpr unsigned BoxStop = AppBoxIconError;
constexpr unsigned BoxWarning = AppBoxIconWarning;

bool ContainsNoCase(const char* text, const char* part) {
    size_t n = std::strlen(part);
    for (const char* p = text; *p; ++p)
        if (SameNoCase(p, part, n))
            return true;
    return false;
}

void Box(void* window, const std::string& text, const char* caption, unsigned icon) {
    AppMessageBox(window, text.c_str(), caption, icon);
}

std::string Format(const char* format, const char* value) {
    char text[1024];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

void UnknownTable(void* window, const char* name) {
    Box(window, Format("Unknown table %s, please check your configuration file.", name),
        "Error: Unknown Table", BoxStop);
}

intptr_t EditCommand(void* window, const char* rest) {
    TEntity* entity = DataModel.FindEntity(rest);
    if (!entity) {
        UnknownTable(window, rest);
        return 1;
    }
    return CommandLaunchers.OpenEntityForm ? CommandLaunchers.OpenEntityForm(window, entity) : 0;
}

intptr_t ViewCommand(void* window, const char* rest) {
    std::string text = rest;
    size_t nameEnd = text.find(' ');
    std::string name = text.substr(0, nameEnd);
    TEntity* entity = DataModel.FindEntity(name.c_str());
    if (!entity) {
        UnknownTable(window, name.c_str());
        return 1;
    }
    if (!CommandLaunchers.OpenViewList)
        return 0;
    // The list shows every column of the rows, the users' passwords among them: a table whose form asks
    // the security PIN is listed only with it.  Refused, nothing opens and no box is added, as for a form.
    if (!TablePinGiven(window, entity))
        return 1;
    // The name alone, or followed by a single blank: every record in the entity's own order.
    if (nameEnd == std::string::npos || nameEnd + 1 == text.size())
        return CommandLaunchers.OpenViewList(window, entity, FindOrderBy(entity->findcolumns));
    size_t at = text.find_first_not_of(' ', nameEnd);
    if (at == std::string::npos)
        at = text.size();
    std::string where;
    if (text[at] == '[') {
        size_t close = text.find(']', at);
        std::string block =
            text.substr(at + 1, close == std::string::npos ? std::string::npos : close - at - 1);
        at = close == std::string::npos ? text.size() : text.find_first_not_of(' ', close + 1);
        std::string written = at == std::string::npos ? std::string() : text.substr(at);
        if (block.find_first_not_of(' ') == std::string::npos) {
            where = written;
        } else {
            if (!CommandLaunchers.PromptParameters)
                return 0;
            if (!CommandLaunchers.PromptParameters(window, block.c_str(), written.c_str(), &where))
                return 1; // cancelled: nothing is shown
        }
    } else {
        where = text.substr(at);
    }
    return CommandLaunchers.OpenViewList(window, entity, where.c_str());
}

intptr_t StartProgram(void* window, const std::string& line, int show, const char* failure,
                      const char* caption) {
    intptr_t result = CommandLaunchers.StartProgram ? CommandLaunchers.StartProgram(line.c_str(), show) : 0;
    // The interpreter rule's refusal has shown its own box.
    if (result < 32 && result != COMMAND_REFUSED)
        Box(window, failure, caption, BoxWarning);
    return result;
}

intptr_t PraxelCommand(void* window, const char* templateName) {
    char reports[MAX_PATH_TEXT * 2];
    std::snprintf(reports, sizeof(reports), "%s", AbsolutePath("reports", ModelFolder));
    std::string path = ExistingFilePath(templateName, reports);
    return StartProgram(window, PraxelCommandLine(path.c_str()), PraxelSettings.Show,
                        "PRAXEL could not be run", "Cannot run command");
}

// The shell's own result: above 32 when it opened the file, its error number when not (whose box is
// shown here; 0, the shell out of memory, also lets the caller name the command).
intptr_t ShellCommand(void* window, const char* file) {
    intptr_t result = AppShellOpenResult(window, file);
    if (result < 32)
        Box(window, "Could not open external file", "Shell", BoxWarning);
    return result;
}

// "DUMP" / "LOAD": the dialog; with " *": every table; with " <table>": that table.
intptr_t TablesCommand(void* window, const char* command, int load) {
    const char* caption = load ? "Load" : "Dump";
    if (!command[4])
        return CommandLaunchers.TablesDialog ? CommandLaunchers.TablesDialog(window, load) : 0;
    const char* table = std::strlen(command) > 5 ? command + 5 : "";
    if (!std::strcmp(command + 4, " *"))
        return CommandLaunchers.AllTables ? CommandLaunchers.AllTables(window, load) : 0;
    TEntity* entity = DataModel.FindEntity(table);
    if (!entity) {
        Box(window, Format("Table %s does not exist!", table), caption, BoxWarning);
        return 1;
    }
    std::string note;
    long records = CommandLaunchers.OneTable ? CommandLaunchers.OneTable(window, entity, load, &note) : -1;
    if (records < 0)
        return 0;
    char text[512];
    std::snprintf(text, sizeof(text),
                  load ? "%ld records loaded into table %s." : "%ld records dumped from table %s.", records,
                  entity->name);
    Box(window, text + note, caption, BoxWarning);
    return 1;
}

intptr_t FunctionCommand(void* window, const char* name) {
    if (RunCustomFunction(window, name))
        return 1;
    Box(window, "Could not execute custom function", "Function", BoxWarning);
    return 0;
}

// The routing table: the first keyword that the text begins with decides.
struct TCommandRoute {
    const char* Keyword;
    intptr_t (*Run)(void* window, const char* command, const char* rest);
};

const TCommandRoute Routes[] = {
    {"EDIT ", [](void* w, const char*, const char* rest) { return EditCommand(w, rest); }},
    {"VIEW ", [](void* w, const char*, const char* rest) { return ViewCommand(w, rest); }},
    {"PRAXEL ", [](void* w, const char*, const char* rest) { return PraxelCommand(w, rest); }},
    {"RUN ",
     [](void* w, const char*, const char* rest) {
         return StartProgram(w, rest, PraxelSettings.RunShow, "Could not run external program", "Run");
     }},
    {"SHELL ", [](void* w, const char*, const char* rest) { return ShellCommand(w, rest); }},
    {"DUMP", [](void* w, const char* command, const char*) { return TablesCommand(w, command, 0); }},
    {"LOAD", [](void* w, const char* command, const char*) { return TablesCommand(w, command, 1); }},
    {"FUNCTION ", [](void* w, const char*, const char* rest) { return FunctionCommand(w, rest); }},
};

} // namespace

intptr_t RunCommand(void* window, const char* command) {
    if (!command)
        return 0;
    for (const TCommandRoute& route : Routes)
        if (StartsWithNoCase(command, route.Keyword))
            return route.Run(window, command, command + std::strlen(route.Keyword));
    // Without a keyword, a text that names a template runs it: keywords come first, so that
    // "RUN notepad orders.tpl" stays a program start.
    if (ContainsNoCase(command, ".TPT") || ContainsNoCase(command, ".TPL"))
        return PraxelCommand(window, command);
    return 0;
}

namespace {
// The forms' RUN buttons reach the same target.
struct TInstallFunctionHook {
    TInstallFunctionHook() { RunCustomFunctionHook = RunCustomFunction; }
} installFunctionHook;
} // namespace

int RunCustomFunction(void* window, const char* name) {
    if (SameNoCase(name, "RunScript"))
        return CommandLaunchers.RunScriptDialog ? CommandLaunchers.RunScriptDialog(window) : 0;
    return CommandLaunchers.RunReport ? CommandLaunchers.RunReport(window, name) : 0;
}
