// The quality reports' test database: the demo plant's tables with the production runs, NIR and QC
// results, specifications and packing of quality_rows.sql, and the reporting company.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "demo_report_fixture.h"
#include "seam_recorders.h"

class QualityRowsTest : public DemoTablesTest {
protected:
    void Prepare() override {
        ASSERT_NO_FATAL_FAILURE(ExecAll({
            "INSERT INTO Company (REPORT_BY, NAME, ADDRESS, SUBURB, STATE) VALUES ('Yes', 'Norvane Feeds', "
            "'1 Mill Road', 'Tarrow', 'QLD')",
            "DELETE FROM report_options",
            "INSERT INTO report_options (add_title, Company_Details, Zeros) VALUES ('No', 'Yes', 'No')",
        }));
        std::ifstream rows(std::string(KORVEL_SOURCE_DIR) + "/reports/quality/tests/quality_rows.sql");
        std::string line;
        while (std::getline(rows, line)) {
            if (line.empty() || line.rfind("--", 0) == 0)
                continue;
            ASSERT_TRUE(Exec(line.substr(0, line.find_last_of(';')))) << direct_.LastError() << "\n" << line;
        }
    }
    // The CSV line that begins with the given cells, or "" when there is none.
    std::string CsvLine(const std::string& start) const {
        size_t at = csv_.find("\n" + start);
        if (at == std::string::npos)
            return "";
        size_t end = csv_.find('\n', at + 1);
        std::string line = csv_.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return line;
    }
};
