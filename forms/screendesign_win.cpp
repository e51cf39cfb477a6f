/*
 * Fills each field of the shared settings object from the INI file by walking the key table.
 */
#include "screendesign.h"

#include <windows.h>

void ReadScreenDesignSettings(const char* iniPath) {
    for (int n = 0; n < ScreenDesignKeyCount; n++) {
        const TScreenDesignKey& row = ScreenDesignKeys[n];
        ScreenDesign.*row.Field =
            static_cast<int32_t>(GetPrivateProfileIntA("Screen Design", row.Key, row.Default, iniPath));
    }
}
