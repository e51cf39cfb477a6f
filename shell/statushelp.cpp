/*
 * Turns a menu command into a status text and a help topic. StatusHelpFor tries the built-in
 * names, then "EDIT " and "VIEW " with an entity from DataModel, then the keyword rows, and falls
 * back to an unknown-command text. HelpModeContext works from the command id instead and uses the
 * same 200 and 400 bases for entities.
 */
#include "statushelp.h"

#include <cstdio>
#include <cstring>

#include "asciitext.h"
#include "datamodel.h"

namespace {

struct TBuiltInHelp {
    const char* Name;
    int Context;
    const char* Text;
};

const TBuiltInHelp BuiltInHelp[] = {
    {"EXIT", 100, "Exit from program"},
    {"PREFERENCES", 105, "Modify Preferences settings"},
    {"PRINTSETUP", 106, "Setup your printer (paper source, size, orientation, etc.)"},
    {"ERRORS", 102, "Display more info on error messages"},
    {"TEST", 103, "Test underlying C++ objects classes (debugging purposes only)"},
    {"SQLSPY", 104, "Spy on QRNSQL statements (debugging purposes only)"},
    {"ABOUT", 101, "Gives product name, copyright and version info"},
    {"CONTENTS", 107, "Goes to contents page in help file"},
};

// The keyword rows: the status texts of menu-bar items and of popup items, with "%1" the item text and
// "%2" the command's rest.
struct TKeywordHelp {
    const char* Keyword;
    const char* BarText;
    const char* PopupText;
};

// Each keyword ends in a blank, so "RUNNER x" does not match "RUN ". No keyword begins another, so
// the order of the rows does not matter.
const TKeywordHelp KeywordHelp[] = {
    {"PRAXEL ", "Run PRAXEL program: %2", "Run PRAXEL program: %1 (%2)"},
    {"RUN ", "Run external program: %2", "Run: %1 (%2)"},
    {"FUNCTION ", "Run: %1 (%2)", "Run: %1 (%2)"},
    {"SHELL ", "Open external file: %1 (%2)", "Open external file: %1 (%2)"},
};

// Texts from the menu file and the model are put in place as they are, never read as a format.
std::string Fill(const char* pattern, const char* first, const char* second) {
    std::string out;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
            out += p[1] == '1' ? first : second;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// The entity must be an element of DataModel.entities, as the index is a pointer difference; both
// callers rule out null first.
int EntityIndex(const TEntity* entity) {
    return static_cast<int>(entity - DataModel.entities);
}

std::string UnknownCommand(const char* itemText, const char* command) {
    return Fill("Unknown menu command: %1 (%2)", itemText, command);
}

} // namespace

TStatusHelp StatusHelpFor(const char* command, const char* itemText, int id, bool popup) {
    // A built-in command in a popup menu keeps its help topic but gets the unknown-command text.
    for (const TBuiltInHelp& row : BuiltInHelp)
        if (SameNoCase(command, row.Name))
            return {row.Context, popup ? UnknownCommand(itemText, command) : row.Text};
    bool edit = StartsWithNoCase(command, "EDIT ");
    if (edit || StartsWithNoCase(command, "VIEW ")) {
        // Both keywords are five characters long, blank included. For "VIEW " the name ends at the
        // next blank, so "VIEW Orders open" looks up "Orders"; for "EDIT " the whole rest is the
        // name.
        std::string name = command + 5;
        if (!edit)
            name = name.substr(0, name.find(' '));
        TEntity* entity = DataModel.FindEntity(name.c_str());
        if (!entity)
            return {0, edit ? "Edit/inspect an unknown entity" : "View an unknown entity"};
        // The entity at index 3 gets topic 203 for edit and 403 for view.
        return {
            (edit ? 200 : 400) + EntityIndex(entity),
            Fill(edit ? "Edit/inspect a %1 record" : "View a list of all %1 records", entity->caption, "")};
    }
    for (const TKeywordHelp& row : KeywordHelp)
        if (StartsWithNoCase(command, row.Keyword))
            return {id,
                    Fill(popup ? row.PopupText : row.BarText, itemText, command + std::strlen(row.Keyword))};
    return {0, UnknownCommand(itemText, command)};
}

int HelpModeContext(int id, const char* command) {
    if (id < 200 || id > 599)
        return id;
    const char* blank = command ? std::strchr(command, ' ') : nullptr;
    TEntity* entity = blank ? DataModel.FindEntity(blank + 1) : nullptr;
    // The integer division picks the base: 200 to 399 give 200, 400 to 599 give 400. Id 437 with
    // the entity at index 5 becomes 405.
    return entity ? (id / 200) * 200 + EntityIndex(entity) : 0;
}
