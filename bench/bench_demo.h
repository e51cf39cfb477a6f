// The demo plant (scale 1) for the benchmarks that time what a clerk meets on it: built into the database
// the program is connected to (SqlEnvironment, DatabaseName) from the scripts in KORVEL_DEMO_DIR.
#pragma once

#include <cstdio>

#include "demobuild.h"

// False after printing why the plant could not be built.
inline bool BuildBenchDemoPlant() {
    TDemoBuild build;
    build.scriptFolder = KORVEL_DEMO_DIR;
    // As a count of characters: GCC 12 warns falsely about copying a one-character literal into a
    // string here (GCC bug 105329).
    build.logFolder.assign(1, '.');
    build.options.scale = 1;
    if (BuildDemoDatabase(&build))
        return true;
    std::printf("the demo plant was not built: %s\n", build.error.c_str());
    return false;
}
