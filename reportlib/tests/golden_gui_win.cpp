// Golden pages: every case that a test file registered (KORVEL_GOLDEN_CASES) is run by name on the demo
// plant's database, on SQLite and PostgreSQL, and its page and CSV file compared with the reviewed golden
// files.  After a deliberate change, run with KORVEL_UPDATE_GOLDEN=1 to rewrite them (from the SQLite
// run), and review the difference before committing.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "chromium.h"
#include "dispatch.h"
#include "report_fixture.h"
#include "seam_recorders.h"
#include "standardrun.h"

namespace {

class GoldenReportTest : public DemoReportTest {};

TEST_P(GoldenReportTest, EveryRegisteredCaseMatchesItsReviewedPages) {
    FixedClock clock(2026, 12, 14, 9, 30);
    const bool update = !EnvValue("KORVEL_UPDATE_GOLDEN").empty();
    for (const TGoldenArea& area : GoldenAreas()) {
        bool first = true;
        for (const TGoldenCase& c : area.Cases()) {
            SCOPED_TRACE(area.Folder + "\\" + c.Name);
            TReportRunResult run = RunGoldenCase(c);
            EXPECT_TRUE(run.Boxes.empty()) << run.Boxes.front().Caption << ": " << run.Boxes.front().Text;
            ASSERT_FALSE(run.Opened.empty()) << "the report opened no page";
            std::string htm = area.Folder + "\\" + c.Name + ".htm", csv = area.Folder + "\\" + c.Name + ".csv";
            if (update && GetParam() == TestDbKind::Sqlite) {
                CreateDirectoryA(area.Folder.c_str(), nullptr);
                WriteFileBytes(htm, run.Html);
                WriteFileBytes(csv, run.Csv);
            }
            EXPECT_EQ(run.Html, ReadFileBytes(htm));
            EXPECT_EQ(run.Csv, ReadFileBytes(csv));
            // A picture of the area's first page, to look at (the golden files say whether a page changed).
            if (first && GetParam() == TestDbKind::Sqlite) {
                std::string png = ScreenshotPath("golden-" + c.Name + ".png"), why;
                EXPECT_TRUE(RenderPageToPng(run.Opened.back(), png, &why)) << why;
                EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;
            }
            first = false;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Db, GoldenReportTest, KorvelDatabases(), KorvelDatabaseName);

#ifdef KORVEL_GOLDEN_COVERS_TABLE
// A standard report of the library's table without a golden case is a report nobody has looked at.
TEST(GoldenReports, EveryStandardReportOfTheTableHasACase) {
    for (const report::TReportKey& row : report::ReportTable()) {
        if (!row.Standard)
            continue;
        bool covered = false;
        for (const TGoldenArea& area : GoldenAreas())
            for (const TGoldenCase& c : area.Cases())
                covered = covered || SameNoCase(c.Report.c_str(), row.Key);
        EXPECT_TRUE(covered) << row.Key << " has no golden case";
    }
}
#endif

}  // namespace
