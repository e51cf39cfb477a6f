// The record layer against a real database: the test model "records" loaded, the SQL layer set up as the
// shell does at start-up, the model's tables created, and the statement spy readable.
#pragma once

#include <string>
#include <vector>

#include "model_db_fixture.h"

class RecordDbTest : public ModelDbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The prepared statements that begin with `prefix`.
    std::vector<std::string> PreparedStarting(const char* prefix);

    // Whether the derived sums are computed by the expression language; when they are not (the
    // aggregate functions are not built yet), TOTAL and ORDERED are computed by the stand-in "0 + 1" so
    // that the refresh of parent rows can still be watched.
    static bool SumsAvailable();
};

// Runs `body` with the wanted size of the shared row cache.
void UseRowCache(int size);
