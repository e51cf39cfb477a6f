// The demo plant's database built on a database of the test run, with the SQL layer set up as the
// program sets it up.  Each test that needs it builds it once per database kind.
#pragma once

#include "sql_fixture.h"
#undef GetMessage

#include <string>

#include "demobuild.h"

// The day the tests' plant ends on: the day the report tests' fixed clock shows.
constexpr const char* DemoTestDay = "2026-12-14";

class DemoDbTest : public SqlLayerTest {
protected:
    // Builds the demo database at the scale; the test stops (fatal failure) when the build fails.
    void BuildDemo(int scale = 1);
    // The one value of a query (plain ODBC), "" for none.
    std::string One(const std::string& sql) { return direct_.Scalar(sql); }
    TDemoBuild build_;
};

// Where the plant's scripts are, and the data-model file the build compiled from its text.
std::string DemoFolder();
std::string DemoModelPath();
