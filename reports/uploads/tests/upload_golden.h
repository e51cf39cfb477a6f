// An upload's log page and its CSV file against their golden pair in reports/uploads/tests/golden, named
// after the upload's file code.  KORVEL_UPDATE_GOLDEN=1 rewrites the pair from the SQLite run.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "report_fixture.h"
#include "test_db.h"
#include "test_env.h"

inline void ExpectLogPageAsGolden(const std::string& reportFolder, const char* fileCode, TestDbKind db) {
    for (const char* ext : {".htm", ".csv"}) {
        std::string golden =
            UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\reports\\uploads\\tests\\golden\\" + fileCode + ext;
        std::string page = ReadFileBytes(reportFolder + "\\" + fileCode + ext);
        if (!EnvValue("KORVEL_UPDATE_GOLDEN").empty() && db == TestDbKind::Sqlite)
            WriteFileBytes(golden, page);
        EXPECT_EQ(page, ReadFileBytes(golden)) << fileCode << ext;
    }
}
