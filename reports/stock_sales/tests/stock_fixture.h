// The stock reports' tests on rows of their own: the demo plant's tables without its data, a reporting
// company, and message boxes answered by a script.
#pragma once

#include <windows.h>

#include <string>

#include "demo_report_fixture.h"
#include "seam_recorders.h"

class StockFixtureTest : public DemoTablesTest {
protected:
    void Prepare() override {
        ASSERT_TRUE(Exec("INSERT INTO Company (REPORT_BY, NAME) VALUES ('Yes', 'Norvane Feeds')")) << direct_.LastError();
    }
    void Insert(const std::string& sql) { ASSERT_TRUE(Exec(sql)) << direct_.LastError() << "\n" << sql; }
    ScriptedMessageBoxes boxes_;
};
