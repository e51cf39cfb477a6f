/*
 * Loads a test model into the global data model, runs its table statements on the direct
 * connection, and reads back rows and logged statements as plain strings. StartSpy makes a scratch
 * folder current, and Prepared depends on that because it opens the log by a relative name.
 * TearDown switches the spy off, returns to the old folder and empties the model before the base
 * class cleans up.
 */
#include "model_db_fixture.h"

#include <filesystem>
#include <fstream>

#include "modelglobals.h"
#include "model_fixture.h"
#include "test_env.h"

void ModelDbTest::StartModelDb(const char* stem, std::span<const char* const> tables) {
    TLoadOutcome loaded = LoadFile(TestModelPath(stem));
    ASSERT_EQ(loaded.result, 1) << loaded.message;
    for (const char* sql : tables)
        ASSERT_TRUE(direct_.Exec(sql)) << direct_.LastError() << " in " << sql;
}

void ModelDbTest::StartSpy(const char* hint) {
    std::string folder = MakeTestDir(hint);
    // Saved before the move, because a non-empty value is what makes TearDown go back.
    oldFolder_ = std::filesystem::current_path().string();
    std::filesystem::current_path(folder);
    SqlSpyOn = 1;
}

void ModelDbTest::TearDown() {
    SqlSpyOn = 0;
    if (!oldFolder_.empty())
        std::filesystem::current_path(oldFolder_);
    ResetDataModel();
    SqlLayerTest::TearDown();
}

void ModelDbTest::Exec(const std::string& sql) {
    ASSERT_TRUE(direct_.Exec(sql)) << direct_.LastError() << " in " << sql;
}

std::vector<std::string> ModelDbTest::Rows(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    EXPECT_TRUE(direct_.Query(sql, &rows)) << direct_.LastError() << " in " << sql;
    std::vector<std::string> out;
    for (const auto& row : rows) {
        std::string joined;
        // The bar goes before each column but the first, so values 7 and an empty text give "7|".
        for (size_t i = 0; i < row.size(); ++i)
            joined += (i ? "|" : "") + row[i];
        out.push_back(joined);
    }
    return out;
}

std::vector<std::string> ModelDbTest::Prepared() {
    std::vector<std::string> out;
    {
        std::ifstream in("SQLSPY.LOG", std::ios::binary);
        std::string line;
        const std::string tag = "Preparing: ";
        while (std::getline(in, line)) {
            // Binary mode can leave the carriage return of a CRLF ending, since getline removes
            // only the newline.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.compare(0, tag.size(), tag) == 0)
                out.push_back(line.substr(tag.size()));
        }
    }
    // Truncating makes the next call start afresh; the block above has closed its reader by then.
    std::ofstream("SQLSPY.LOG", std::ios::binary | std::ios::trunc);
    return out;
}
