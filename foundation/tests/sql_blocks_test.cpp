// Rows in bulk on the real databases: block fetching (values, NULLs, a partial last block, values too
// long for their buffer) and multi-row statements whose markers stay bound to a parameter array.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sql_fixture.h"
#include "sqlfault.h"
#include "sqlparamarray.h"

namespace {

class SqlBlocksTest : public SqlLayerTest {
protected:
    // Every row of the query as "v1|v2|...", NULL as <null>, read row by row with GetText.
    std::vector<std::string> RowByRow(const char* sql) {
        TSQLConnection conn(SqlEnvironment, 1, DatabaseName);
        TSQLStatement s(&conn);
        EXPECT_GE(s.ExecDirect(sql), 0) << s.GetErrorMessage();
        std::vector<std::string> rows;
        while (s.Fetch() == 0) {
            std::string row;
            for (int c = 0; c < s.NumResultCols(); ++c) {
                int length = 0;
                const char* v = s.ColumnText(c, &length);
                row += (c ? "|" : "") + (length == SQL_VALUE_NULL ? std::string("<null>") : std::string(v));
            }
            rows.push_back(row);
        }
        return rows;
    }
    // The same through blocks of `block` rows; a value too long for its buffer as <long>, one beyond ASCII
    // in a column that came as bytes as <wide>.
    std::vector<std::string> InBlocks(TSQLStatement& s, const char* sql, int block, std::vector<int>* sizes,
                                      bool textAsBytes = false) {
        EXPECT_GE(s.ExecDirect(sql), 0) << s.GetErrorMessage();
        EXPECT_GE(s.BindRowSet(block, textAsBytes), 0) << s.GetErrorMessage();
        std::vector<std::string> rows;
        int rc;
        while ((rc = s.FetchRowSet()) == 0 || rc == 1) {
            sizes->push_back(s.RowSetRows());
            for (int r = 0; r < s.RowSetRows(); ++r) {
                std::string row;
                for (int c = 0; c < s.NumResultCols(); ++c) {
                    int length = 0;
                    const char* v = s.RowSetText(r, c, &length);
                    row += (c ? "|" : "") + (length == SQL_VALUE_NULL        ? std::string("<null>")
                                             : length == SQL_VALUE_TRUNCATED ? std::string("<long>")
                                             : length == SQL_VALUE_NOT_ASCII ? std::string("<wide>")
                                                                             : std::string(v));
                }
                rows.push_back(row);
            }
        }
        EXPECT_EQ(rc, 100) << s.GetErrorMessage();
        return rows;
    }
};

TEST_P(SqlBlocksTest, BlocksGiveWhatSingleRowsGive) {
    ASSERT_TRUE(direct_.Exec("CREATE TABLE k (id INTEGER, name VARCHAR(12), big VARCHAR(9000), born DATE, "
                             "qty DECIMAL(10,2), f FLOAT)"));
    std::string nearlyLimit(8191, 'b');
    ASSERT_EQ(Run("INSERT INTO k VALUES (1, 'Gr\xfcn', 'x', '2024-02-29', 12.50, 0.5)"), "");
    ASSERT_EQ(Run("INSERT INTO k VALUES (2, NULL, NULL, NULL, NULL, NULL)"), "");
    ASSERT_EQ(Run("INSERT INTO k VALUES (3, 'twelve chars', '', '1999-12-31', -0.01, -1e10)"), "");
    ASSERT_EQ(Run(("INSERT INTO k VALUES (4, 'a', '" + nearlyLimit + "', '2000-01-01', 0, 0)").c_str()), "");
    ASSERT_EQ(Run("INSERT INTO k VALUES (5, 'tab\there', 'z', '2000-01-02', 1, 1)"), "");
    const char* sql = "SELECT id, name, big, born, qty, f FROM k ORDER BY id";
    std::vector<std::string> expected = RowByRow(sql);
    ASSERT_EQ(expected.size(), 5u);

    TSQLConnection conn(SqlEnvironment, 1, DatabaseName);
    TSQLStatement s(&conn);
    std::vector<int> sizes;
    EXPECT_EQ(InBlocks(s, sql, 2, &sizes), expected) << "8191 characters fit, NULLs stay NULL";
    EXPECT_EQ(sizes, (std::vector<int>{2, 2, 1})) << "the last block is partial";

    // Texts as bytes too: the same, but a text beyond ASCII is told apart.
    sizes.clear();
    std::vector<std::string> asBytes = InBlocks(s, sql, 3, &sizes, true);
    expected[0] = "1|<wide>|x|2024-02-29|" + expected[0].substr(expected[0].find("|2024-02-29|") + 12);
    EXPECT_EQ(asBytes, expected);

    // The statement fetches row by row again once it runs anew.
    ASSERT_EQ(s.ExecDirect("SELECT name FROM k WHERE id = 1"), 0);
    ASSERT_EQ(s.Fetch(), 0);
    char buf[20];
    EXPECT_EQ(s.GetText(0, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "Gr\xfcn");
}

// A value beyond the room of a block (8191 characters, or, in SQLite, beyond its column's declared size)
// is told apart, so the caller can read the result row by row instead.
TEST_P(SqlBlocksTest, ValuesTooLongForTheirBlockAreToldApart) {
    ASSERT_TRUE(direct_.Exec("CREATE TABLE t (id INTEGER, v VARCHAR(20000), w VARCHAR(5))"));
    ASSERT_EQ(Run(("INSERT INTO t VALUES (1, '" + std::string(9000, 'x') + "', 'abc')").c_str()), "");
    ASSERT_EQ(Run("INSERT INTO t VALUES (2, 'short', 'abcde')"), "");
    if (!Pg()) {
        ASSERT_EQ(Run("INSERT INTO t VALUES (3, 'short', 'SQLite keeps longer texts')"), "");
        // and any text in a number column; numbers come as bytes, so one beyond ASCII is told apart
        ASSERT_EQ(Run("INSERT INTO t VALUES ('Gr\xfcn', 'short', 'abc')"), "");
        ASSERT_EQ(Run("INSERT INTO t VALUES ('plain', 'short', 'abc')"), "");
    }
    TSQLConnection conn(SqlEnvironment, 1, DatabaseName);
    TSQLStatement s(&conn);
    std::vector<int> sizes;
    std::vector<std::string> rows = InBlocks(s, "SELECT id, v, w FROM t ORDER BY id", 10, &sizes);
    std::vector<std::string> expected{"1|<long>|abc", "2|short|abcde"};
    if (!Pg())
        expected.insert(expected.end(), {"3|short|<long>", "<wide>|short|abc", "plain|short|abc"});
    EXPECT_EQ(rows, expected);
}

// Row reads from blocks serve every getter exactly what a read from the driver serves: texts cut to
// their buffer (beyond 8191 characters, or beyond a declared size SQLite does not keep), bytes beyond
// ASCII in a number column, numbers of every getter, NULLs, and rows whose values are never read.  A text
// read again after later columns, which SQLite's driver no longer hands out, comes from the row's buffers.
TEST_P(SqlBlocksTest, RowReadsFromBlocksGiveWhatRowByRowReadsGive) {
    ASSERT_TRUE(
        direct_.Exec("CREATE TABLE r (id INTEGER, name VARCHAR(8), memo VARCHAR(20000), qty DECIMAL(10,3), "
                     "f FLOAT, born DATE)"));
    const std::string huge(9000, 'h');
    std::vector<std::string> inserts{"(1, 'Gr\xfcn', 'x', 2.675, 0.1, '2024-02-29')",
                                     "(2, NULL, NULL, NULL, NULL, NULL)",
                                     "(3, 'eight ch', '" + huge + "', -1234567.5, -1e10, '1999-12-31')",
                                     "(4, '', '', 0, 1.005, '2000-01-01')",
                                     "(5, 'O''Brien', 'tab\there', 99999.999, 123456.785, '2000-01-02')",
                                     "(-6, 'last', 'y', 32767, 2.5, '2000-01-03')"};
    if (!Pg()) {
        inserts.push_back("(7, 'SQLite keeps a longer text', 'z', 1, 1, '2000-01-04')");
        inserts.push_back("('Gr\xfcn', 'text id', 'z', 'a text', 'x', 'no date')");
    }
    for (const std::string& values : inserts)
        ASSERT_EQ(Run(("INSERT INTO r VALUES " + values).c_str()), "") << values;
    const char* sql = "SELECT id, name, memo, qty, f, born FROM r ORDER BY name, id";
    // Each row through every getter, texts in column order as both drivers hand them out; every third
    // row is skipped unread, as a row function may skip some.
    auto readAll = [](TSQLStatement& s, std::vector<std::string>* rows) {
        int rc = 0, row = 0;
        while ((rc = s.Fetch()) == 0) {
            if (row++ % 3 == 1)
                continue;
            std::string line;
            int length = 0;
            char small[4];
            for (int c = 0; c < 6; ++c) {
                const char* v = s.ColumnText(c, &length);
                line += std::to_string(length) + ":" +
                        (length > 20 ? std::to_string(std::hash<std::string>()(v)) : v);
                line += "," + std::to_string(s.GetText(c, small, sizeof small)) + ":" + small + "|";
            }
            char number[64];
            std::snprintf(number, sizeof number, "%d %d %.17g %.17g %d", s.GetLong(0), s.GetShort(3),
                          s.GetDouble(3), s.GetDouble(4), s.GetLong(3));
            rows->push_back(line + number);
        }
        rows->push_back("end " + std::to_string(rc) + " again " + std::to_string(s.Fetch()));
    };
    TSQLConnection conn(SqlEnvironment, 1, DatabaseName);
    std::vector<std::string> expected, got;
    {
        TSQLStatement s(&conn);
        ASSERT_EQ(s.ExecDirect(sql), 0) << s.GetErrorMessage();
        readAll(s, &expected);
    }
    ASSERT_EQ(expected.size(), inserts.size() - (inserts.size() + 1) / 3 + 1);
    const std::string hugeRead = "9000:" + std::to_string(std::hash<std::string>()(huge)) + ",9000:hhh|";
    EXPECT_TRUE(std::any_of(expected.begin(), expected.end(),
                            [&](const std::string& row) { return row.find(hugeRead) != std::string::npos; }));
    TSQLStatement s(&conn);
    // Texts as UTF-16 in the block, and as bytes: then "Gr\xfcn" and the other values beyond ASCII come
    // from the driver, the rest from the block.  Read ahead, a block is read past only when none of its
    // values needs the driver, and the number getters read plain numbers from their text.
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode == 0 ? "texts as UTF-16" : mode == 1 ? "texts as bytes" : "read ahead");
        got.clear();
        ASSERT_EQ(s.ExecDirect(sql), 0) << s.GetErrorMessage();
        ASSERT_EQ(s.ReadRowsInBlocks(2, mode > 0, mode == 2), 1) << s.GetErrorMessage();
        readAll(s, &got);
        EXPECT_EQ(got, expected);
    }

