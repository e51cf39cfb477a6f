// The raw material reports' test database: the demo plant's tables (its creation script, through the SQL
// layer as the program runs it) with the small ledger of rawmat_rows.sql, the reporting company, and a
// report run by name with scripted dialog answers.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dispatch.h"
#include "report_fixture.h"
#include "seam_recorders.h"
#include "sqlscript.h"

class RawMatTest : public ReportDbTest {
protected:
    void SetUp() override {
        ReportDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        EnsureReportClasses();
        AddCompany({{"NAME", "Norvane Feeds"},
                    {"ADDRESS", "1 Mill Road"},
                    {"SUBURB", "Tarrow"},
                    {"STATE", "QLD"},
                    {"PHONE", "07 4600 0101"},
                    {"ABN", "98 765 432 100"}});
        SetOptions("Yes", "Yes", "No");
        std::string source = UnixToWindowsPath(KORVEL_SOURCE_DIR);
        ASSERT_EQ(RunSqlScriptWith(nullptr, (source + "\\demo\\korvel.sql").c_str(),
                                   InFolder("korvel.log").c_str()),
                  0)
            << ReadFileBytes(InFolder("korvel.log"));
        std::ifstream rows(std::string(KORVEL_SOURCE_DIR) + "/reports/rawmat_maint/tests/rawmat_rows.sql");
        std::string line;
        while (std::getline(rows, line)) {
            if (line.empty() || line.rfind("--", 0) == 0)
                continue;
            ASSERT_TRUE(Exec(line.substr(0, line.find_last_of(';')))) << direct_.LastError() << "\n" << line;
        }
    }

    // Runs the report of that name as RunReport would; the page and CSV file of the output code.
    void Run(const char* key, const std::string& outputCode,
             std::vector<TDialogScript> answers = {TDialogScript{}}) {
        ScriptedDialogs dialogs(std::move(answers));
        const report::TReportKey* row = report::FindReport(report::ReportTable(), key);
        ASSERT_NE(row, nullptr) << key;
        report::RunReportRow(*row, nullptr);
        shown_ = dialogs.Shown();
        html_ = ReadFileBytes(InFolder(outputCode + ".htm"));
        csv_ = FileExists(InFolder(outputCode + ".csv")) ? ReadFileBytes(InFolder(outputCode + ".csv")) : "";
    }
    std::string One(const std::string& sql) { return direct_.Scalar(sql); }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
    // The field-values file a form writes before it starts a report from its RUN button.
    void WriteFieldValues(const std::string& table, const std::vector<std::string>& lines) {
        std::string text = "TABLE " + table + "\r\n";
        for (const std::string& line : lines)
            text += line + "\r\n";
        WriteFileBytes(InFolder("~FLDVALS.TMP"), text + "ENDREC\r\n");
    }

    std::vector<ScriptedDialogs::TShown> shown_;
    std::string html_, csv_;
};
