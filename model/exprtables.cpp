/*
 * Holds the fixed data behind expression operators, functions and error messages, plus the one
 * function through which errors are recorded. An operator row pairs a spelling with its least and
 * greatest argument count: LOCATE takes 2 or 3, CONCAT 2 or more, PI none. Spelling alone does not
 * identify a row, since + stands at 20 and 26, - at 21 and 27, and MOD at 25 and 60, so position
 * matters and a new row must not shift the others unless the operator codes move with it. Name
 * resolution reports its failures through the error table by number.
 */
#include "expression.h"

#include "errstatus.h"

// Operators first (both limits -1), then the functions with their argument limits (-1: no limit).  A
// call is looked up from the first function row on, so the call MOD( is the function, not the operator.
const TExprOperatorRow ExprOperatorTable[ExprOperatorCount] = {
    {"atom", -1, -1},          // 0
    {"NULL", -1, -1},          // 1
    {"OR", -1, -1},            // 2
    {"AND", -1, -1},           // 3
    {"NOT", -1, -1},           // 4
    {"=", -1, -1},             // 5
    {"<>", -1, -1},            // 6
    {">", -1, -1},             // 7
    {">=", -1, -1},            // 8
    {"<=", -1, -1},            // 9
    {"<", -1, -1},             // 10
    {"LIKE", -1, -1},          // 11
    {"NOT LIKE", -1, -1},      // 12
    {"IS NULL", -1, -1},       // 13
    {"IS NOT NULL", -1, -1},   // 14
    {"IN", -1, -1},            // 15
    {"NOT IN", -1, -1},        // 16
    {"BETWEEN", -1, -1},       // 17
    {"NOT BETWEEN", -1, -1},   // 18
    {"||", -1, -1},            // 19
    {"+", -1, -1},             // 20
    {"-", -1, -1},             // 21
    {"*", -1, -1},             // 22
    {"/", -1, -1},             // 23
    {"\\", -1, -1},            // 24
    {"MOD", -1, -1},           // 25
    {"+", -1, -1},             // 26
    {"-", -1, -1},             // 27
    {":", -1, -1},             // 28
    {"AVG", 1, 1},             // 29
    {"COUNT", 1, 1},           // 30
    {"MAX", 1, 1},             // 31
    {"MIN", 1, 1},             // 32
    {"SUM", 1, 1},             // 33
    {"ASCII", 1, 1},           // 34
    {"CHAR", 1, 1},            // 35
    {"CONCAT", 2, -1},         // 36
    {"INSERT", 4, 4},          // 37
    {"LEFT", 2, 2},            // 38
    {"LTRIM", 1, 1},           // 39
    {"LENGTH", 1, 1},          // 40
    {"LOCATE", 2, 3},          // 41
    {"LCASE", 1, 1},           // 42
    {"REPEAT", 2, 2},          // 43
    {"REPLACE", 3, 3},         // 44
    {"RIGHT", 2, 2},           // 45
    {"RTRIM", 1, 1},           // 46
    {"SUBSTRING", 3, 3},       // 47
    {"UCASE", 1, 1},           // 48
    {"ABS", 1, 1},             // 49
    {"ACOS", 1, 1},            // 50
    {"ASIN", 1, 1},            // 51
    {"ATAN", 1, 1},            // 52
    {"ATAN2", 2, 2},           // 53
    {"CEILING", 1, 1},         // 54
    {"COS", 1, 1},             // 55
    {"COT", 1, 1},             // 56
    {"EXP", 1, 1},             // 57
    {"FLOOR", 1, 1},           // 58
    {"LOG", 1, 1},             // 59
    {"MOD", 2, 2},             // 60
    {"PI", 0, 0},              // 61
    {"RAND", 0, 1},            // 62
    {"SIGN", 1, 1},            // 63
    {"SIN", 1, 1},             // 64
    {"SQRT", 1, 1},            // 65
    {"TAN", 1, 1},             // 66
    {"NOW", 0, 0},             // 67
    {"CURDATE", 0, 0},         // 68
    {"DAYOFMONTH", 1, 1},      // 69
    {"DAYOFWEEK", 1, 1},       // 70
    {"DAYOFYEAR", 1, 1},       // 71
    {"MONTH", 1, 1},           // 72
    {"QUARTER", 1, 1},         // 73
    {"WEEK", 1, 1},            // 74
    {"YEAR", 1, 1},            // 75
    {"CURTIME", 0, 0},         // 76
    {"HOUR", 1, 1},            // 77
    {"MINUTE", 1, 1},          // 78
    {"SECOND", 1, 1},          // 79
    {"USER", 0, 0},            // 80
    {"DATABASE", 0, 0},        // 81
    {"IFNULL", 2, 2},          // 82
    {"IF", 3, 3},              // 83
    {"CONVERT", 2, 2},         // 84
    {"VAL", 1, 1},             // 85
    {"STR", 1, 1},             // 86
    {"INT", 1, 1},             // 87
    {"REAL", 1, 1},            // 88
    {"COMPAREDATES", 2, 2},    // 89
    {"NEXTSEQUENCE", 0, 2},    // 90
    {"DISPLAYERROR", 1, 1},    // 91
    {"GETLOGINNAME", 0, 0},    // 92
    {"GETLOGINID", 0, 0},      // 93
    {"SENDMAIL", 4, 4},        // 94
    {"GETCHILDFIELD", 1, 3},   // 95
    {"GETPARTIALSUM", 1, 2},   // 96
    {"FORMATSTRING", 1, 4},    // 97
    {"POW", 2, 2},             // 98
    {"GETCURRENTFIELD", 1, 3}, // 99
    {"ADDTODATE", 4, 4},       // 100
    {"GETCURRENTCOUNT", 1, 1}, // 101
    {"GETCURRENTSUM", 1, 2},   // 102
    {"GETPARTIALCOUNT", 1, 2}, // 103
    {"EXECUTE", 1, 6},         // 104
    {"QUERY", 1, 1},           // 105
    {"MESSAGEBEEP", 1, 1},     // 106
    {"SETBKCOLOUR", 2, 2},     // 107
};

