// The program's switches and values from the two sources that configure it beyond the model's entities:
// the model's options (ApplyModelOptions) and the model's INI file (ReadIniSettings).  Each INI key
// defaults to the value held when it is read, so an INI value overrides a model option of the same
// meaning.  Both run once at start-up, before the form templates are made and the database is reached.
#pragma once

constexpr int DEFAULT_RECLIST_CACHE_SIZE = 1024;
constexpr int DEFAULT_LOGIN_TIME_OUT = 60; // minutes
// The shortest time-out the session check accepts: 0 would log the user out at the first check.
constexpr int MIN_LOGIN_TIME_OUT = 1;

// The dialog templates of the program's dialogs, chosen by the field-help switch: with it on they carry a
// trailing "S" (the forms the resources hold).  The login dialog has one name.
struct TTemplateNames {
    const char* About;
    const char* Errors;
    const char* View;
    const char* Lookup0;
    const char* Lookup3;
    const char* Find;
    const char* Expand;
    const char* Preferences;
    const char* Colours;
    const char* Login;
};
extern TTemplateNames TemplateNames;

// Values of the form generator that the shell reads for it: the form font and the [Screen Design]
// layout numbers, in the order of ScreenDesignKeys.  The generator takes them when it makes its templates.
constexpr int SCREEN_DESIGN_KEY_COUNT = 58;
struct TScreenDesignKey {
    const char* Key;
    int Default;
};
extern const TScreenDesignKey ScreenDesignKeys[SCREEN_DESIGN_KEY_COUNT];
struct TFormSettings {
    char FontName[64]; // "MS Sans Serif"
    int FontSize;      // 8
    // Field help on: the generator's button controls use the class "QRNButton" instead of "Button".
    int FieldHelpButtons;
    int ScreenDesign[SCREEN_DESIGN_KEY_COUNT];
};
extern TFormSettings FormSettings;

extern int MainWindowShowCode; // [General] Show: 0 leaves the main window as it was shown
extern int LoginTimeOut;       // [General] Login_Time_Out, minutes

// Turns the data model's options into the switches and values above (names compared exactly, the last
// of a name wins) and chooses the template names.
void ApplyModelOptions();
// Reads [General], [PRAXEL], [Run] and [Screen Design] of the INI file; a missing file or key keeps the
// current value.  Sizes and time-outs that make no sense (a cache of no rows, a time-out of no minutes)
// are brought to their floors.
void ReadIniSettings(const char* iniPath);
// The yes/no reading of an option value: yes when it begins with T, t, Y, y or 1.
int OptionYes(const char* value);
// Replaces one of the three default pictures (DefaultDatePicture, ...) by a heap copy of the value.
void ReplaceDefaultPicture(char** picture, const char* value);
