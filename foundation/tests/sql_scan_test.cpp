// Reading statement texts as each system reads them: how many statements a text holds, and whether a
// condition stays inside the brackets it is put in.  The rows are the ways a field value typed into a
// condition could carry a second statement past a reader that knows only one system's quoting.
#include <gtest/gtest.h>

#include <cstring>

#include "sqlscan.h"

namespace {

struct TCountCase {
    const char* sql;
    int sqlServer, sqlite, postgres;
};

const TCountCase CountCases[] = {
    {"", 0, 0, 0},
    {"SELECT 1", 1, 1, 1},
    {"SELECT 1; -- the end\n", 1, 1, 1},
    {" ; ;SELECT 1;;", 1, 1, 1},
    {"SELECT ';' FROM t -- ; not here\n/* ; nor here */", 1, 1, 1},
    {"SELECT COUNT(*) FROM t WHERE n = 'x'; DELETE FROM ORDER_LINE; --'", 2, 2, 2},
    {"SELECT [a;b], \"c;d\" FROM t", 1, 1, 2 /* PostgreSQL has no [names] */},
    // E'...' takes \' as a quote on PostgreSQL only.
    {"SELECT E'\\''; DELETE FROM t; --'", 1, 1, 2},
    // A dollar-quoted body hides a quote from other readers.
    {"SELECT $$'$$; DELETE FROM t; --'", 1, 1, 2},
    {"SELECT $q$ ; $q$, $1 FROM t", 2, 2, 1},
    // PostgreSQL and SQL Server nest block comments, SQLite does not.
    {"SELECT 1 /* /* */ ' */; DELETE FROM t; --'", 2, 1, 2},
    // SQLite quotes names in backquotes too.
    {"SELECT `'`; DELETE FROM t; --'", 1, 2, 1},
};

TEST(SqlScan, StatementsAsEachSystemCountsThem) {
    for (const TCountCase& c : CountCases) {
        size_t n = std::strlen(c.sql);
        EXPECT_EQ(SqlStatementCount(TSqlDialect::SqlServer, c.sql, n), c.sqlServer) << c.sql;
        EXPECT_EQ(SqlStatementCount(TSqlDialect::Sqlite, c.sql, n), c.sqlite) << c.sql;
        EXPECT_EQ(SqlStatementCount(TSqlDialect::Postgres, c.sql, n), c.postgres) << c.sql;
    }
}

TEST(SqlScan, ConditionsThatStayInTheirBrackets) {
    struct Row {
        const char* condition;
        int enclosed;
    } rows[] = {
        {"", 1},
        {"STATUS = 'OPEN'", 1},
        {"QTY > 10 OR (QTY < 2 AND NOTE = ')')", 1},
        {"NOTE = 'x' OR 'a'='a'", 1}, // changes the answer, but only among the rows it is given
        {"1=1) OR (1=1", 0},
        {"QTY > 1 ORDER BY QTY)", 0},
        {"(QTY > 1", 0},
        {"NOTE = 'x'; DELETE FROM t", 0},
        {"NOTE = 'x' --", 0},
        {"NOTE = 'x /*", 0},
        {"NOTE = 'x", 0},
    };
    for (const Row& r : rows)
        for (TSqlDialect d : {TSqlDialect::SqlServer, TSqlDialect::Sqlite, TSqlDialect::Postgres})
            EXPECT_EQ(SqlFragmentEnclosed(d, r.condition, std::strlen(r.condition)), r.enclosed)
                << r.condition << " on " << SqlDialectName(d);
}

// Where a script's statement ends: at a ";" that is SQL, outside every BEGIN ... END block.
TEST(SqlScan, ScriptStatementsEndAtASemicolonOfTheirOwn) {
    struct Row {
        const char* text;
        int complete;
    } rows[] = {
        {"SELECT 1;", 1},
        {"SELECT 1;  \n", 1},
        {"UPDATE t SET a = 0\n-- only the test product;", 0},
        {"SELECT 1; -- note", 0},
        {"SELECT 'a;", 0},
        {"SELECT 'a\n;';", 1},
        {"SELECT 1 /* ; */", 0},
        {"CREATE TRIGGER t AFTER UPDATE ON p\nBEGIN\n  INSERT INTO a VALUES (1);", 0},
        {"CREATE TRIGGER t AFTER UPDATE ON p\nBEGIN\n  INSERT INTO a VALUES (1);\nEND;", 1},
        {"CREATE TRIGGER t AFTER UPDATE ON p BEGIN SELECT CASE WHEN 1 THEN 2 END;", 0},
        {"CREATE TRIGGER t AFTER UPDATE ON p BEGIN SELECT CASE WHEN 1 THEN 2 END; END;", 1},
        {"BEGIN TRANSACTION;", 1},
        {"BEGIN;", 1},
        {"END;", 1},
        {"SELECT CASE WHEN a THEN 1 ELSE 2 END FROM t;", 1},
    };
    for (const Row& r : rows)
        for (TSqlDialect d : {TSqlDialect::SqlServer, TSqlDialect::Sqlite, TSqlDialect::Postgres})
            EXPECT_EQ(SqlStatementComplete(d, r.text, std::strlen(r.text)), r.complete)
                << r.text << " on " << SqlDialectName(d);
    const char* body = "CREATE FUNCTION f() RETURNS trigger AS $$\nBEGIN\n  RETURN NEW;";
    EXPECT_EQ(SqlStatementComplete(TSqlDialect::Postgres, body, std::strlen(body)), 0);
    body = "CREATE FUNCTION f() RETURNS trigger AS $$\nBEGIN\n  RETURN NEW;\nEND;\n$$ LANGUAGE plpgsql;";
    EXPECT_EQ(SqlStatementComplete(TSqlDialect::Postgres, body, std::strlen(body)), 1);
}

} // namespace
