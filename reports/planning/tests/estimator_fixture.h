// The estimator's test database: the demo plant's tables with the small plant of estimator_rows.sql (one
// product whose recipe names a material twice, a premix in grams kept in kilograms, an ingredient counted
// in units and water whose stock is not kept; prices, receipts, containers and expenses), and the state
// of a run of that product as the wizard settles it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "demo_report_fixture.h"
#include "planning/estimatorstate.h"

class EstimatorTest : public DemoReportTest {
public:
    // TEST MASH 901 version 2 for 20000 (its minimum order 10000), weight to volume 1, surcharge 1.02.
    static report::TEstimatorState TestMashRun();

protected:
    void SetUp() override {
        DemoReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(CreateDemoTables());
        ASSERT_NO_FATAL_FAILURE(AddDemoCompany());
        ASSERT_TRUE(Exec("DELETE FROM report_options"));
        ASSERT_TRUE(Exec("INSERT INTO report_options (add_title, Company_Details, Zeros) VALUES ('No', 'No', 'No')"))
            << direct_.LastError();
        std::ifstream rows(std::string(KORVEL_SOURCE_DIR) + "/reports/planning/tests/estimator_rows.sql");
        std::string line;
        while (std::getline(rows, line)) {
            if (line.empty() || line.rfind("--", 0) == 0)
                continue;
            ASSERT_TRUE(Exec(line.substr(0, line.find_last_of(';')))) << direct_.LastError() << "\n" << line;
        }
    }
};

inline report::TEstimatorState EstimatorTest::TestMashRun() {
    report::TEstimatorState state;
    state.Family_Name = "TEST MASH";
    state.Recipe_No = "901";
    state.Version_No = "2";
    state.Product_Size = "25KG";
    state.Family_Type = "PREMIX";
    state.Package_Size = "25";
    state.TargetQty = 20000;
    state.QtyToProduce = 20000;
    state.DefaultFamilyType = "PREMIX";
    state.RawMaterialSurcharge = 1.02;
    state.RunNo = 58;
    state.Min_Order_Qty = 10000;
    state.Weight_Volumn = 1;
    state.Created_Date = "2026-11-02";
    state.Created_Time = "08:15:00";
    state.Recipe_Units_Total = "kg";
    state.ProdDate = "2026-12-21";
    return state;
}
