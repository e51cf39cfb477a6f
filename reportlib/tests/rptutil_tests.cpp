// The report library's helpers: its number format and zero rule, SQL literals and numbers, padding and
// tokens, its date pictures, and the lookups that ask the database.
#include <gtest/gtest.h>

#include <string>

#include "report_fixture.h"
#include "rptutil.h"
#include "seam_recorders.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "standardrun.h"

using namespace report;

TEST(ReportUtilities, NumberForms) {
    ForgetReportOptions();
    struct Case {
        double value;
        const char* format;
        const char* expected;
    } cases[] = {
        {1234567.891, "2", "1,234,567.89"}, {-1234.5, "2", "(1,234.50)"}, {1234.6, "", "1235"},
        {1234.5, "$2", "$1,234.50"},       {-1234, "$", "($1,234)"},     {12.345, "%1", "12.3%"},
        {-12.345, "%1", "(12.3)%"},        {0, "1", "0.0"},              {0, "$", "$0"},
        {999.999, "2", "1,000.00"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(FormatNumber(c.value, c.format), c.expected) << c.value << " by \"" << c.format << "\"";
}

TEST(ReportUtilities, NumbersIntoSqlAreNeverDisplayForms) {
    // The display form of 0 may be a blank and of -5 "(5)": neither is a number SQL can read.
    EXPECT_STREQ(SqlNumber(0), "0");
    EXPECT_STREQ(SqlNumber(-5), "-5");
    EXPECT_STREQ(SqlNumber(-0.0001, 2), "0.00");
    EXPECT_STREQ(SqlNumber(1234567.891, 2), "1234567.89");
    EXPECT_STREQ(SqlNumber(1.0 / 0.0), "0");
}

TEST(ReportUtilities, QuotingPaddingAndTokens) {
    EXPECT_STREQ(QuoteForSql("O'Brien's"), "O''Brien''s");
    EXPECT_STREQ(QuoteForSql(""), "");
    TTextBuffer sql("where a = ");
    AppendSqlLiteral(sql, "x' or '1'='1");
    EXPECT_STREQ(sql.GetText(), "where a = 'x'' or ''1''=''1'");
    // A quote pair is never split by the 8191-character limit.
    std::string quotes(5000, '\'');
    std::string quoted = QuoteForSql(quotes.c_str());
    EXPECT_LE(quoted.size(), 8191u);
    EXPECT_EQ(quoted.size() % 2, 0u);

    char out[64];
    EXPECT_STREQ(PadText(out, "ABC", 5, '.'), "ABC..");
    EXPECT_STREQ(PadText(out, "ABCDEFG", 5, '.'), "ABCDE");
    RemoveBlanks(out, " a b\tc\nd ");
    EXPECT_STREQ(out, "abcd");
    EXPECT_EQ(CopyTokenToAnyOf(out, "ab,cd;ef", ",;", 3), 5);
    EXPECT_STREQ(out, "cd");
    EXPECT_EQ(CopyTokenToAnyOf(out, "ab", ",", 9), 2);
    EXPECT_STREQ(out, "");
}

TEST(ReportUtilities, DatePicturesTakeEveryTokenInAnyCase) {
    char text[64];
    FormatDateByPicture(text, sizeof text, "dd/mm/yyyy HH24:mi", 2007, 3, 5, 14, 7, 0);
    EXPECT_STREQ(text, "05/03/2007 14:07");
    FormatDateByPicture(text, sizeof text, "hh:mi AM", 2007, 3, 5, 14, 7, 0);
    EXPECT_STREQ(text, "02:07 PM");
    FormatDateByPicture(text, sizeof text, "tt", 2007, 3, 5, 14, 7, 0);
    EXPECT_STREQ(text, "tt");
    int y, m, d, h, mi, s;
    ASSERT_EQ(ParseDateByPicture("05/03/07 14:07", "dd/mm/yy hh24:mi", y, m, d, h, mi, s), 1);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20070305);
    EXPECT_EQ(h * 100 + mi, 1407);
    // One two-digit-year rule for the whole system: 75 is 1975.
    ASSERT_EQ(ParseDateByPicture("5/3/75", "dd/mm/yy", y, m, d, h, mi, s), 1);
    EXPECT_EQ(y, 1975);
    EXPECT_STREQ(DisplayDateToIso("5/3/07"), "2007-03-05");
    EXPECT_STREQ(DisplayDateToIso("5-3-75"), "1975-03-05");
    EXPECT_STREQ(DisplayDateToIso("5/3/1999"), "1999-03-05");

    TSystemTime time{};
    time.wYear = 1901;
    time.wMonth = 1;
    time.wDay = 1;
    time.wHour = 9;
    EXPECT_STREQ(report::SystemTimeToIso(&time, 1), "1901-01-01");  // no "no date" rule here
    EXPECT_STREQ(report::SystemTimeToIso(&time, 2), "09:00:00");
    EXPECT_STREQ(report::SystemTimeToIso(&time, 3), "1901-01-01 09:00:00");
    EXPECT_EQ(DaysBetweenDates("2004-01-01", "2003-12-31"), 1);
    EXPECT_EQ(DaysBetweenDates("2001-03-01", "2000-02-28"), 367);
    EXPECT_EQ(DaysBetweenDates("2000-02-28", "2001-03-01"), -367);
}

class ReportUtilitiesDb : public ReportDbTest {};

TEST_P(ReportUtilitiesDb, ZeroRuleReadsReportOptionsOncePerRun) {
    struct Case {
        const char* zeros;  // null: no row
        const char* zeroTwo;
    } cases[] = {{nullptr, " "}, {"No", " "}, {"no", " "}, {"", " "}, {"Yes", "0.00"}, {"Y", "0.00"}};
    for (const Case& c : cases) {
        if (c.zeros)
            SetOptions("No", "No", c.zeros);
        else
            ASSERT_TRUE(Exec("DELETE FROM report_options"));
        ForgetReportOptions();
        EXPECT_STREQ(FormatNumber(0, "2"), c.zeroTwo) << (c.zeros ? c.zeros : "no row");
        EXPECT_STREQ(FormatNumber(0, "1"), "0.0");
    }
    // Within one run the value read first holds: numbers cost no round trip each.
    SetOptions("No", "No", "No");
    ForgetReportOptions();
    EXPECT_STREQ(FormatNumber(0, "2"), " ");
    SetOptions("No", "No", "Yes");
    EXPECT_STREQ(FormatNumber(0, "2"), " ");
    ForgetReportOptions();
    EXPECT_STREQ(FormatNumber(0, "2"), "0.00");
}

TEST_P(ReportUtilitiesDb, LookupsQuoteTheirValues) {
    ASSERT_TRUE(Exec("CREATE TABLE Raw (Raw_Material_No INTEGER, Raw_Material_Name VARCHAR(40))"));
    ASSERT_TRUE(Exec("INSERT INTO Raw VALUES (7, 'Lucerne O''Hay')"));
    EXPECT_EQ(GetRawMaterialNo("Lucerne O'Hay"), 7);
    EXPECT_EQ(GetRawMaterialNo("x' or '1'='1"), 0);
    EXPECT_EQ(SqlDaysBetween("2001-02-28", "2001-03-01"), 1);
    EXPECT_EQ(SqlDaysBetween("2000-01-01", "2001-01-01"), 366);
    FixedClock clock(2026, 12, 14);
    char today[16];
    TodayIso(today);
    EXPECT_EQ(SqlDaysBetween(today, ""), 0);
}

TEST_P(ReportUtilitiesDb, ErrorMessageTextsAreReturnedAlsoWhenShown) {
    ASSERT_TRUE(Exec("CREATE TABLE ErrorMessage (emRef INTEGER, emText VARCHAR(300))"));
    ASSERT_TRUE(Exec("INSERT INTO ErrorMessage VALUES (7, 'Stock below zero')"));
    ASSERT_TRUE(Exec("INSERT INTO ErrorMessage VALUES (8, '" + std::string(300, 'm') + "')"));
    ScriptedMessageBoxes boxes;
    const struct {
        long number;
        int show;
        std::string text;
    } cases[] = {
        {7, 0, "Stock below zero"},
        {7, 1, "Stock below zero"},
        {42, 1, "Error 42: No description available!"},
        {8, 0, std::string(255, 'm')},
    };
    size_t shown = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(report::ShowErrorMessageText(nullptr, c.number, c.show)), c.text) << c.number;
        shown += c.show;
        ASSERT_EQ(boxes.Shown().size(), shown) << c.number;
        if (c.show) {
            EXPECT_EQ(boxes.Shown().back().Text, c.text);
            EXPECT_EQ(boxes.Shown().back().Caption, "Error Message");
        }
    }
    // Without the table: the text for no description, and no other box.
    ASSERT_TRUE(Exec("DROP TABLE ErrorMessage"));
    EXPECT_STREQ(report::ShowErrorMessageText(nullptr, 7, 0), "Error 7: No description available!");
    EXPECT_EQ(boxes.Shown().size(), shown);
}

