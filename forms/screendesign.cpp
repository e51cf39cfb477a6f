/*
 * Defines the settings object with its defaults and builds the key table from the same macro list,
 * so the two agree.
 */
#include "screendesign.h"

TScreenDesign ScreenDesign;

const TScreenDesignKey ScreenDesignKeys[] = {
#define SCREEN_DESIGN_ROW(key, value) {#key, &TScreenDesign::key, value},
    SCREEN_DESIGN_SETTINGS(SCREEN_DESIGN_ROW)
#undef SCREEN_DESIGN_ROW
};
const int ScreenDesignKeyCount = sizeof(ScreenDesignKeys) / sizeof(ScreenDesignKeys[0]);
static_assert(sizeof(ScreenDesignKeys) / sizeof(ScreenDesignKeys[0]) == 58, "[Screen Design] has 58 keys");
