#include "dlgtemplate.h"

int HasPictureFlag(const char* picture, char letter) {
    if (!picture || picture[0] != '@')
        return 0;
    for (const char* p = picture + 1; *p && *p != ' '; p++)
        if (*p == letter)
            return 1;
    return 0;
}
