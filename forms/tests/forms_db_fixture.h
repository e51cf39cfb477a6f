// A forms test on a database: the forms' windows, the test model `stem` with its tables, and the row cache
// the lists and forms read through.
#pragma once

#include <span>

#include "forms_gui_setup.h"
#include "model_db_fixture.h"
#include "modelglobals.h"
#include "reclist.h"

class FormsDbTest : public ModelDbTest {
protected:
    // The caller stops when HasFatalFailure().
    void StartFormsDb(const char* stem, std::span<const char* const> tables) {
        SetUpFormsWindows();
        StartModelDb(stem, tables);
        if (HasFatalFailure())
            return;
        RecListCacheSize = 1024;
        AllocateRecListCache();
    }
};
