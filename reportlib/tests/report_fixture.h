// Test support for the report frame: the library connected to a test database as InitLibrary would
// connect it, report pages written to a folder of the test's own, and a parameter dialog answered from a
// script.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundationglobals.h"
#include "odbc_direct.h"
#include "paramdialog.h"
#include "reportctx.h"
#include "sqlconnection.h"
#include "test_db.h"
#include "test_env.h"

// Report pages of the test go to this folder (a Windows path); "" restores the default source.
void UseReportFolder(const std::string& folder);
std::string ReadFileBytes(const std::string& windowsPath);
void WriteFileBytes(const std::string& windowsPath, const std::string& bytes);
bool FileExists(const std::string& windowsPath);
// Registers the library's window classes with the test program (report.dll does it in DllMain).
void EnsureReportClasses();
// A picture's path in the build's screenshot folder (made when missing).
std::string ScreenshotPath(const std::string& name);

// Answers of a scripted dialog: values by field name ("1" ticks a check box), and the button pressed.
struct TDialogScript {
    std::map<std::string, std::string> Values;
    std::string Press = "View";
};

// The dialog the standard run gets while a ScriptedDialogs object lives: each run takes the next script
// (the last one again when they are used up) and records its caption, status line and fields.
class ScriptedDialogs {
public:
    explicit ScriptedDialogs(std::vector<TDialogScript> scripts = {TDialogScript{}});
    ~ScriptedDialogs();
    struct TShown {
        std::string Caption, Status;
        std::vector<report::TParamField> Fields;
        int Runs = 0;
    };
    const std::vector<TShown>& Shown() const { return shown_; }

private:
    static report::TParamDialog* Make(const char* caption, const char* status);
    report::ParamDialogMaker previous_;
    std::vector<TDialogScript> scripts_;
    std::vector<TShown> shown_;
    size_t next_ = 0;
    friend class ScriptedParamDialog;
};

// A database of the test run with the report library connected to it, Company and report_options made,
// and a report folder of the test's own.
class ReportDbTest : public DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;
    bool Exec(const std::string& sql) { return direct_.Exec(sql); }
    // The reporting company row (REPORT_BY 'Yes') with the given columns; the others stay NULL.
    void AddCompany(const std::map<std::string, std::string>& values);
    void SetOptions(const char* addTitle, const char* companyDetails, const char* zeros);
    std::string Folder() const { return folder_; }
    std::string InFolder(const std::string& name) const { return folder_ + "\\" + name; }
    TestOdbc direct_;
    std::string folder_;
};