    // Texts read again after later columns, short and cut to their buffer alike.
    ASSERT_EQ(s.ExecDirect("SELECT name, memo, id FROM r WHERE id IN (3, 5) ORDER BY id"), 0);
    ASSERT_EQ(s.ReadRowsInBlocks(2), 1);
    for (const char* name : {"eight ch", "O'Brien"}) {
        ASSERT_EQ(s.Fetch(), 0);
        int length = 0;
        std::string memo = s.ColumnText(1, &length);
        EXPECT_STREQ(s.ColumnText(0, &length), name);
        EXPECT_EQ(s.ColumnText(1, &length), memo);
        EXPECT_EQ(s.GetLong(2), name[0] == 'e' ? 3 : 5);
        EXPECT_EQ(s.ColumnText(1, &length), memo);
    }
    EXPECT_EQ(s.Fetch(), 100);

    // Run anew, the statement reads row by row again; a statement without result columns stays so.
    ASSERT_EQ(s.ExecDirect("SELECT name FROM r WHERE id = 1"), 0);
    ASSERT_EQ(s.Fetch(), 0);
    char buf[20];
    EXPECT_EQ(s.GetText(0, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "Gr\xfcn");
    s.CloseCursor();
    ASSERT_EQ(s.ExecDirect("UPDATE r SET qty = 1 WHERE id = 1"), 0) << s.GetErrorMessage();
    EXPECT_EQ(s.ReadRowsInBlocks(2), 0);
    EXPECT_TRUE(s.Succeeded());
}

// Reading ahead (the next block fetched on a thread of its own while the loop works) gives every row and
// value a plain read gives, over many blocks with values the driver must read here and there (texts beyond
// ASCII, numbers a double holds only nearly, NULLs), while the loop runs another statement on the same
// connection at every row.  A cursor closed, a statement run anew and a statement ended part-way wait for
// the fetch in flight.
TEST_P(SqlBlocksTest, ReadingAheadGivesWhatAPlainReadGives) {
    ASSERT_TRUE(direct_.Exec("CREATE TABLE a (id INTEGER, name VARCHAR(20), qty DECIMAL(12,3), f FLOAT)"));
    for (int from = 1; from <= 600; from += 100) {
        std::string insert = "INSERT INTO a VALUES ";
        for (int id = from; id < from + 100; ++id) {
            std::string name =
                id % 97 == 0 ? "'Gr\xfcn " + std::to_string(id) + "'" : "'n" + std::to_string(id) + "'";
            std::string qty = id % 50 == 0 ? "NULL" : std::to_string(id) + "." + std::to_string(id % 1000);
            const char* f = id % 61 == 0 ? "0.30000000000000004" : id % 89 == 0 ? "1e300" : "-2.5";
            insert +=
                (id > from ? "," : "") + ("(" + std::to_string(id) + "," + name + "," + qty + "," + f + ")");
        }
        ASSERT_EQ(Run(insert.c_str()), "");
    }
    const char* sql = "SELECT id, name, qty, f FROM a ORDER BY id";
    TSQLConnection conn(SqlEnvironment, 1, DatabaseName);
    TSQLStatement count(&conn);
    auto readAll = [&](TSQLStatement& s, bool readAhead, int stopAfter) {
        EXPECT_EQ(s.ExecDirect(sql), 0) << s.GetErrorMessage();
        EXPECT_EQ(s.ReadRowsInBlocks(16, true, readAhead), 1) << s.GetErrorMessage();
        std::vector<std::string> rows;
        int rc = 0;
        while ((rc = s.Fetch()) == 0 && static_cast<int>(rows.size()) != stopAfter) {
            int length = 0;
            std::string line = s.ColumnText(1, &length);
            char numbers[96];
            std::snprintf(numbers, sizeof numbers, " %d %.17g %.17g %s", s.GetLong(0), s.GetDouble(2),
                          s.GetDouble(3), s.ColumnText(2, &length));
            // Another statement on the connection while the next block may be on its way.
            count.ExecDirect(
                ("SELECT COUNT(*) FROM a WHERE id <= " + std::to_string(rows.size() + 1)).c_str());
            line += numbers + std::string(count.Fetch() == 0 ? count.ColumnText(0, &length) : "?");
            count.CloseCursor();
            rows.push_back(line + (s.Succeeded() ? "" : " failed"));
        }
        if (stopAfter < 0)
            rows.push_back("end " + std::to_string(rc));
        return rows;
    };
    TSQLStatement s(&conn);
    std::vector<std::string> expected = readAll(s, false, -1);
    ASSERT_EQ(expected.size(), 601u);
    EXPECT_EQ(expected[96].rfind("Gr\xfcn 97 97 97.969999999999999 -2.5 ", 0), 0u) << expected[96];
    EXPECT_EQ(readAll(s, true, -1), expected);

    // Part-way: the cursor closed, or the statement run anew, with a block on its way.
    std::vector<std::string> part = readAll(s, true, 40);
    EXPECT_EQ(part, std::vector<std::string>(expected.begin(), expected.begin() + 40));
    s.CloseCursor();
    EXPECT_EQ(readAll(s, true, 40), part);
    EXPECT_EQ(readAll(s, true, -1), expected);
    {
        TSQLStatement ended(&conn);
        EXPECT_EQ(readAll(ended, true, 40), part);
    }
    EXPECT_EQ(Run("UPDATE a SET qty = 1 WHERE id = 1"), "");
}

// A number getter gives what the driver gives of the same text, and succeeds as the driver does, also when
// it is first asked of a column in a block read past (the driver is then past the value) and for texts no
// driver writes for a number: a fraction to a whole-number getter, a whole number beyond a short, leading
// zeros (SQLite's driver reads "010" as octal), words and empty texts.
TEST_P(SqlBlocksTest, NumberGettersGiveWhatTheDriverGivesOfTheSameText) {
    struct TCase {
        const char* Text;
        int Getter; // 0 GetDouble, 1 GetLong, 2 GetShort
    };
    const TCase cases[] = {{"7.25", 0}, {"7.25", 1}, {"abc", 0},  {"", 0},      {"40000", 2}, {"-40000", 1},
                           {"010", 1},  {"09", 2},   {"-010", 1}, {"12abc", 1}, {" 12", 0},   {"1e3", 1}};
    const int count = static_cast<int>(std::size(cases));
    std::string create = "CREATE TABLE v (id INTEGER";
    for (int c = 0; c < count; ++c)
        create += ", c" + std::to_string(c) + " VARCHAR(10)";
    ASSERT_TRUE(direct_.Exec((create + ")").c_str()));
    // Case c's text stands in row 20 + 8 c of its own column, a block of its own; its column holds "1" in
    // every other row, so every block before it is read past.
    const int rows = 20 + 8 * count + 8;
    std::string insert = "INSERT INTO v VALUES ";
    for (int id = 1; id <= rows; ++id) {
        insert += (id > 1 ? ",(" : "(") + std::to_string(id);
        for (int c = 0; c < count; ++c)
            insert += id == 20 + 8 * c ? ",'" + std::string(cases[c].Text) + "'" : std::string(",'1'");
        insert += ")";
    }
    ASSERT_EQ(Run(insert.c_str()), "");
    auto get = [](TSQLStatement& s, int column, int getter) {
        double value = getter == 0   ? s.GetDouble(column)
                       : getter == 1 ? s.GetLong(column)
                                     : s.GetShort(column);
        return std::to_string(value) + (s.Succeeded() ? "" : std::string(" failed ") + s.GetSqlState());
    };
    TSQLConnection conn(SqlEnvironment, 1, DatabaseName);
    std::vector<std::string> expected, got;
    for (int c = 0; c < count; ++c) {
        TSQLStatement plain(&conn);
        ASSERT_EQ(plain.ExecDirect(
                      ("SELECT c" + std::to_string(c) + " FROM v WHERE id = " + std::to_string(20 + 8 * c))
                          .c_str()),
                  0);
        ASSERT_EQ(plain.Fetch(), 0);
        expected.push_back(std::string(cases[c].Text) + ": " + get(plain, 0, cases[c].Getter));
    }
    TSQLStatement s(&conn);
    ASSERT_EQ(s.ExecDirect("SELECT * FROM v ORDER BY id"), 0);
    ASSERT_EQ(s.ReadRowsInBlocks(8, true, true), 1);
    while (s.Fetch() == 0) {
        int length = 0;
        const int id = std::atoi(s.ColumnText(0, &length));
        if (id >= 20 && (id - 20) % 8 == 0 && (id - 20) / 8 < count) {
            const int c = (id - 20) / 8;
            got.push_back(std::string(cases[c].Text) + ": " + get(s, c + 1, cases[c].Getter));
        }
    }
    EXPECT_EQ(got, expected);
}

// A failure of any call while reading ahead is told where the loop meets it: a failed fetch of a block
// read ahead ends the loop with the failure, never as the end of the rows.
TEST_P(SqlBlocksTest, AFailureWhileReadingAheadIsToldWhereTheLoopMeetsIt) {
    ASSERT_TRUE(direct_.Exec("CREATE TABLE g (id INTEGER, qty DECIMAL(8,2))"));
    std::string insert = "INSERT INTO g VALUES ";
    for (int id = 1; id <= 100; ++id)
        insert += (id > 1 ? "," : "") + ("(" + std::to_string(id) + "," + std::to_string(id) + ".5)");
    ASSERT_EQ(Run(insert.c_str()), "");
    TSQLConnection conn(SqlEnvironment, 1, DatabaseName);
    bool fired = true;
    for (long nth = 1; fired && nth < 400; ++nth) {
        SCOPED_TRACE("failed call " + std::to_string(nth));
        TSQLStatement s(&conn);
        ASSERT_EQ(s.ExecDirect("SELECT id, qty FROM g ORDER BY id"), 0);
        ASSERT_EQ(s.ReadRowsInBlocks(8, true, true), 1);
        SqlFaultArm(nth, "08S01");
        int rows = 0, rc = 0;
        double sum = 0;
        bool told = false;
        while ((rc = s.Fetch()) == 0) {
            sum += s.GetDouble(1);
            told = told || !s.Succeeded();
            ++rows;
        }
        fired = SqlFaultFired();
        SqlFaultDisarm();
        if (!fired) {
            EXPECT_EQ(rc, 100);
            EXPECT_EQ(rows, 100);
            EXPECT_EQ(sum, 5100.0);
        } else {
            EXPECT_TRUE(rc != 100 || told) << "a failure read as the end of the rows after " << rows;
        }
    }
    EXPECT_FALSE(fired);
}

TEST_P(SqlBlocksTest, MultiRowStatementsKeepTheirMarkersBoundToTheArray) {
    ASSERT_TRUE(direct_.Exec("CREATE TABLE m (id INTEGER NOT NULL, name VARCHAR(40), note VARCHAR(1000), "
                             "born DATE, qty DECIMAL(10,2), at TIMESTAMP)"));
    TSQLParamArray values;
    values.AddColumn(SqlTypeInteger, 0, 0);
    values.AddColumn(SqlTypeVarchar, 40, 0);
    values.AddColumn(SqlTypeVarchar, 1000, 0);
    values.AddColumn(SqlTypeDate, 10, 0);
    values.AddColumn(SqlTypeDecimal, 10, 2);
    values.AddColumn(SqlTypeTimestamp, 19, 0);
    std::string marks = Pg() ? "(CAST(? AS INTEGER),?,?,CAST(? AS DATE),CAST(? AS DECIMAL(10,2)),CAST(? AS TIMESTAMP))"
                             : "(?,?,?,?,?,?)";
    TSQLConnection conn(SqlEnvironment, 1, DatabaseName);
    TSQLStatement ins(&conn);
    ASSERT_EQ(ins.Prepare(("INSERT INTO m (id, name, note, born, qty, at) VALUES " + marks + "," + marks).c_str()), 0)
        << ins.GetErrorMessage();
    std::vector<int> markers{0, 1, 2, 3, 4, 5};
    std::string why;
    auto row = [&](std::vector<std::string> texts) {
        values.AddRow();
        for (size_t c = 0; c < texts.size(); ++c)
            EXPECT_EQ(values.SetValue(static_cast<int>(c), texts[c], &why), 0) << texts[c] << ": " << why;
    };
    long inserted = 0;
    // Group after group through the same bindings; a text longer than any before moves its buffer.
    std::string longNote(700, 'n');
    std::vector<std::vector<std::string>> groups{
        {"1", "Gr\xfcn", "", "2024-02-29", "$12.50", "2025-06-30 23:59:58"},
        {"2", "", "short", "", "", ""},
        {"3", "O'Brien", longNote, "1999-12-31", "-0.01", "2000-01-01"},
        {"4", "x", "y", "2000-01-02", "1", "2000-01-02 03:04:05.250"}};
    for (size_t g = 0; g < groups.size(); g += 2) {
        row(groups[g]);
        row(groups[g + 1]);
        ASSERT_EQ(ins.ExecuteRows(values, markers, &inserted), 0) << ins.GetErrorMessage();
        EXPECT_EQ(inserted, 2);
        values.Clear();
    }
    std::vector<std::string> got = RowByRow("SELECT id, name, note, born, qty FROM m ORDER BY id");
    EXPECT_EQ(got, (std::vector<std::string>{Pg() ? "1|Gr\xfcn|<null>|2024-02-29|12.50" : "1|Gr\xfcn|<null>|2024-02-29|12.5",
                                             "2|<null>|short|<null>|<null>",
                                             Pg() ? "3|O'Brien|" + longNote + "|1999-12-31|-0.01"
                                                  : "3|O'Brien|" + longNote + "|1999-12-31|-0.01",
                                             Pg() ? "4|x|y|2000-01-02|1.00" : "4|x|y|2000-01-02|1"}));
    EXPECT_EQ(RowByRow("SELECT at FROM m WHERE id = 4")[0].substr(0, 22), "2000-01-02 03:04:05.25");

    // A text that is no value of its column is refused before anything is sent.
    values.AddRow();
    EXPECT_EQ(values.SetValue(0, "1,200", &why), -1);
    EXPECT_EQ(why, "'1,200' is not a valid INTEGER value");
    values.DropRow();
    EXPECT_EQ(values.Rows(), 0);

    // A row the database refuses fails the whole statement.
    row({"5", "a", "", "", "", ""});
    row({"", "missing id", "", "", "", ""});
    EXPECT_LT(ins.ExecuteRows(values, markers, &inserted), 0);
    EXPECT_NE(std::string(ins.GetErrorMessage()), "");
    values.Clear();
    EXPECT_EQ(RowByRow("SELECT COUNT(*) FROM m"), std::vector<std::string>{"4"});

    // Single values bound afterwards replace the array's bindings.
    ASSERT_EQ(ins.Prepare("INSERT INTO m (id, name) VALUES (?, ?)"), 0);
    ASSERT_EQ(ins.BindParam(0, SqlTypeInteger, 0, 0, "9"), 0);
    ASSERT_EQ(ins.BindParam(1, SqlTypeVarchar, 40, 0, "nine"), 0);
    ASSERT_EQ(ins.Execute(), 0) << ins.GetErrorMessage();
    EXPECT_EQ(RowByRow("SELECT name FROM m WHERE id = 9"), std::vector<std::string>{"nine"});
}

// A column as one PostgreSQL array text: texts quoted with their quotes and backslashes escaped, NULL bare,
// every other value in the form its check gave it; a time or timestamp kept as text with its whole fraction.
TEST(SqlParamArray, ColumnsAsArrayTexts) {
    TSQLParamArray values;
    values.AddColumn(SqlTypeVarchar, 40, 0);
    values.AddColumn(SqlTypeInteger, 0, 0);
    values.AddColumn(SqlTypeDecimal, 10, 2);
    values.AddColumn(SqlTypeDate, 10, 0);
    values.AddColumn(SqlTypeTimestamp, 19, 0);
    values.AddColumn(SqlTypeDouble, 15, 0);
    values.AddColumn(SqlTypeTimestamp, 19, 0, true);
    values.AddColumn(SqlTypeTime, 8, 0, true);
    std::string why;
    const char* rows[][8] = {
        {"say \"hi\", {x}", " 7 ", "$1,2", "", "", "", "", ""},
        {"back\\slash", "12.00", "#-0.50", "2024-02-29 10:00", "2025-06-30T23:59:58.1234", "0.1",
         "2025-06-30T23:59:58.1234", "07:05"},
        {"", "", "", "1999-12-31", "2000-01-01", "-2.5e3", " 2000-01-01 ", "23:59:59.000001"}};
    for (auto& row : rows) {
        values.AddRow();
        for (int c = 0; c < 8; ++c)
            if (values.SetValue(c, row[c], &why) < 0) {
                EXPECT_EQ(why, "'$1,2' is not a valid DECIMAL value");
                values.SetValue(c, "", &why);
            }
    }
    std::string text;
    const char* expected[] = {"{\"say \\\"hi\\\", {x}\",\"back\\\\slash\",NULL}",
                              "{7,12,NULL}",
                              "{NULL,\"-0.50\",NULL}",
                              "{NULL,2024-02-29,1999-12-31}",
                              "{NULL,2025-06-30 23:59:58.123,2000-01-01 00:00:00.000}",
                              "{NULL,0.10000000000000001,-2500}",
                              "{NULL,\"2025-06-30 23:59:58.1234\",\"2000-01-01 00:00:00\"}",
                              "{NULL,\"07:05:00\",\"23:59:59.000001\"}"};
    for (int c = 0; c < 8; ++c) {
        values.ArrayLiteral(c, &text);
        EXPECT_EQ(text, expected[c]) << "column " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Db, SqlBlocksTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
