// The raw material reports' test database: the demo plant's tables with the small ledger of
// rawmat_rows.sql (purchases, stock takes, production's draws, orders in transit, sales, prices,
// specifications and production runs), and the reporting company.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "demo_report_fixture.h"
#include "seam_recorders.h"

class RawMatTest : public DemoTablesTest {
protected:
    void Prepare() override {
        ASSERT_TRUE(
            Exec("INSERT INTO Company (REPORT_BY, NAME, ADDRESS, SUBURB, STATE, PHONE, ABN) VALUES ('Yes', "
                 "'Norvane Feeds', '1 Mill Road', 'Tarrow', 'QLD', '07 4600 0101', '98 765 432 100')"))
            << direct_.LastError();
        ASSERT_TRUE(Exec("DELETE FROM report_options"));
        ASSERT_TRUE(Exec(
            "INSERT INTO report_options (add_title, Company_Details, Zeros) VALUES ('Yes', 'Yes', 'No')"))
            << direct_.LastError();
        std::ifstream rows(std::string(KORVEL_SOURCE_DIR) + "/reports/rawmat_maint/tests/rawmat_rows.sql");
        std::string line;
        while (std::getline(rows, line)) {
            if (line.empty() || line.rfind("--", 0) == 0)
                continue;
            ASSERT_TRUE(Exec(line.substr(0, line.find_last_of(';')))) << direct_.LastError() << "\n" << line;
        }
    }
};
