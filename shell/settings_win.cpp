// The model's INI file: [General], [PRAXEL], [Run] and [Screen Design].
#include "settings.h"

#include <windows.h>

#include "appglobals.h"
#include "dlgtemplate.h"
#include "formgen.h"
#include "screendesign.h"

namespace {

constexpr DWORD PROFILE_TEXT = 8192; // every text key is read up to 8191 characters

int ReadInt(const char* section, const char* key, int current, const char* ini) {
    return static_cast<int>(GetPrivateProfileIntA(section, key, current, ini));
}

void ReadText(const char* section, const char* key, char* value, size_t size, const char* ini) {
    char text[PROFILE_TEXT];
    GetPrivateProfileStringA(section, key, value, text, sizeof(text), ini);
    lstrcpynA(value, text, static_cast<int>(size));
}

// The pictures are heap texts that ApplyModelOptions may already have replaced.
void ReadPicture(const char* key, char** picture, const char* ini) {
    char text[PROFILE_TEXT];
    GetPrivateProfileStringA("General", key, *picture, text, sizeof(text), ini);
    if (lstrcmpA(text, *picture) != 0)
        ReplaceDefaultPicture(picture, text);
}

} // namespace

void ReadIniSettings(const char* ini) {
    RecListCacheSize = ReadInt("General", "RecList_Cache_Size", RecListCacheSize, ini);
    // A cache without a slot cannot hold the row being read; 0 or less is taken as unset.
    if (RecListCacheSize < 1)
        RecListCacheSize = DEFAULT_RECLIST_CACHE_SIZE;
    MainWindowShowCode = ReadInt("General", "Show", MainWindowShowCode, ini);
    LoginTimeOut = ReadInt("General", "Login_Time_Out", LoginTimeOut, ini);
    if (LoginTimeOut < MIN_LOGIN_TIME_OUT)
        LoginTimeOut = MIN_LOGIN_TIME_OUT;
    ReadPicture("Date_Format", &DefaultDatePicture, ini);
    ReadPicture("Time_Format", &DefaultTimePicture, ini);
    ReadPicture("TimeStamp_Format", &DefaultTimestampPicture, ini);
    ReadText("PRAXEL", "Filename", PraxelSettings.Filename, sizeof(PraxelSettings.Filename), ini);
    ReadText("PRAXEL", "Options", PraxelSettings.Options, sizeof(PraxelSettings.Options), ini);
    PraxelSettings.Show = ReadInt("PRAXEL", "Show", PraxelSettings.Show, ini);
    ReadText("PRAXEL", "Version", PraxelSettings.Version, sizeof(PraxelSettings.Version), ini);
    PraxelSettings.RunShow = ReadInt("Run", "Show", PraxelSettings.RunShow, ini);
    ReadScreenDesignSettings(ini);
}

void UseFieldHelpButtonClass() {
    for (int n = FCC_PICTURE_FRAME; n <= FCC_GROUP_BOX; n++)
        if (FormControlClasses[n] == DLG_CLASS_BUTTON)
            FormControlClasses[n] = "QRNButton";
}