// A run opens one connection after another (dialog lists, company, page head, query, look-ups): it logs
// in once, and what it hands on to the next run is idle, never inside a transaction of its own.
TEST_P(ReportUtilitiesDb, ARunLogsInOnceAndHandsOnNoTransaction) {
    ASSERT_TRUE(Exec("CREATE TABLE Raw (Raw_Material_No INTEGER, Raw_Material_Name VARCHAR(40))"));
    const bool postgres = GetParam() == TestDbKind::Postgres;
    auto rows = [&] { return direct_.Scalar("SELECT count(*) FROM Raw"); };
    const unsigned long before = SqlConnectsMade();
    {
        TReportRunConnections run;
        for (int lookup = 0; lookup < 5; ++lookup)
            EXPECT_EQ(GetRawMaterialNo("none"), 0);
        // Two at once: the second is a connection of its own.
        TReportConnection query = OpenReportConnection();
        TReportConnection inside = OpenReportConnection();
        EXPECT_NE(query.get(), inside.get());
        inside.reset();
        query.reset();
        EXPECT_EQ(SqlConnectsMade() - before, 2u);

        // A connection given back in the middle of a transaction is closed, its work rolled back.
        TReportConnection writer = OpenReportConnection();
        ASSERT_GE(writer->SetAutoCommit(0), 0);
        TSQLStatement insert(writer.get());
        ASSERT_GE(insert.ExecDirect("INSERT INTO Raw VALUES (1, 'Barley')"), 0) << insert.GetErrorMessage();
        insert.CloseCursor();
    }
    EXPECT_EQ(rows(), "0");
    for (int open = 0; open < 3; ++open) {
        TReportConnection next = OpenReportConnection();
        EXPECT_FALSE(next->IsAutoCommitOff());
        TSQLStatement insert(next.get());
        ASSERT_GE(insert.ExecDirect("INSERT INTO Raw VALUES (2, 'Oats')"), 0) << insert.GetErrorMessage();
    }
    // Each insert stood on its own; on PostgreSQL the environment kept one between runs.
    EXPECT_EQ(rows(), "3");
    EXPECT_EQ(SqlConnectsMade() - before, postgres ? 2u : 5u);
}

