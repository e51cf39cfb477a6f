// The program's switches and values from the two sources that configure it beyond the model's entities:
// the model's options (ApplyModelOptions) and the model's INI file (ReadIniSettings).  Each INI key
// defaults to the value held when it is read, so an INI value overrides a model option of the same
// meaning.  Both run once at start-up, before the form templates are made and the database is reached.
#pragma once

constexpr int DEFAULT_RECLIST_CACHE_SIZE = 1024;
constexpr int DEFAULT_LOGIN_TIME_OUT = 60; // minutes
// The shortest time-out the session check accepts: 0 would log the user out at the first check.
constexpr int MIN_LOGIN_TIME_OUT = 1;

// The form font of the model options FONT_NAME and FONT_SIZE.  The form generator lays its forms out in
// its own font and does not read these yet.
struct TFormSettings {
    char FontName[64]; // "MS Sans Serif"
    int FontSize;      // 8
};
extern TFormSettings FormSettings;

extern int MainWindowShowCode; // [General] Show: 0 leaves the main window as it was shown
extern int LoginTimeOut;       // [General] Login_Time_Out, minutes

// Turns the data model's options into the switches and values above (names compared exactly, the last
// of a name wins); with field help on, the generated forms' buttons take the class "QRNButton".
void ApplyModelOptions();
// The form generator's five button classes become "QRNButton" where they still hold the system's.
void UseFieldHelpButtonClass();
// Reads [General], [PRAXEL], [Run] and (through the form generator) [Screen Design] of the INI file; a
// missing file or key keeps the current value.  Sizes and time-outs that make no sense (a cache of no rows, a
// time-out of no minutes) are brought to their floors.
void ReadIniSettings(const char* iniPath);
// The yes/no reading of an option value: yes when it begins with T, t, Y, y or 1.
int OptionYes(const char* value);
// Replaces one of the three default pictures (DefaultDatePicture, ...) by a heap copy of the value.
void ReplaceDefaultPicture(char** picture, const char* value);
