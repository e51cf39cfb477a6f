// Loading the preferences: [Preferences] of the model's INI file, then the user's rows.
#include "preferences.h"

#include <windows.h>

#include "appglobals.h"

namespace {
constexpr DWORD PROFILE_TEXT = 8192;
} // namespace

void LoadPreferences(const char* iniPath) {
    // Each user starts from the program's own values: nothing of the previous user's carries over.
    ResetPreferences();
    int count = 0;
    const TPreference* table = PreferenceTable(&count);
    for (int i = 0; i < count; ++i) {
        const TPreference& p = table[i];
        if (p.Kind == TPreferenceKind::Colour) {
            char text[PROFILE_TEXT];
            GetPrivateProfileStringA("Preferences", p.Name, "", text, sizeof(text), iniPath);
            std::string value = UserPreferences.GetText(CurrentUser.User_Id, p.Name, text);
            SetPreferenceFromText(p, value.c_str());
        } else {
            int ini = static_cast<int>(GetPrivateProfileIntA("Preferences", p.Name, *p.Number, iniPath));
            *p.Number = p.Kind == TPreferenceKind::Long
                            ? static_cast<int>(UserPreferences.GetLong(CurrentUser.User_Id, p.Name, ini))
                            : UserPreferences.GetInt(CurrentUser.User_Id, p.Name, ini);
        }
    }
}
