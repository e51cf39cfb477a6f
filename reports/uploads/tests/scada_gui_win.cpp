// The Scada upload on both databases: the runs of runtablelatest copied into runtable once each, called
// by its entry (no report name leads to it), and a closing box that counts only what was inserted.
#include "demo_report_fixture.h"
#include "seam_recorders.h"

namespace report {
void ScadaUploadWizard(HWND parent);
}

namespace {

using TRows = std::vector<std::vector<std::string>>;

class ScadaUploadTest : public DemoTablesTest {
protected:
    void Prepare() override { ASSERT_NO_FATAL_FAILURE(AddDemoCompany()); }
    // Runs the wizard with its dialog answered by `press`; the boxes it showed.
    std::vector<std::string> Upload(const char* press) {
        ScriptedMessageBoxes boxes;
        {
            ScriptedDialogs dialogs({TDialogScript{{}, press}});
            report::ScadaUploadWizard(nullptr);
            shown_ = dialogs.Shown();
        }
        std::vector<std::string> texts;
        for (const auto& box : boxes.Shown())
            texts.push_back(box.Caption + ": " + box.Text);
        return texts;
    }
    TRows Runs() { return Rows("SELECT run, formula, batch_total FROM runtable ORDER BY run"); }
};

const char* const Inserted =
    "Information Message: Records have been found and inserted into the Run Table, Bin Batch Data, and Batch "
    "Table";
const char* const NoneFound = "Information Message: No records found for selection criteria";

TEST_P(ScadaUploadTest, EachRunIsAddedOnce) {
    // Run 345 under two formulas; 346 is known already.
    ASSERT_NO_FATAL_FAILURE(ExecAll({
        "INSERT INTO runtablelatest (run, formula, batch_total) VALUES ('345', 'LAYER MASH', '12'), "
        "('345', 'LAYER MASH', '12'), ('345', 'PULLET', '3'), ('346', 'CHICK''S', '8'), ('347', 'BROILER', "
        "NULL)",
        "INSERT INTO runtable (run, formula, batch_total) VALUES ('346', 'OLD', '1')",
    }));
    EXPECT_EQ(Upload("Cancel"), std::vector<std::string>{});
    EXPECT_EQ(Runs(), (TRows{{"346", "OLD", "1"}}));

    EXPECT_EQ(Upload("OK"), std::vector<std::string>{Inserted});
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Caption, "Scada Upload Wizard");
    EXPECT_EQ(shown_[0].Status, "version no: 3.0 11/08/2003");
    // Run 345 is added under one of its formulas (the query orders by run alone); the other finds the
    // run present.  The known run keeps its row.
    TRows runs = Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0][0], "345");
    EXPECT_TRUE(runs[0] == (std::vector<std::string>{"345", "LAYER MASH", "12"}) ||
                runs[0] == (std::vector<std::string>{"345", "PULLET", "3"}))
        << runs[0][1];
    EXPECT_EQ(runs[1], (std::vector<std::string>{"346", "OLD", "1"}));
    EXPECT_EQ(runs[2], (std::vector<std::string>{"347", "BROILER", "<NULL>"}));

    EXPECT_EQ(Upload("OK"), std::vector<std::string>{NoneFound});
    ASSERT_TRUE(Exec("DELETE FROM runtablelatest"));
    EXPECT_EQ(Upload("OK"), std::vector<std::string>{NoneFound});
    EXPECT_EQ(Runs().size(), 3u);
}

TEST_P(ScadaUploadTest, FailedInsertsAreNotCountedAsInserted) {
    // A run table that refuses run 901: only 900 is inserted, and the box says what failed.
    ASSERT_NO_FATAL_FAILURE(ExecAll({
        "DROP TABLE runtable",
        "CREATE TABLE runtable (run varchar(60) NOT NULL PRIMARY KEY, formula varchar(60) NULL, batch_total "
        "varchar(60) NULL, CHECK (run <> '901'))",
        "INSERT INTO runtablelatest (run, formula, batch_total) VALUES ('900', 'A', '1'), ('901', 'B', '2')",
    }));
    std::vector<std::string> boxes = Upload("OK");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].starts_with("SQL Error: ")) << boxes[0];
    EXPECT_EQ(boxes[1], std::string(Inserted) +
                            "\n\n1 statement failed; each is listed in ERRORLOG.log in the report folder.");
    EXPECT_EQ(Runs(), (TRows{{"900", "A", "1"}}));

    // Nothing but failures: no box claims records were inserted.
    ASSERT_TRUE(Exec("DELETE FROM runtable"));
    ASSERT_TRUE(Exec("DELETE FROM runtablelatest WHERE run = '900'"));
    boxes = Upload("OK");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1],
              "Information Message: No records have been inserted into the Run Table.\n\n1 statement "
              "failed; each is listed in ERRORLOG.log in the report folder.");
    EXPECT_EQ(Runs(), TRows{});
}

INSTANTIATE_TEST_SUITE_P(Db, ScadaUploadTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