// The connection kept between runs may be closed at the server's end while it waits; the next run
// still reads.
TEST_P(ReportUtilitiesDb, ARunAfterTheKeptConnectionBrokeStillReads) {
    if (GetParam() != TestDbKind::Postgres)
        GTEST_SKIP() << "a SQLite connection is not kept between runs";
    ASSERT_TRUE(Exec("CREATE TABLE Raw (Raw_Material_No INTEGER, Raw_Material_Name VARCHAR(40))"));
    ASSERT_TRUE(Exec("INSERT INTO Raw VALUES (7, 'Maize')"));
    std::string pid;
    {
        TReportConnection connection = OpenReportConnection();
        TSQLStatement statement(connection.get());
        ASSERT_GE(statement.ExecDirect("SELECT pg_backend_pid()"), 0);
        ASSERT_EQ(statement.Fetch(), 0);
        pid = ColumnString(statement, 0);
    }
    ASSERT_EQ(direct_.Scalar("SELECT count(*) FROM pg_stat_activity WHERE pid = " + pid), "1");
    ASSERT_TRUE(Exec("SELECT pg_terminate_backend(" + pid + ")"));
    for (int wait = 0; wait < 100 && direct_.Scalar("SELECT count(*) FROM pg_stat_activity WHERE pid = " + pid) != "0";
         ++wait)
        Sleep(50);
    {
        TReportRunConnections run;
        EXPECT_EQ(GetRawMaterialNo("Maize"), 7);
    }
    EXPECT_EQ(GetRawMaterialNo("Maize"), 7);
}

INSTANTIATE_TEST_SUITE_P(Db, ReportUtilitiesDb, KorvelDatabases(), KorvelDatabaseName);

TEST(ReportRowLoop, WarningsAreRowsNoDataAndErrorsEndTheLoop) {
    struct Case {
        int rc;
        bool row;
    } cases[] = {{0, true}, {1, true}, {100, false}, {-1, false}, {-2, false}, {2, false}, {99, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsFetchedRow(c.rc), c.row) << c.rc;
}