// Each code is paired with the fixed part of its message. Texts that end in a colon and a space
// expect a detail after them, such as the attribute name for 208; others, such as 212, stand
// alone. The code 0 row closes the list and must stay last, because no row count is passed along
// with the table. Name resolution uses 208 to 213 as literal numbers, so renumbering a row means
// changing those calls too.
const TErrorTableEntry ExpressionErrorTable[] = {
    {200, "Invalid symbol encountered: "},
    {201, "Misplaced symbol encountered: "},
    {202, "Extra symbols encountered starting with: "},
    {203, "Unfinished expression"},
    {204, "BETWEEN operator without AND"},
    {205, "Field name expected after : operator"},
    {206, "Undefined function: "},
    {207, "Incorrect number of parameters for function: "},
    {208, "Undefined attribute: "},
    {209, "Undefined relationship: "},
    {210, "Relationship is not to-many: "},
    {211, "Relationship is not to-one: "},
    {212, "Incorrect relationship expression"},
    {213, "Undefined entity: "},
    {214, "Divide by zero"},
    {215, "Illegal function call for: "},
    {216, "Unknown SQL data type: "},
    {217, "SQL execution problem"},
    {218, "Invalid Data Type"},
    {0, nullptr},
};

// Records the error in the shared ExpressionErrorStatus and does nothing to stop the caller, which
// must return its own failure value; the resolver returns 0 right after each call. Callers with
// nothing to name pass an empty string. The detail may point at text inside a tree node, and
// Compile frees that tree once resolution fails, so the pointer is good only for the length of
// this call.
void korvel::SetExpressionError(int code, const char* detail) {
    ExpressionErrorStatus.SetFromTable(code, ExpressionErrorTable, detail);
}
