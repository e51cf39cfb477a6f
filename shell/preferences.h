// The sixteen preferences of the forms and lists: built-in values, [Preferences] of the model's INI file,
// and each user's own settings in table User_Preferences (when the data model describes that table as an
// entity whose first three attributes are USER_ID, Pref_Name and Pref_Setting; their types bind the
// values).  Loaded after the menus at start-up and after every login, saved for the current user on request.
#pragma once

#include <string>

enum class TPreferenceKind {
    Int,    // "%d", read back with the leading digits
    Long,   // "%ld"
    Colour, // upper-case hexadecimal "%lX"; read in either case, no prefix
};

struct TPreference {
    const char* Name; // the INI key and Pref_Name
    TPreferenceKind Kind;
    int* Number;      // Int and Long kinds
    unsigned* Colour; // Colour kind
    unsigned BuiltIn;
};

namespace korvel {
// The preferences in the order they are loaded and saved.
const TPreference* PreferenceTable(int* count);
// Every preference back to its built-in value.
void ResetPreferences();
// The stored text of a preference's current value, and a value from such a text (false when the text
// holds no value of the preference's kind: the preference then keeps its value).
std::string PreferenceText(const TPreference& preference);
bool SetPreferenceFromText(const TPreference& preference, const char* text);
} // namespace korvel

// The per-user store in table User_Preferences.  Every fetch and store opens its own connection.
class TUserPreferences {
public:
    // 1 when the user has a row for the preference (its setting then in Setting()); 0 without one, also
    // when the model lacks the entity or the statement failed.
    int Fetch(const char* userId, const char* name);
    // Updates the user's row or inserts it; 1 when the database took the value.  0 when the model lacks
    // the entity or the statement failed (LastError() says why).
    int Store(const char* userId, const char* name, const char* setting);
    const char* Setting() const { return setting_.c_str(); }
    const std::string& LastError() const { return error_; }

    std::string GetText(const char* userId, const char* name, const char* defaultText);
    long GetLong(const char* userId, const char* name, long defaultValue);
    int GetInt(const char* userId, const char* name, int defaultValue);
    double GetDouble(const char* userId, const char* name, double defaultValue);
    int SetText(const char* userId, const char* name, const char* value);
    int SetLong(const char* userId, const char* name, long value);
    int SetInt(const char* userId, const char* name, int value);
    int SetDouble(const char* userId, const char* name, double value);

private:
    std::string userId_, name_, setting_, error_;
};
extern TUserPreferences UserPreferences;

// Loads all sixteen for the current user: the built-in value, replaced by the INI value when the file has
// one, replaced by the user's row when there is one.  A new user starts from the built-in values, never
// from the previous user's.
void LoadPreferences(const char* iniPath);
// Stores all sixteen for the current user; 1 when every one was stored, else 0 with the reason in `error`.
// Without a login (no user id) they are kept, and loaded, under the empty user id.
int SavePreferences(std::string* error = nullptr);

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
