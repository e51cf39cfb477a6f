// The function calls of the expression language: dispatch, the number functions, and the conversion and
// choice functions.  Text functions are in exprtext.cpp, date functions in exprdate.cpp.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "asciitext.h"
#include "errstatus.h"
#include "expression.h"

namespace {

// Converts a text in place to the number it is written as, the rule shared by VAL and by CONVERT
// to DECIMAL or NUMERIC. "12" becomes the integer 12 and "12.5" the real 12.5; a value that is
// already a number keeps its type.
void MakeVal(TExprValue& value) {
    if (value.GetType() != TExprValue::Text)
        return;
    if (TExprValue::TextLooksReal(value.AsText()))
        value.ToReal();
    else
        value.ToInteger();
}

} // namespace

// Fills the slots in argument order and stops at the first failure. Fewer arguments than slots
// still count as success: the unused slots stay as the caller built them, so a function with
// optional arguments must look at the node's argument count. Arguments beyond `count` are not
// evaluated at all.
int TExpression::EvaluateArguments(TDBRecord* record, TExprNode* node, TExprValue* values, int count) {
    int i = 0;
    for (TExprNode* argument = node->right.child; argument != nullptr && i < count; argument = argument->next)
        if (!EvaluateNode(record, argument, values[i++]))
            return 0;
    return 1;
}

// The range tests rely on the order of the rows in the function enum, so a row added or moved
// inside a range changes its handler. FORMATSTRING, POW, COMPAREDATES and ADDTODATE lie outside
// their groups' ranges and are named singly. Whatever matches no test, such as the aggregates,
// USER and DATABASE, goes on to ModelFunction.
int TExpression::EvaluateFunction(TDBRecord* record, TExprNode* node, TExprValue& value) {
    const int row = node->op;
    if ((row >= ExprFnAscii && row <= ExprFnUcase) || row == ExprFnFormatString)
        return TextFunction(record, node, value);
    if ((row >= ExprFnAbs && row <= ExprFnTan) || row == ExprFnPow)
        return NumberFunction(record, node, value);
    if ((row >= ExprFnNow && row <= ExprFnSecond) || row == ExprFnCompareDates || row == ExprFnAddToDate)
        return DateFunction(record, node, value);
    if (row >= ExprFnIfNull && row <= ExprFnReal)
        return ChoiceFunction(record, node, value);
    return ModelFunction(record, node, value);
}

// Navigation and the functions that read other rows (exprnavigate.cpp), and those that act outside the
// expression (expreffects.cpp).
int TExpression::ModelFunction(TDBRecord* record, TExprNode* node, TExprValue& value) {
    switch (node->op) {
    case ExprOpNavigate:
        return Navigate(record, node, value);
    case ExprFnAvg:
    case ExprFnCount:
    case ExprFnMax:
    case ExprFnMin:
    case ExprFnSum:
        return Aggregate(record, node, value, "");
    case ExprFnGetPartialSum:
    case ExprFnGetPartialCount:
        return PartialAggregate(record, node, value);
    case ExprFnGetChildField:
        return GetChildField(record, node, value);
    case ExprFnGetCurrentField:
        return GetCurrentField(record, node, value);
    case ExprFnGetCurrentCount:
        return GetCurrentCount(record, node, value);
    case ExprFnGetCurrentSum:
        return GetCurrentSum(record, node, value);
    default:
        // EffectFunction ends the chain: it records error 215 for a row that it does not know
        // either.
        return EffectFunction(record, node, value);
    }
}

