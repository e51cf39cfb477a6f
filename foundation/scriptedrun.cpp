/*
 * Splits the command line at blanks outside quotes and compares the arguments, quotes dropped,
 * with the switch until one matches.
 */
#include "scriptedrun.h"

#include <string>

bool ScriptedRun = false;

bool korvel::HasScriptedRunSwitch(const char* commandLine) {
    if (!commandLine)
        return false;
    const char* p = commandLine;
    bool first = true;
    while (*p) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p)
            break;
        // An argument, quoted parts and all: a quoted program path may hold blanks.
        std::string argument;
        bool inQuotes = false;
        for (; *p && (inQuotes || (*p != ' ' && *p != '\t')); ++p)
            if (*p == '"')
                inQuotes = !inQuotes;
            else
                argument += *p;
        // The first argument is the program's name, so it does not count even if it equals the
        // switch.
        if (!first && argument == SCRIPTED_RUN_SWITCH)
            return true;
        first = false;
    }
    return false;
}
