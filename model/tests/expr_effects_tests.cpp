// The functions with effects that reach the database or the login: USER, DATABASE, GETLOGINID,
// GETLOGINNAME, NEXTSEQUENCE in both forms and QUERY, on SQLite and PostgreSQL; and the command lines
// that EXECUTE builds.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "modelglobals.h"
#include "errstatus.h"
#include "expr_db_support.h"
#include "extcommand.h"
#include "heapstr.h"

namespace {

class ExprEffects : public OrdersDbTest {};

TEST_P(ExprEffects, LoginAndDatabaseValues) {
    auto order = Order("1");
    AssignString(&CurrentUser.User_Id, "jdoe");
    AssignString(&CurrentUser.Staff_Name, "Jane Doe");
    EXPECT_STREQ(EvaluateOn(order.get(), "ORDERS", "USER()").value.AsText(), "clerk");
    EXPECT_STREQ(EvaluateOn(order.get(), "ORDERS", "DATABASE()").value.AsText(), "ordersdb");
    EXPECT_STREQ(EvaluateOn(order.get(), "ORDERS", "GETLOGINID()").value.AsText(), "jdoe");
    EXPECT_STREQ(EvaluateOn(order.get(), "ORDERS", "GETLOGINNAME() || '/' || GETLOGINID()").value.AsText(),
                 "Jane Doe/jdoe");
    AssignString(&CurrentUser.User_Id, "");
    AssignString(&CurrentUser.Staff_Name, "");
    EXPECT_STREQ(EvaluateOn(order.get(), "ORDERS", "GETLOGINNAME()").value.AsText(), "");
}

TEST_P(ExprEffects, NextSequenceFromSeqnumAndFromTheParentsCounter) {
    auto order = Order("1");
    // No argument: the sequence of the record's entity; one argument: the named sequence.
    EXPECT_EQ(EvaluateOn(order.get(), "ORDERS", "NEXTSEQUENCE()").value.AsInteger(), 1);
    EXPECT_EQ(EvaluateOn(order.get(), "ORDERS", "NEXTSEQUENCE()").value.AsInteger(), 2);
    EXPECT_EQ(EvaluateOn(order.get(), "ORDERS", "NEXTSEQUENCE('INV' || 'OICES')").value.AsInteger(), 1);
    EXPECT_EQ(EvaluateOn(order.get(), "ORDERS", "NEXTSEQUENCE('INVOICES')").value.AsInteger(), 2);
    EXPECT_EQ(EvaluateOn(order.get(), "ORDERS", "NEXTSEQUENCE()").value.AsInteger(), 3);

    // Two arguments: the counter of the parent that the line reaches through its relationship.
    auto line = Line("2", "1");
    TEvalOutcome first = EvaluateOn(line.get(), "ORDERLINE", "NEXTSEQUENCE('ORDER', 'LINECOUNTER')");
    EXPECT_EQ(first.value.GetType(), TExprValue::Integer);
    EXPECT_EQ(first.value.AsInteger(), 6);
    EXPECT_EQ(EvaluateOn(line.get(), "ORDERLINE", "NEXTSEQUENCE('ORDER', 'LINECOUNTER')").value.AsInteger(),
              7);
    // A relationship the line does not have: -1, without an error.
    TEvalOutcome wrong = EvaluateOn(line.get(), "ORDERLINE", "NEXTSEQUENCE('NOSUCH', 'LINECOUNTER')");
    EXPECT_EQ(wrong.ok, 1);
    EXPECT_EQ(wrong.value.AsInteger(), -1);
}

TEST_P(ExprEffects, QueryReturnsTheFirstColumnOrReportsTheDatabasesMessage) {
    auto order = Order("1");
    const struct {
        const char* text;
        const char* expected;
    } answers[] = {
        {"QUERY('SELECT MAX(ORDERNO) FROM ORDERS')", "3"},
        {"QUERY('SELECT CUSTNAME FROM CUSTOMER WHERE CUSTNO = ''' || CUSTNO || '''')", "Mill Farm"},
        {"QUERY('SELECT 1 WHERE 1 = 0')", ""},
        {"QUERY('UPDATE ORDERS SET STATUS = ''HELD'' WHERE ORDERNO = 3')", ""},
        {"QUERY('SELECT STATUS FROM ORDERS WHERE ORDERNO = 3')", "HELD"},
        // A change that meets no row is no failure.
        {"QUERY('DELETE FROM ORDERS WHERE ORDERNO = 99')", ""},
    };
    for (const auto& c : answers) {
        TEvalOutcome outcome = EvaluateOn(order.get(), "ORDERS", c.text);
        EXPECT_EQ(outcome.ok, 1) << c.text << ": " << outcome.message;
        EXPECT_EQ(outcome.code, 0) << c.text;
        EXPECT_STREQ(outcome.value.AsText(), c.expected) << c.text;
    }
    // A text the database refuses is a failure with its message, not an empty answer.
    TEvalOutcome refused = EvaluateOn(order.get(), "ORDERS", "QUERY('SELECT NOSUCH FROM ORDERS')");
    EXPECT_EQ(refused.ok, 0);
    EXPECT_EQ(refused.code, 217);
    std::string message = refused.message;
    for (char& c : message)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(message.find("NOSUCH"), std::string::npos) << refused.message;
    // The argument's own failure is the call's.
    TEvalOutcome divided = EvaluateOn(order.get(), "ORDERS", "QUERY(1 / 0)");
    EXPECT_EQ(divided.ok, 0);
    EXPECT_EQ(divided.code, 214);
}

INSTANTIATE_TEST_SUITE_P(Db, ExprEffects, KorvelDatabases(), KorvelDatabaseName);

// The command line: the program's own name first, its own words as written, then each argument quoted
// so that it reads back as exactly one argument; the first empty argument ends the list.
TEST(ExternalCommand, CommandLinesNameTheProgramAndQuoteEachArgument) {
    const struct {
        const char* program;
        const char* args[5];
        const char* executable;
        const char* commandLine;
    } cases[] = {
        {"notepad.exe", {"a b.txt"}, "notepad.exe", "notepad.exe \"a b.txt\""},
        {"run.exe", {"x", "", "y"}, "run.exe", "run.exe \"x\""},
        {"viewer report.txt", {}, "viewer", "viewer report.txt"},
        {"prog.EXE", {}, "prog.EXE", "prog.EXE"},
        {"C:\\Program Files\\Mill\\mill.exe /q",
         {"7"},
         "C:\\Program Files\\Mill\\mill.exe",
         "\"C:\\Program Files\\Mill\\mill.exe\" /q \"7\""},
        {"\"C:\\My Tools\\tool\" -v", {"a"}, "C:\\My Tools\\tool", "\"C:\\My Tools\\tool\" -v \"a\""},
        // A value cannot end its quotes and add arguments of its own.
        {"tool", {"x\" /delete \"y"}, "tool", "tool \"x\\\" /delete \\\"y\""},
        {"tool", {"C:\\dir\\", "a\\\"b"}, "tool", "tool \"C:\\dir\\\\\" \"a\\\\\\\"b\""},
        {"tool", {"report.exe"}, "tool", "tool \"report.exe\""},
        {"tool", {"1", "2", "3", "4", "5"}, "tool", "tool \"1\" \"2\" \"3\" \"4\" \"5\""},
    };
    for (const auto& c : cases) {
        const char* args[5];
        for (int i = 0; i < 5; ++i)
            args[i] = c.args[i] != nullptr ? c.args[i] : "";
        TExternalCommand command = BuildExternalCommand(c.program, args);
        EXPECT_EQ(command.Executable, c.executable) << c.program;
        EXPECT_EQ(command.CommandLine, c.commandLine) << c.program;
    }
}

} // namespace