int TExpression::NumberFunction(TDBRecord* record, TExprNode* node, TExprValue& value) {
    const int row = node->op;
    TExprValue args[2];
    // Both slots are tried for every row, so a function of one number simply leaves the second
    // untouched.
    if (!EvaluateArguments(record, node, args, 2))
        return 0;
    TExprValue& x = args[0];
    switch (row) {
    // The absolute value is taken in 64 bits because that of -2147483648 does not fit in 32;
    // SetWholeNumber then stores 2147483648 as a real.
    case ExprFnAbs:
        if (x.GetType() == TExprValue::Real)
            value.SetReal(std::fabs(x.AsReal()));
        else
            value.SetWholeNumber(std::llabs(static_cast<long long>(x.AsInteger())));
        return 1;
    case ExprFnAcos:
        value.SetReal(std::acos(x.AsReal()));
        return 1;
    case ExprFnAsin:
        value.SetReal(std::asin(x.AsReal()));
        return 1;
    case ExprFnAtan:
        value.SetReal(std::atan(x.AsReal()));
        return 1;
    case ExprFnAtan2: {
        double first = x.AsReal();
        // The first argument is the x coordinate and the second the y, the reverse of the
        // parameter order of std::atan2. ATAN2(0, 1) therefore calls atan2(1, 0) and gives about
        // 1.5708.
        value.SetReal(std::atan2(args[1].AsReal(), first));
        return 1;
    }
    case ExprFnCeiling:
    case ExprFnFloor:
        if (x.GetType() == TExprValue::Integer)
            value.SetInteger(x.AsInteger());
        else
            value.SetInteger(
                RealToInteger(row == ExprFnCeiling ? std::ceil(x.AsReal()) : std::floor(x.AsReal())));
        return 1;
    case ExprFnCos:
        value.SetReal(std::cos(x.AsReal()));
        return 1;
    case ExprFnCot: {
        double angle = x.AsReal();
        double sine = std::sin(angle);
        // The cotangent divides by the sine, so COT(0) reports the same error 214 as a division by
        // zero.
        if (sine == 0.0) {
            SetExpressionError(214, "");
            return 0;
        }
        value.SetReal(std::cos(angle) / sine);
        return 1;
    }
    case ExprFnExp:
        value.SetReal(std::exp(x.AsReal()));
        return 1;
    case ExprFnLog: {
        double number = x.AsReal();
        if (number < 0.0) {
            SetExpressionError(215, "LOG");
            return 0;
        }
        value.SetReal(std::log(number));
        return 1;
    }
    case ExprFnMod: {
        int32_t a = x.AsInteger(), b = args[1].AsInteger();
        // Same rule as the modulo operator in EvaluateOperator: the divisor must be positive,
        // which rules out both division by zero and the overflow of -2147483648 % -1. The result
        // takes the sign of the dividend: MOD(-7, 3) is -1.
        if (b <= 0) {
            SetExpressionError(215, "MOD");
            return 0;
        }
        value.SetInteger(a % b);
        return 1;
    }
    case ExprFnPi:
        value.SetReal(3.141592653589793);
        return 1;
    case ExprFnRand:
        // A seed restarts the generator of the whole process, so later calls without an argument
        // continue from it. The result lies between 0 and 1, both ends included.
        if (node->value.integer >= 1)
            srand(static_cast<unsigned>(x.AsInteger()));
        value.SetReal((rand() % 32768) / 32767.0);
        return 1;
    case ExprFnSign:
        if (x.GetType() == TExprValue::Integer) {
            int32_t n = x.AsInteger();
            value.SetInteger(n < 0 ? -1 : n > 0 ? 1 : 0);
        } else {
            // A text is read as a real here, so "-0.5" gives -1 instead of losing its fraction
            // first.
            double r = x.AsReal();
            value.SetInteger(r < 0.0 ? -1 : r > 0.0 ? 1 : 0);
        }
        return 1;
    case ExprFnSin:
        value.SetReal(std::sin(x.AsReal()));
        return 1;
    case ExprFnSqrt:
        value.SetReal(std::sqrt(x.AsReal()));
        return 1;
    case ExprFnTan:
        value.SetReal(std::tan(x.AsReal()));
        return 1;
    case ExprFnPow: {
        double base = x.AsReal();
        value.SetReal(std::pow(base, args[1].AsReal()));
        return 1;
    }
    default:
        return 0;
    }
}

// Evaluates arguments only as they are needed, which is why it does not use EvaluateArguments. The
// links between arguments are followed untested, so the node must carry those its function
// requires.
int TExpression::ChoiceFunction(TDBRecord* record, TExprNode* node, TExprValue& value) {
    const int row = node->op;
    TExprNode* first = node->right.child;
    switch (row) {
    case ExprFnIfNull: {
        TExprValue a;
        if (!EvaluateNode(record, first, a))
            return 0;
        // Null means the empty text, so a zero is kept. The second argument runs only when the
        // first is empty.
        if (a.AsText()[0] != '\0') {
            value.Assign(a);
            return 1;
        }
        return EvaluateNode(record, first->next, value);
    }
    case ExprFnIf: {
        TExprValue condition;
        if (!EvaluateNode(record, first, condition))
            return 0;
        // Only the chosen branch is evaluated: IF(b = 0, 0, a / b) never divides by zero, and a
        // NEXTSEQUENCE in the other branch uses up no number.
        TExprNode* chosen = condition.AsInteger() != 0 ? first->next : first->next->next;
        return EvaluateNode(record, chosen, value);
    }
    case ExprFnConvert: {
        TExprNode* type = first->next;
        // The type is read from the node itself and not evaluated, so it may stand as a bare name
        // or as a quoted text.
        const char* written =
            type->kind == ExprKindName || type->kind == ExprKindText ? type->value.text : "";
        const char* name = written;
        // One prefix is skipped for the comparison: "SQL_INTEGER" is matched as "INTEGER".
        // `written` keeps the full name for the error message.
        if (StartsWithNoCase(name, "SQL_"))
            name += 4;
        else if (StartsWithNoCase(name, "MSQL_"))
            name += 5;
        static const char* const texts[] = {"VARCHAR", "CHAR", "DATE", "TIME", "TIMESTAMP"};
        static const char* const integers[] = {"INTEGER", "SMALLINT", "TINYINT", "BIT"};
        static const char* const reals[] = {"REAL", "FLOAT", "DOUBLE"};
        static const char* const decimals[] = {"DECIMAL", "NUMERIC"};
        int kind = -1;
        for (const char* text : texts)
            if (SameNoCase(name, text))
                kind = 0;
        for (const char* text : integers)
            if (SameNoCase(name, text))
                kind = 1;
        for (const char* text : reals)
            if (SameNoCase(name, text))
                kind = 2;
        for (const char* text : decimals)
            if (SameNoCase(name, text))
                kind = 3;
        // The type is checked before the value is evaluated, so an unknown type fails without
        // setting off any effect of the first argument.
        if (kind < 0) {
            SetExpressionError(216, written);
            return 0;
        }
        if (!EvaluateNode(record, first, value))
            return 0;
        if (kind == 0)
            value.ToText();
        else if (kind == 1)
            value.ToInteger();
        else if (kind == 2)
            value.ToReal();
        else
            MakeVal(value);
        return 1;
    }
    default:
        break;
    }
    // VAL, STR, INT and REAL evaluate their argument straight into the result and then convert it
    // there.
    if (!EvaluateNode(record, first, value))
        return 0;
    switch (row) {
    case ExprFnVal:
        MakeVal(value);
        break;
    case ExprFnStr:
        value.ToText();
        break;
    case ExprFnInt:
        value.ToInteger();
        break;
    default: // REAL
        value.ToReal();
        break;
    }
    return 1;
}
