// Parameters and results cross the ODBC driver intact on every database of the test run, with text
// exchanged as wide characters so Windows-1252 survives.
#include <gtest/gtest.h>

#include <cstring>

#include "odbc_direct.h"
#include "test_db.h"

namespace {

class OdbcRoundTrip : public DatabaseTest {};

// Writes two rows through one prepared statement and reads them back as text with a plain query,
// so both directions are checked.
TEST_P(OdbcRoundTrip, BoundParametersReadBackUnchanged) {
    TestOdbc db;
    ASSERT_TRUE(db.Connect(Db().ConnectionString())) << db.LastError();
    ASSERT_TRUE(db.Exec("CREATE TABLE roundtrip (name VARCHAR(40), qty INTEGER, price DECIMAL(12,2), made DATE)"))
        << db.LastError();

    SQLHSTMT st = SQL_NULL_HSTMT;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, db.Dbc(), &st)));
    std::u16string sql = AnsiToWide("INSERT INTO roundtrip (name, qty, price, made) VALUES (?, ?, ?, ?)");
    ASSERT_TRUE(SQL_SUCCEEDED(SQLPrepareW(st, reinterpret_cast<SQLWCHAR*>(sql.data()), SQL_NTS)))
        << TestOdbc::Diagnostic(SQL_HANDLE_STMT, st);

    struct Row {
        const char* name;  // nullptr: NULL
        SQLINTEGER qty;
        const char* price;
        SQL_DATE_STRUCT made;
    };
    // The names are Windows-1252 bytes. The second row covers NULL, a negative number and a
    // fraction below one.
    const Row rows[] = {{"Caf\xe9 Gr\xfcn", 42, "1234.50", {2011, 12, 23}}, {nullptr, -7, "0.05", {1999, 1, 1}}};
    for (const Row& r : rows) {
        std::u16string name = r.name ? AnsiToWide(r.name) : std::u16string();
        // ODBC counts the length of wide data in bytes, not characters: the 9 characters of the
        // first name give 18. SQL_NULL_DATA makes the parameter NULL whatever the buffer holds.
        SQLLEN nameInd = r.name ? static_cast<SQLLEN>(name.size() * sizeof(char16_t)) : SQL_NULL_DATA;
        SQLINTEGER qty = r.qty;
        SQLLEN qtyInd = 0;
        std::string price = r.price;
        SQLLEN priceInd = SQL_NTS;
        SQL_DATE_STRUCT made = r.made;
        SQLLEN madeInd = 0;
        // Binding stores addresses, and the values are read only at SQLExecute. The variables live
        // for one pass of the loop, so each row must bind again and execute before the pass ends.
        SQLBindParameter(st, 1, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 40, 0, name.data(),
                         static_cast<SQLLEN>(name.size() * 2), &nameInd);
        SQLBindParameter(st, 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &qty, 0, &qtyInd);
        SQLBindParameter(st, 3, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_DECIMAL, 12, 2, price.data(),
                         static_cast<SQLLEN>(price.size()), &priceInd);
        SQLBindParameter(st, 4, SQL_PARAM_INPUT, SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10, 0, &made, 0, &madeInd);
        ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(st))) << TestOdbc::Diagnostic(SQL_HANDLE_STMT, st);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);

    std::vector<std::vector<std::string>> got;
    // The descending order puts 42 before -7, which fixes the row positions that the checks rely
    // on.
    ASSERT_TRUE(db.Query("SELECT name, qty, price, made FROM roundtrip ORDER BY qty DESC", &got)) << db.LastError();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0][0], "Caf\xe9 Gr\xfcn");
    EXPECT_EQ(got[0][1], "42");
    // Compared as a number, because 1234.5 and 1234.50 are equally correct texts for this value.
    EXPECT_EQ(std::stod(got[0][2]), 1234.5);
    EXPECT_EQ(got[0][3], "2011-12-23");
    EXPECT_EQ(got[1][0], "<NULL>");
    EXPECT_EQ(got[1][1], "-7");
    EXPECT_EQ(std::stod(got[1][2]), 0.05);
    EXPECT_EQ(got[1][3], "1999-01-01");

    // The stored text is the character, not its Windows-1252 byte: the database sees "é" as one letter.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM roundtrip WHERE name LIKE '%" "\xe9" "%'"), "1");
}

// Runs the test once per database kind; the PostgreSQL run is skipped in SetUp when no server was
// started.
INSTANTIATE_TEST_SUITE_P(Db, OdbcRoundTrip, KorvelDatabases(), KorvelDatabaseName);

}  // namespace
