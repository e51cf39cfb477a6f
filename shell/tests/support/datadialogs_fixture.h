// The dialogs that move data in and out, on both databases: the test mill's model with a probe table to
// import into, the scratch folder as the model folder, and (once per test program) the window classes,
// brushes and form templates the program makes at start-up, for the tests that open real forms and lists.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <new>
#include <string>

#include "appglobals_win.h"
#include "classes_win.h"
#include "datamodel.h"
#include "formgen.h"
#include "importtemplate.h"
#include "mainwnd.h"
#include "reclist.h"
#include "seam_recorders.h"
#include "shell_db_fixture.h"
#include "windowmanager.h"

inline const char* const ProbeEntity = R"(
entity Import_Probe
caption = Import Probe

attribute Probe_No
label = Probe No
sqltype = INTEGER
key = 1
help = The probe's number

attribute Name
label = Name
sqltype = VARCHAR(20)
mandatory = 1
help = Who took it

attribute Taken
label = Taken On
sqltype = DATE
picture = DD/MM/YYYY

attribute Amount
label = Amount
sqltype = DECIMAL(10,2)

attribute Site
label = Site
sqltype = VARCHAR(10)
help = Where
)";

class DataDialogs : public ShellDbTest {
protected:
    void SetUp() override {
        ShellDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AppInstance = GetModuleHandleA(nullptr);
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        ASSERT_TRUE(LoadModelText(ReadText(FixtureDir() + "\\mill.txt") + ProbeEntity));
        Exec("CREATE TABLE Import_Probe (Probe_No int NOT NULL PRIMARY KEY, Name varchar(20) NULL, Taken date NULL, "
             "Amount decimal(10,2) NULL, Site varchar(10) NULL)");
        lstrcpynA(ModelFolder, folder_.c_str(), sizeof ModelFolder);
    }
    void TearDown() override {
        for (HWND window = WindowManager.FirstWindow(); window; window = WindowManager.FirstWindow())
            DestroyWindow(window);
        WindowManager.Clear();
        if (templates_)
            FreeFormTemplates();
        ModelFolder[0] = '\0';
        ResetTemplate(&CurrentImportTemplate);
        ShellDbTest::TearDown();
        DataModel.~TDataModel();
        new (&DataModel) TDataModel();
    }
    static std::string ListText(HWND list, int row) {
        char text[1024] = "";
        SendMessageA(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
        return text;
    }
    // What the start-up makes before the first form or list opens: the window classes, the brushes, the
    // record-list cache and the form templates of the loaded model.
    void PrepareForms() {
        static bool once = [] {
            RegisterWindowClasses(AppInstance);
            INITCOMMONCONTROLSEX more{sizeof more, ICC_TAB_CLASSES | ICC_DATE_CLASSES};
            InitCommonControlsEx(&more);
            ReadOnlyBrush = CreateSolidBrush(0x80FFFF);
            CreateWindowBrush();
            AllocateRecListCache();
            return true;
        }();
        (void)once;
        ScriptedMessageBoxes quiet;
        ASSERT_EQ(GenerateFormTemplates(), 0);
        templates_ = true;
    }

private:
    bool templates_ = false;
};
