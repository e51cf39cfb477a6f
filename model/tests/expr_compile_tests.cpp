// Compilation: expression texts against the ORDERS entity of the test model, each either to the shape of
// the tree it compiles to or to the error code and detail it fails with.
#include <string>

#include <gtest/gtest.h>

#include "datamodel.h"
#include "errstatus.h"
#include "expr_support.h"
#include "sqltypenames.h"

namespace {

// One row of a table. The shape is written with the operator first and each node in brackets: QTY
// + PRICE * 2 is (+ QTY (* PRICE 2)). Calls read NAME(a,b), an IN list stands in square brackets
// and a real number ends in r. The detail is the text that goes into the error message and is not
// looked at when code is 0.
struct CompileCase {
    const char* text;
    const char* shape; // null: the compile fails
    int code;          // the error recorded when it fails (0: none)
    const char* detail;
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same one as
// CompileCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const CompileCase& c, std::ostream* os) {
    *os << "[" << c.text << "]";
}

class CompileTable : public ::testing::TestWithParam<CompileCase> {
protected:
    void SetUp() override { LoadExpressionModel(); }
};

TEST_P(CompileTable, ShapeOrError) {
    const CompileCase& c = GetParam();
    TCompiled result = CompileText("ORDERS", c.text);
    if (c.shape != nullptr) {
        EXPECT_EQ(1, result.ok) << result.message;
        EXPECT_EQ(c.shape, result.shape);
        // Success also means that no error code is left over from trying the text.
        EXPECT_EQ(0, result.code);
    } else {
        EXPECT_EQ(0, result.ok) << result.shape;
        EXPECT_EQ("null", result.shape);
        // The code is compared even when the row says 0: a few texts, such as QTY IN 5, fail
        // without recording an error. There is no message to build for those, so that check is
        // left out.
        EXPECT_EQ(c.code, result.code);
        if (c.code != 0) {
            EXPECT_EQ(ExprMessage(c.code, c.detail), result.message);
        }
    }
}

const CompileCase Precedence[] = {
    {"QTY + PRICE * 2", "(+ QTY (* PRICE 2))", 0, ""},
    {"QTY * PRICE + 2", "(+ (* QTY PRICE) 2)", 0, ""},
    {"QTY - PRICE - 2", "(- (- QTY PRICE) 2)", 0, ""},
    {"QTY / PRICE * 2 MOD 3 DIV 4 \\ 5", "(\\ (\\ (MOD (* (/ QTY PRICE) 2) 3) 4) 5)", 0, ""},
    {"QTY = PRICE = 2", "(= QTY (= PRICE 2))", 0, ""},
    {"QTY = 1 AND PRICE = 2", "(AND (= QTY 1) (= PRICE 2))", 0, ""},
    {"QTY = 1 OR PRICE = 2 AND NOTE = 3", "(OR (= QTY 1) (AND (= PRICE 2) (= NOTE 3)))", 0, ""},
    {"NOTE || 'x' = 'ax'", "(= (|| NOTE 'x') 'ax')", 0, ""},
    {"(QTY + PRICE) * 2", "(* (+ QTY PRICE) 2)", 0, ""},
    {"QTY * (PRICE + 2)", "(* QTY (+ PRICE 2))", 0, ""},
    {"CUSTOMER:NAME + 1", "(+ (: CUSTOMER NAME) 1)", 0, ""},
    {"QTY <> 1", "(<> QTY 1)", 0, ""},
    {"QTY != PRICE", "(<> QTY PRICE)", 0, ""},
    {"QTY ^= PRICE", "(<> QTY PRICE)", 0, ""},
    {"QTY>=1", "(>= QTY 1)", 0, ""},
    {"QTY<=1", "(<= QTY 1)", 0, ""},
    {"QTY<1", "(< QTY 1)", 0, ""},
    {"QTY>1", "(> QTY 1)", 0, ""},
    {"NOTE LIKE 'a%' AND NOTE NOT LIKE '%b'", "(AND (LIKE NOTE 'a%') (NOT LIKE NOTE '%b'))", 0, ""},
    {"QTY IS NULL OR PRICE IS NOT NULL", "(OR (IS NULL QTY) (IS NOT NULL PRICE))", 0, ""},
    {"QTY + PRICE IS NULL", "(IS NULL (+ QTY PRICE))", 0, ""},
};
// The rows are numbered from 0 in the test names, so a row put in the middle renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(Precedence, CompileTable, ::testing::ValuesIn(Precedence));

// Prefix operators bind only the leftmost operand, except of IN and IS NULL.
const CompileCase PrefixBinding[] = {
    {"- QTY * PRICE", "(* (- QTY) PRICE)", 0, ""},
    {"NOT QTY = PRICE", "(= (NOT QTY) PRICE)", 0, ""},
    {"NOT QTY AND PRICE", "(AND (NOT QTY) PRICE)", 0, ""},
    {"NOT QTY BETWEEN 1 AND 2", "(BETWEEN (NOT QTY) (AND 1 2))", 0, ""},
    {"NOT QTY IN (1, 2)", "(NOT (IN QTY [1 2]))", 0, ""},
    {"NOT QTY IS NULL", "(NOT (IS NULL QTY))", 0, ""},
    {"NOT (QTY = PRICE)", "(NOT (= QTY PRICE))", 0, ""},
    {"QTY * - PRICE + 1", "(+ (* QTY (- PRICE)) 1)", 0, ""},
    {"+ QTY", "(+ QTY)", 0, ""},
    {"- - 1", "(- (- 1))", 0, ""},
};
// NOT QTY = PRICE therefore compares (NOT QTY) with PRICE; negating the whole comparison takes
// brackets, as in NOT (QTY = PRICE).
INSTANTIATE_TEST_SUITE_P(PrefixBinding, CompileTable, ::testing::ValuesIn(PrefixBinding));

// The lower-case keywords here work like the upper-case ones, except a bare in, which ends in 201
// although not in is accepted. The first AND after BETWEEN belongs to the range and is kept as an
// AND node, the next one joins conditions. MOD is an operator or a function, depending on where it
// stands, and null compiles to an empty text.
const CompileCase Keywords[] = {
    {"qty is not null", "(IS NOT NULL QTY)", 0, ""},
    {"QTY div 2 + QTY mod 3", "(+ (\\ QTY 2) (MOD QTY 3))", 0, ""},
    {"MOD(QTY, 3)", "MOD(QTY,3)", 0, ""},
    {"QTY not in (1, 2)", "(NOT IN QTY [1 2])", 0, ""},
    {"QTY IN (1, 2)", "(IN QTY [1 2])", 0, ""},
    {"QTY IN ()", "(IN QTY [])", 0, ""},
    {"QTY in (1, 2)", nullptr, 201, "in"},
    {"QTY between 1 and 5 and PRICE = 2", "(AND (BETWEEN QTY (AND 1 5)) (= PRICE 2))", 0, ""},
    {"QTY NOT BETWEEN 1 AND 5 OR PRICE", "(OR (NOT BETWEEN QTY (AND 1 5)) PRICE)", 0, ""},
    {"QTY BETWEEN 1 OR 2", nullptr, 204, ""},
    {"QTY = null", "(= QTY '')", 0, ""},
    {"left(NOTE, 2)", "LEFT(NOTE,2)", 0, ""},
    {"PI()", "PI()", 0, ""},
    {"CONVERT(QTY, SQL_INTEGER)", "CONVERT(QTY,?SQL_INTEGER)", 0, ""},
    {"CONCAT('a', 'b', 'c', 'd')", "CONCAT('a','b','c','d')", 0, ""},
};
INSTANTIATE_TEST_SUITE_P(Keywords, CompileTable, ::testing::ValuesIn(Keywords));

// Either quote mark delimits a text, doubling it puts one inside, and a text that is never closed
// runs to the end. A whole number too large for 32 bits becomes a real: 2147483647 stays an
// integer, 99999999999 turns into 1e+11r. A lone ! or | reports the character after it, which is
// empty at the end of the text. A line feed does not count as white space.
const CompileCase Literals[] = {
    {"'it''s'", "'it's'", 0, ""},
    {"\"say \"\"hi\"\"\"", "'say \"hi\"'", 0, ""},
    {"'no end", "'no end'", 0, ""},
    {"''", "''", 0, ""},
    {"1.5", "1.5r", 0, ""},
    {"15", "15", 0, ""},
    {"1.", "1r", 0, ""},
    {"1.2.3", "1.2r", 0, ""},
    {"99999999999", "1e+11r", 0, ""},
    {"2147483647", "2147483647", 0, ""},
    {".5", nullptr, 200, "."},
    {"QTY ! PRICE", nullptr, 200, " "},
    {"QTY |", nullptr, 200, ""},
    {"QTY ; PRICE", nullptr, 200, ";"},
    {"QTY\n+ 1", nullptr, 200, "\n"},
};
INSTANTIATE_TEST_SUITE_P(Literals, CompileTable, ::testing::ValuesIn(Literals));

// 201 names a token that does not fit, 202 a comma or bracket left over after a complete
// expression, and 203 means that the text stopped too early or an operand is missing. 206 is an
// unknown function and 207 too few arguments, reported with the name in upper case.
const CompileCase SyntaxErrors[] = {
    {"", nullptr, 201, ""},
    {")", nullptr, 0, ""},
    {"QTY +", nullptr, 203, ""},
    {"QTY PRICE", nullptr, 201, "PRICE"},
    {"(QTY", nullptr, 201, ""},
    {"()", nullptr, 203, ""},
    {"QTY, PRICE", nullptr, 202, ","},
    {"QTY)", nullptr, 202, ")"},
    {"QTY IN 5", nullptr, 0, ""},
    {"QTY IN (1, )", nullptr, 201, ")"},
    {"QTY IN (1", nullptr, 203, ""},
    {"QTY IS 5", nullptr, 201, "5"},
    {"QTY IS NOT 5", nullptr, 201, "5"},
    {"QTY NOT 5", nullptr, 201, "5"},
    {"3 (QTY)", nullptr, 201, "("},
    {"left('abc')", nullptr, 207, "LEFT"},
    {"LEFT()", nullptr, 207, "LEFT"},
    {"CONCAT('a')", nullptr, 207, "CONCAT"},
    {"FOO(1)", nullptr, 206, "FOO"},
    {"LEFT('a', 1", nullptr, 203, ""},
    {"LEFT('a' 1)", nullptr, 201, "1"},
    {"LEFT('a', )", nullptr, 201, ")"},
    // A failure inside the operand of an operator is replaced by the operator's own 203.
    {"1 + FOO(1)", nullptr, 203, ""},
};
INSTANTIATE_TEST_SUITE_P(SyntaxErrors, CompileTable, ::testing::ValuesIn(SyntaxErrors));

// LINES can only be used inside an aggregate and CUSTOMER only outside one: LINES:AMOUNT alone
// gives 211, SUM(CUSTOMER:NAME) gives 210. An aggregate takes exactly one relationship and one
// attribute, or it ends in 212. An unknown name inside a call or an IN list keeps its own 208,
// unlike a failure in the operand of an operator, which turns into 203.
const CompileCase Names[] = {
    {"NOSUCH", nullptr, 208, "NOSUCH"},
    {"qty", "QTY", 0, ""},
    {"CUSTOMER:NAME", "(: CUSTOMER NAME)", 0, ""},
    {"CUSTOMER:NOSUCH", nullptr, 208, "NOSUCH"},
    {"NOSUCH:NAME", nullptr, 211, "NOSUCH"},
    {"LINES:AMOUNT", nullptr, 211, "LINES"},
    {"CUSTOMER:ORDERS:QTY", nullptr, 211, "ORDERS"},
    {"CUSTOMER:1", nullptr, 212, ""},
    {"1:QTY", nullptr, 212, ""},
    {"SUM(LINES:AMOUNT)", "SUM((: LINES AMOUNT))", 0, ""},
    {"count(lines:amount) + 1", "(+ COUNT((: LINES AMOUNT)) 1)", 0, ""},
    {"GETPARTIALSUM(LINES:AMOUNT, 'AMOUNT > ' || QTY)",
     "GETPARTIALSUM((: LINES AMOUNT),(|| 'AMOUNT > ' QTY))", 0, ""},
    {"SUM(CUSTOMER:NAME)", nullptr, 210, "CUSTOMER"},
    {"SUM(NOSUCH:NAME)", nullptr, 209, "NOSUCH"},
    {"SUM(LINES:NOSUCH)", nullptr, 208, "NOSUCH"},
    {"SUM(LINES)", nullptr, 212, ""},
    {"SUM(LINES:ORDER:ORDERNO)", nullptr, 212, ""},
    {"GETPARTIALCOUNT(LINES:AMOUNT, NOSUCH)", nullptr, 208, "NOSUCH"},
    {"UCASE(NOSUCH)", nullptr, 208, "NOSUCH"},
    {"QTY IN (1, NOSUCH)", nullptr, 208, "NOSUCH"},
};
INSTANTIATE_TEST_SUITE_P(Names, CompileTable, ::testing::ValuesIn(Names));

TEST(Compile, UnknownEntityFailsWith213) {
    LoadExpressionModel();
    // The text itself is valid, so the entity name is the only thing that can fail.
    TCompiled result = CompileText("NOSUCH_ENTITY", "1");
    EXPECT_EQ(0, result.ok);
    EXPECT_EQ(213, result.code);
    EXPECT_EQ(ExprMessage(213, "NOSUCH_ENTITY"), result.message);
}

TEST(Compile, AClearedExpressionHasNoEntityAndNoTree) {
    LoadExpressionModel();
    TExpression expression;
    // The entity is given in lower case and still found as ORDERS, so its name does not depend on
    // case.
    ASSERT_EQ(1, expression.Compile("orders", "QTY + 1"));
    EXPECT_EQ(DataModel.FindEntity("ORDERS"), expression.GetEntity());
    expression.Clear();
    EXPECT_EQ(nullptr, expression.GetEntity());
    EXPECT_EQ(nullptr, expression.GetRoot());
}

// Hostile texts end in an error status whose detail names the bound that was hit: nesting is bounded in
// the parser, the operators of one chain and the depth of the compiled tree.
TEST(Compile, DeepNestingFailsWithoutExhaustingTheStack) {
    LoadExpressionModel();
    // Far above each of the bounds of 400, 1000 and 4000, so the texts built from it must be
    // stopped by a bound and not by the end of the text.
    const int deep = 100000;
    std::string parentheses = std::string(deep, '(') + "1" + std::string(deep, ')');
    std::string prefixes;
    for (int i = 0; i < deep; ++i)
        prefixes += "- ";
    prefixes += "1";
    std::string chain = "1";
    for (int i = 0; i < deep; ++i)
        chain += " + 1";
    // Calls count towards the same 400 levels as plain brackets.
    std::string calls;
    for (int i = 0; i < deep; ++i)
        calls += "ABS(";
    calls += "1" + std::string(deep, ')');
    std::string longChain = "1"; // within the chain's bound, beyond the tree's
    for (int i = 0; i < 1500; ++i)
        longChain += " + 1";
    // Each bound on its own would let this through: 300 brackets are below 400, and four operators
    // in a chain are few. Together they make 1200 levels of operators, which is over the 1000
    // allowed for the tree.
    std::string nestedChain = "1"; // a chain in every one of 300 brackets: nesting and chains together
    for (int i = 0; i < 300; ++i)
        nestedChain = "(" + nestedChain + " + 1 + 1 + 1 + 1)";
    const struct {
        // A reference, so the table copies none of the long texts; the strings above have to
        // outlive it.
        const std::string& text;
        const char* detail;
    } cases[] = {
        {parentheses, "nested more than 400 levels deep"},
        {calls, "nested more than 400 levels deep"},
        {prefixes, "more than 4000 operators in one chain"},
        {chain, "more than 4000 operators in one chain"},
        {longChain, "more than 1000 levels of operators"},
        {nestedChain, "more than 1000 levels of operators"},
    };
    for (const auto& c : cases) {
        TCompiled result = CompileText("ORDERS", c.text.c_str());
        EXPECT_EQ(0, result.ok) << c.detail;
        // All the bounds share the code 203, so only the detail in the message tells which one was
        // hit.
        EXPECT_EQ(203, result.code) << c.detail;
        EXPECT_EQ(result.message, std::string("Unfinished expression: ") + c.detail);
    }
}

// A long flat chain is not deep nesting: OR lists, || pieces and + terms of hundreds of operators compile
// and evaluate, up to the chain's own bound.
TEST(Compile, LongFlatChainsCompileAndEvaluate) {
    LoadExpressionModel();
    std::string orList = "QTY = 0";
    std::string pieces = "'a'";
    std::string sum = "1";
    // The loop adds 998 operators to the first term. That gives 999 terms and stays just below the
    // 1000 levels of operators allowed for a tree.
    for (int i = 1; i < 999; ++i) {
        orList += " OR QTY = " + std::to_string(i);
        pieces += " || 'a'";
        sum += " + 1";
    }
    EXPECT_EQ(1, CompileText("ORDERS", orList.c_str()).ok);
    TEvaluated concatenated = EvaluateText(pieces.c_str());
    ASSERT_EQ(1, concatenated.ok) << concatenated.message;
    EXPECT_EQ(concatenated.text, std::string(999, 'a'));
    TEvaluated total = EvaluateText(sum.c_str(), nullptr, SqlTypeInteger, 0, 0);
    ASSERT_EQ(1, total.ok) << total.message;
    EXPECT_EQ(total.text, "999");
    // Mixed precedences in one long chain keep their grouping: 1 + 2 * 3 - 4 repeated.
    std::string mixed = "0";
    // Each round adds 2 * 3 - 4 = 2, so 200 rounds make 400. Grouped as 2 * (3 - 4), each would
    // add -2 instead.
    for (int i = 0; i < 200; ++i)
        mixed += " + 2 * 3 - 4";
    TEvaluated grouped = EvaluateText(mixed.c_str(), nullptr, SqlTypeInteger, 0, 0);
    ASSERT_EQ(1, grouped.ok) << grouped.message;
    EXPECT_EQ(grouped.text, "400");
}

// Random texts from the language's own symbols: every one either compiles or fails with a status; the
// ones that compile also evaluate without a record.
TEST(Compile, RandomTextsNeverCrash) {
    LoadExpressionModel();
    static const char* const pieces[] = {"(",
                                         ")",
                                         ",",
                                         "+",
                                         "-",
                                         "*",
                                         "/",
                                         "\\",
                                         ":",
                                         "=",
                                         "<>",
                                         "<",
                                         ">=",
                                         "||",
                                         "'a'",
                                         "\"b\"",
                                         "1",
                                         "2.5",
                                         "0",
                                         "QTY",
                                         "NOTE",
                                         "CUSTOMER",
                                         "LINES",
                                         "AND",
                                         "OR",
                                         "NOT",
                                         "IN",
                                         "IS",
                                         "NULL",
                                         "LIKE",
                                         "BETWEEN",
                                         "DIV",
                                         "MOD",
                                         "SUM",
                                         "LEFT",
                                         "REPLACE",
                                         "FORMATSTRING",
                                         "IF",
                                         "!",
                                         "^",
                                         "|",
                                         ".",
                                         "?",
                                         " "};
    const int pieceCount = static_cast<int>(sizeof pieces / sizeof pieces[0]);
    // The seed is fixed, so each run makes the same texts and a failure can be repeated.
    unsigned seed = 12345;
    // A linear congruential generator: the unsigned product wraps around by definition, and the
    // upper bits are returned because the lowest ones repeat after a few steps. The seed is
    // captured by reference so that it moves on with each call.
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    int compiled = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        int length = static_cast<int>(next() % 12);
        for (int i = 0; i < length; ++i) {
            if (next() % 8 == 0)
                text += static_cast<char>(1 + next() % 255); // any byte but the terminator
            else
                text += pieces[next() % pieceCount];
            // The space keeps neighbouring pieces apart, so that < followed by = stays two
            // symbols.
            text += ' ';
        }
        TExpression expression;
        if (expression.Compile("ORDERS", text.c_str())) {
            ++compiled;
            char output[8192];
            // The result is ignored, since a text that compiles may still fail without a record.
            // What counts is that the call returns and stays within the buffer.
            expression.Evaluate(nullptr, output, 12, 8192, 0);
        } else {
            // A failed compile must not leave part of a tree behind.
            EXPECT_EQ(nullptr, expression.GetRoot());
        }
    }
    // Guards the test itself: if no text compiled, evaluation would never have been tried.
    EXPECT_GT(compiled, 0);
}

} // namespace
