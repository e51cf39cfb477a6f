/*
 * Keeps the preference variables, converts them to and from text, and reads and writes one user's
 * settings as rows of a database table. A single constant table ties a preference's name to its
 * variable, kind and built-in value, and the resetting, text conversion and saving all work from
 * it. Saving walks that table, turns the current values into text and hands them to the store,
 * which looks for an existing row and then updates or inserts. The typed getters and setters are
 * thin conversions around the same fetch and store. The store object remembers its last key,
 * setting and error, so a result must be read before the next call on that object.
 */
#include "preferences.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "appglobals.h"
#include "datamodel.h"
#include "recordsql.h"
#include "sqlconnection.h"
#include "sqlstatement.h"

TUserPreferences UserPreferences;

namespace {

// The variable's own name becomes the stored key through #name, so renaming one of these variables
// also renames its key, and settings saved under the old name are no longer found.
#define INT_PREFERENCE(name, builtIn)                                                                        \
    { #name, TPreferenceKind::Int, &name, nullptr, builtIn }
// A row fills exactly one of the two pointers: Colour for the Colour kind, Number for the others.
// The functions below follow that pointer without testing it for null. The colours are laid out as
// Windows COLORREF values with red in the lowest byte, so 0xFF is pure red and 0xFF0000 pure blue.
const TPreference PREFERENCES[] = {
    INT_PREFERENCE(Auto_Close, 0),
    INT_PREFERENCE(Warn_On_Find, 0),
    INT_PREFERENCE(If_Keys_Are_Changed, 2),
    INT_PREFERENCE(Auto_Find, 0),
    INT_PREFERENCE(Auto_Recalc, 0),
    INT_PREFERENCE(Allow_Cascaded_Updates, 0),
    INT_PREFERENCE(Allow_Cascaded_Deletes, 0),
    INT_PREFERENCE(Prompt_Before_Update, 0),
    INT_PREFERENCE(Prompt_Before_Delete, 0),
    INT_PREFERENCE(Skip_List_Box_If_Single_Find, 0),
    INT_PREFERENCE(Skip_List_Box_If_Single_View, 0),
    {"Window_Background", TPreferenceKind::Long, &Window_Background, nullptr, 2},
    {"Mandatory_Fields_Coloring", TPreferenceKind::Long, &Mandatory_Fields_Coloring, nullptr, 1},
    {"Special_Fields_Color", TPreferenceKind::Colour, nullptr, &Special_Fields_Color, 0xFF0000},
    {"Error_Messages_Color", TPreferenceKind::Colour, nullptr, &Error_Messages_Color, 0xFF},
    {"Info_Messages_Color", TPreferenceKind::Colour, nullptr, &Info_Messages_Color, 0xFF00FF},
};
#undef INT_PREFERENCE

constexpr int SETTING_TEXT = 8192; // a setting is read up to 8191 characters

// The attributes of the table's three columns, found by name wherever the model lists them: their types
// and sizes bind the statements' values.
struct TPreferenceColumns {
    TAttribute* UserId = nullptr;
    TAttribute* Name = nullptr;
    TAttribute* Setting = nullptr;
};

// True when the model describes the table with all three columns.
bool PreferenceColumns(TPreferenceColumns* columns) {
    TEntity* entity = DataModel.FindEntity("User_Preferences");
    if (!entity)
        return false;
    columns->UserId = entity->FindAttribute("USER_ID");
    columns->Name = entity->FindAttribute("Pref_Name");
    columns->Setting = entity->FindAttribute("Pref_Setting");
    return columns->UserId && columns->Name && columns->Setting;
}

// Both 0 and 1 let a chain of statement calls go on; any other code skips the remaining steps and
// stays in rc for the final test.
bool Succeeded(int rc) {
    return rc == 0 || rc == 1;
}

// Binds the user id, a key column: without a login the user is the empty text, which is kept as such,
// since NULL would match no row and the key refuses it.
int BindUserId(TSQLStatement& statement, int marker, const TPreferenceColumns& columns, const char* userId) {
    return BindAttribute(statement, marker, *columns.UserId, userId, true);
}

} // namespace

const TPreference* korvel::PreferenceTable(int* count) {
    *count = static_cast<int>(sizeof(PREFERENCES) / sizeof(PREFERENCES[0]));
    return PREFERENCES;
}

void korvel::ResetPreferences() {
    for (const TPreference& p : PREFERENCES) {
        // The pointer alone decides here, which works because a row has either Colour or Number
        // set.
        if (p.Colour)
            *p.Colour = p.BuiltIn;
        else
            *p.Number = static_cast<int>(p.BuiltIn);
    }
}

// The kind picks the format: a colour of 0xFF00FF gives "FF00FF" and one of 0xFF gives "FF",
// without prefix or leading zeros, while a number of 2 gives "2". SetPreferenceFromText reads
// these texts back to the same values.
std::string korvel::PreferenceText(const TPreference& preference) {
    char text[32];
    if (preference.Kind == TPreferenceKind::Colour)
        std::snprintf(text, sizeof(text), "%lX", static_cast<unsigned long>(*preference.Colour));
    else if (preference.Kind == TPreferenceKind::Long)
        std::snprintf(text, sizeof(text), "%ld", static_cast<long>(*preference.Number));
    else
        std::snprintf(text, sizeof(text), "%d", *preference.Number);
    return text;
}

// Null or empty text changes nothing and returns false, so the caller's earlier value stands.
bool korvel::SetPreferenceFromText(const TPreference& preference, const char* text) {
    if (!text || !*text)
        return false;
    char* end = nullptr;
    if (preference.Kind == TPreferenceKind::Colour) {
        unsigned long colour = std::strtoul(text, &end, 16);
        // strtoul leaves end at the start when it finds no hexadecimal digit, so "red" is refused
        // and the colour kept. Reading stops at the first other character: "FFxyz" is taken as
        // 0xFF.
        if (end == text)
            return false;
        *preference.Colour = static_cast<unsigned>(colour);
    } else {
        // The leading digits, as the program always read them: "12abc" is 12, a text without digits 0.
        *preference.Number = static_cast<int>(std::strtol(text, &end, 10));
    }
    return true;
}

// The key is remembered and the old setting cleared before anything can fail, so after a 0
// Setting() is empty rather than left from an earlier call. error_ is not touched: LastError()
// speaks only of the last Store.
int TUserPreferences::Fetch(const char* userId, const char* name) {
    userId_ = userId ? userId : "";
    name_ = name ? name : "";
    setting_.clear();
    TPreferenceColumns columns;
    if (!PreferenceColumns(&columns))
        return 0;
    TSQLConnection connection(SqlEnvironment, 1, DatabaseName);
    TSQLStatement statement(&connection);
    int rc = statement.Prepare("SELECT Pref_Setting FROM User_Preferences WHERE USER_ID=? AND Pref_Name=?");
    if (Succeeded(rc))
        rc = BindUserId(statement, 0, columns, userId_.c_str());
    if (Succeeded(rc))
        rc = BindAttribute(statement, 1, *columns.Name, name_.c_str());
    if (Succeeded(rc))
        rc = statement.Execute();
    int found = 0;
    if (Succeeded(rc) && statement.Fetch() == 0) {
        // The buffer is shared by all calls, so its text is copied into setting_ at once.
        static char value[SETTING_TEXT];
        value[0] = '\0';
        statement.GetText(0, value, sizeof(value));
        setting_ = value;
        found = 1;
    }
    statement.CloseCursor();
    return found;
}

// Looks for the row first, then prepares the statement that fits. The two statements take their
// values in a different order, so the marker numbers differ: the setting is marker 0 in the update
// but 2 in the insert.
int TUserPreferences::Store(const char* userId, const char* name, const char* setting) {
    error_.clear();
    TPreferenceColumns columns;
    if (!PreferenceColumns(&columns)) {
        error_ = "The data model has no table User_Preferences to keep them in.";
        return 0;
    }
    std::string value = setting ? setting : "";
    // A second object does the lookup because Fetch overwrites the key and setting of the object
    // it runs on.
    TUserPreferences probe;
    int exists = probe.Fetch(userId, name);
    userId_ = userId ? userId : "";
    name_ = name ? name : "";
    setting_ = value;
    TSQLConnection connection(SqlEnvironment, 1, DatabaseName);
    TSQLStatement statement(&connection);
    int rc;
    if (exists) {
        rc = statement.Prepare("update User_Preferences set Pref_Setting=? where USER_ID=? AND Pref_Name=?");
        if (Succeeded(rc))
            rc = BindAttribute(statement, 0, *columns.Setting, setting_.c_str());
        if (Succeeded(rc))
            rc = BindUserId(statement, 1, columns, userId_.c_str());
        if (Succeeded(rc))
            rc = BindAttribute(statement, 2, *columns.Name, name_.c_str());
    } else {
        rc =
            statement.Prepare("insert into User_Preferences (USER_ID,Pref_Name,Pref_Setting) values (?,?,?)");
        if (Succeeded(rc))
            rc = BindUserId(statement, 0, columns, userId_.c_str());
        if (Succeeded(rc))
            rc = BindAttribute(statement, 1, *columns.Name, name_.c_str());
        if (Succeeded(rc))
            rc = BindAttribute(statement, 2, *columns.Setting, setting_.c_str());
    }
    if (Succeeded(rc))
        rc = statement.Execute();
    if (!Succeeded(rc)) {
        error_ = statement.GetErrorMessage();
        // A failure without a message from the statement still gets a reason naming the setting,
        // so the caller has something to show.
        if (error_.empty())
            error_ = "The database did not take the setting " + name_ + ".";
        return 0;
    }
    return 1;
}

// The default stands in only when Fetch finds no row. A row with an empty setting counts as found
// and gives empty text here, and 0 from the numeric getters.
std::string TUserPreferences::GetText(const char* userId, const char* name, const char* defaultText) {
    return Fetch(userId, name) ? setting_ : std::string(defaultText ? defaultText : "");
}

long TUserPreferences::GetLong(const char* userId, const char* name, long defaultValue) {
    return Fetch(userId, name) ? std::strtol(setting_.c_str(), nullptr, 10) : defaultValue;
}

int TUserPreferences::GetInt(const char* userId, const char* name, int defaultValue) {
    return Fetch(userId, name) ? std::atoi(setting_.c_str()) : defaultValue;
}

double TUserPreferences::GetDouble(const char* userId, const char* name, double defaultValue) {
    return Fetch(userId, name) ? std::strtod(setting_.c_str(), nullptr) : defaultValue;
}

int TUserPreferences::SetText(const char* userId, const char* name, const char* value) {
    return Store(userId, name, value);
}

int TUserPreferences::SetLong(const char* userId, const char* name, long value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%ld", value);
    return Store(userId, name, text);
}

int TUserPreferences::SetInt(const char* userId, const char* name, int value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d", value);
    return Store(userId, name, text);
}

// "%f" writes six decimals, so 0.1234567 is stored as "0.123457" and comes back rounded.
int TUserPreferences::SetDouble(const char* userId, const char* name, double value) {
    char text[64];
    std::snprintf(text, sizeof(text), "%f", value);
    return Store(userId, name, text);
}

// Goes on after a failed preference so that the others still get their chance; settings stored
// before or after the failure are not taken back here.
int SavePreferences(std::string* error) {
    int stored = 1;
    for (const TPreference& p : PREFERENCES) {
        if (UserPreferences.Store(CurrentUser.User_Id, p.Name, PreferenceText(p).c_str()))
            continue;
        // stored is still 1 only at the first failure, so the caller gets that reason and later
        // ones do not replace it.
        if (stored && error)
            *error = UserPreferences.LastError();
        stored = 0;
        // Without the table nothing can be stored: one reason is enough.
        TPreferenceColumns columns;
        if (!PreferenceColumns(&columns))
            break;
    }
    return stored;
}
