// The data set depends on the seed and the scale alone: two builds with one seed are the same row for
// row, another seed gives other data.
#include <gtest/gtest.h>

#include "demo_fixture.h"
#include "test_db.h"
#include "test_env.h"

namespace {

// Builds the plant into a fresh SQLite database and returns a digest of its contents: per table the row
// count, and the values of a few tables whose every column the generator chooses.
std::string BuildAndDigest(uint64_t seed) {
    TestDatabase db(TestDbKind::Sqlite, "seed");
    EXPECT_TRUE(db.Ready()) << db.Error();
    TSQLEnvironment environment;
    TSQLConnection start(&environment);
    EXPECT_GE(start.DriverConnect(db.ConnectionString().c_str(), 1), 0) << start.GetErrorMessage();
    SqlEnvironment = &environment;
    DatabaseName[0] = '\0';
    TDemoBuild build;
    build.scriptFolder = DemoFolder();
    build.logFolder = MakeTestDir("seed-logs");
    build.options.seed = seed;
    build.options.lastDate = DemoTestDay;
    bool built = BuildDemoDatabase(&build);
    SqlEnvironment = nullptr;
    EXPECT_TRUE(built) << build.error;
    TestOdbc odbc;
    EXPECT_TRUE(odbc.Connect(db.ConnectionString())) << odbc.LastError();
    std::string digest;
    for (const auto& [table, rows] : build.rowCounts)
        digest += table + "=" + std::to_string(rows) + ";";
    for (const char* sql : {"SELECT SUM(Qty_Received), MIN(Received_Date), MAX(Internal_Batch_Code) FROM "
                            "Raw_Material_Received",
                            "SELECT SUM(Actual_Produced), MAX(Product_Batch_Code), MAX(Start_Time) FROM "
                            "Master_Product_Production",
                            "SELECT SUM(Result), MAX(Spec_Time) FROM NIR_Result",
                            "SELECT SUM(Qty_Per), MAX(Raw_Material_Name) FROM Master_Product_Ingredient"}) {
        std::vector<std::vector<std::string>> result;
        EXPECT_TRUE(odbc.Query(sql, &result)) << odbc.LastError();
        for (const auto& row : result)
            for (const std::string& v : row)
                digest += v + "|";
    }
    return digest;
}

TEST(DemoSeed, OneSeedGivesOneDataSet) {
    std::string first = BuildAndDigest(20240101);
    EXPECT_EQ(BuildAndDigest(20240101), first);
    EXPECT_NE(BuildAndDigest(7), first);
}

} // namespace
