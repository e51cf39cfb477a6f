// Evaluation of a compiled expression: literals, attribute references and the operators.  Each node
// evaluation owns the values of its operands, so converting an operand never changes a value that
// another test still needs.
#include <cmath>
#include <cstring>
#include <string>

#include "asciitext.h"
#include "dbrecord.h"
#include "errstatus.h"
#include "exprlimits.h"
#include "expression.h"
#include "heapstr.h"

namespace {

// Process-wide nesting of node evaluations: calculated attributes evaluate their own expressions while
// another evaluation runs, so the bound spans expressions.
int EvaluationDepth = 0;

class EvaluationGuard {
public:
    EvaluationGuard() { ++EvaluationDepth; }
    ~EvaluationGuard() { --EvaluationDepth; }
    bool TooDeep() const { return EvaluationDepth > kExprMaxEvalDepth; }
};

// With one integer and one text: whether the text counts as a real, being written with a point or too
// wide for 32 bits.  Read as an integer it would lose its fraction or its magnitude.
bool TextBesideIntegerIsReal(const TExprValue& a, const TExprValue& b) {
    TExprValue text = a.GetType() == TExprValue::Text ? a : b;
    return TExprValue::TextLooksReal(text.AsText());
}

// The comparison rule: as reals when either value is a real (or a text that counts as one beside an
// integer), else as integers when either is an integer, else as texts by character codes.  Works on
// copies: the operands keep their types.  A comparison with an undefined real (NaN) is false for every
// operator except "<>".
bool CompareValues(TExprValue a, TExprValue b, int op) {
    int order;
    bool oneInteger = (a.GetType() == TExprValue::Integer) != (b.GetType() == TExprValue::Integer);
    if (a.GetType() == TExprValue::Real || b.GetType() == TExprValue::Real ||
        (oneInteger && TextBesideIntegerIsReal(a, b))) {
        double x = a.AsReal(), y = b.AsReal();
        if (std::isnan(x) || std::isnan(y))
            return op == ExprOpNotEqual;
        order = x < y ? -1 : x > y ? 1 : 0;
    } else if (a.GetType() == TExprValue::Integer || b.GetType() == TExprValue::Integer) {
        int32_t x = a.AsInteger(), y = b.AsInteger();
        order = x < y ? -1 : x > y ? 1 : 0;
    } else {
        order = strcmp(a.AsText(), b.AsText());
    }
    switch (op) {
    case ExprOpEqual:
        return order == 0;
    case ExprOpNotEqual:
        return order != 0;
    case ExprOpGreater:
        return order > 0;
    case ExprOpGreaterEqual:
        return order >= 0;
    case ExprOpLessEqual:
        return order <= 0;
    default:
        return order < 0;
    }
}

// Arithmetic is done in integers only when no operand has a fraction: a real makes it real, two texts
// make it real, and so does a text beside an integer that counts as a real.  An integer result that does
// not fit in 32 bits becomes a real.
bool IntegerArithmetic(const TExprValue& a, const TExprValue& b) {
    if (a.GetType() == TExprValue::Real || b.GetType() == TExprValue::Real)
        return false;
    if (a.GetType() == TExprValue::Integer && b.GetType() == TExprValue::Integer)
        return true;
    if (a.GetType() == TExprValue::Text && b.GetType() == TExprValue::Text)
        return false;
    return !TextBesideIntegerIsReal(a, b);
}

} // namespace

int TExpression::Evaluate(TDBRecord* record, char* output, int sqlType, int precision, int scale) {
    ExpressionErrorStatus.Clear();
    output[0] = '\0';
    if (root_ == nullptr)
        return 0;
    TExprValue value;
    if (!EvaluateNode(record, root_, value))
        return 0;
    const char* text = value.FormatForSqlType(sqlType, precision, scale);
    size_t length = strnlen(text, kExprTextLimit);
    memcpy(output, text, length);
    output[length] = '\0';
    return 1;
}

int TExpression::EvaluateNode(TDBRecord* record, TExprNode* node, TExprValue& value) {
    if (node == nullptr || node->op < 0 || node->op >= ExprOperatorCount)
        return 0;
    EvaluationGuard guard;
    if (guard.TooDeep()) {
        SetExpressionError(203, "evaluation nested too deeply");
        return 0;
    }
    switch (node->op) {
    case ExprOpAtom:
        switch (node->kind) {
        case ExprKindText:
            value.SetText(node->value.text);
            return 1;
        case ExprKindInteger:
            value.SetInteger(node->value.integer);
            return 1;
        case ExprKindReal:
            value.SetReal(node->value.real);
            return 1;
        case ExprKindAttribute:
            if (record == nullptr)
                return 0;
            value.SetText(record->GetCalculatedValue(node->value.integer));
            return 1;
        default:
            return 0;
        }
    case ExprOpNull:
        value.Reset();
        return 1;
    case ExprOpNavigate:
        return ModelFunction(record, node, value);
    default:
        if (node->op >= ExprFirstFunction)
            return EvaluateFunction(record, node, value);
        return EvaluateOperator(record, node, value);
    }
}

int TExpression::EvaluateOperator(TDBRecord* record, TExprNode* node, TExprValue& value) {
    const int op = node->op;
    TExprValue a, b;
    switch (op) {
    case ExprOpOr:
    case ExprOpAnd: {
        if (!EvaluateNode(record, node->value.child, a))
            return 0;
        bool first = a.AsInteger() != 0;
        if (first == (op == ExprOpOr)) {
            value.SetInteger(first ? 1 : 0);
            return 1;
        }
        if (!EvaluateNode(record, node->right.child, b))
            return 0;
        value.SetInteger(b.AsInteger() != 0 ? 1 : 0);
        return 1;
    }
    case ExprOpNot:
        if (!EvaluateNode(record, node->value.child, a))
            return 0;
        value.SetInteger(a.AsInteger() == 0 ? 1 : 0);
        return 1;
    case ExprOpIsNull:
    case ExprOpIsNotNull: {
        if (!EvaluateNode(record, node->value.child, a))
            return 0;
        bool isNull = a.GetType() == TExprValue::Text && a.AsText()[0] == '\0';
        value.SetInteger(isNull == (op == ExprOpIsNull) ? 1 : 0);
        return 1;
    }
    case ExprOpIn:
    case ExprOpNotIn: {
        if (!EvaluateNode(record, node->value.child, a))
            return 0;
        bool found = false;
        for (TExprNode* item = node->right.child; item != nullptr && !found; item = item->next) {
            if (!EvaluateNode(record, item, b))
                return 0;
            found = CompareValues(a, b, ExprOpEqual);
        }
        value.SetInteger(found == (op == ExprOpIn) ? 1 : 0);
        return 1;
    }
    case ExprOpBetween:
    case ExprOpNotBetween: {
        TExprNode* bounds = node->right.child;
        TExprValue high;
        if (bounds == nullptr || !EvaluateNode(record, node->value.child, a) ||
            !EvaluateNode(record, bounds->value.child, b) || !EvaluateNode(record, bounds->right.child, high))
            return 0;
        bool inside;
        if (op == ExprOpBetween)
            inside = CompareValues(a, b, ExprOpGreaterEqual) && CompareValues(a, high, ExprOpLessEqual);
        else
            inside = !(CompareValues(a, b, ExprOpLess) || CompareValues(a, high, ExprOpGreater));
        value.SetInteger(inside == (op == ExprOpBetween) ? 1 : 0);
        return 1;
    }
    case ExprOpPlus:
    case ExprOpMinus:
        if (!EvaluateNode(record, node->value.child, a))
            return 0;
        if (a.GetType() == TExprValue::Integer)
            value.SetWholeNumber(op == ExprOpPlus ? a.AsInteger() : -static_cast<int64_t>(a.AsInteger()));
        else
            value.SetReal(op == ExprOpPlus ? a.AsReal() : -a.AsReal());
        return 1;
    default:
        break;
    }

    // The remaining operators are infix and evaluate both operands, left before right.
    if (!EvaluateNode(record, node->value.child, a) || !EvaluateNode(record, node->right.child, b))
        return 0;
    switch (op) {
    case ExprOpEqual:
    case ExprOpNotEqual:
    case ExprOpGreater:
    case ExprOpGreaterEqual:
    case ExprOpLessEqual:
    case ExprOpLess:
        value.SetInteger(CompareValues(a, b, op) ? 1 : 0);
        return 1;
    case ExprOpLike:
    case ExprOpNotLike: {
        bool match = SqlLikeMatch(a.AsText(), b.AsText()) == 0;
        value.SetInteger(match == (op == ExprOpLike) ? 1 : 0);
        return 1;
    }
    case ExprOpConcat: {
        std::string joined = a.AsText();
        joined += b.AsText();
        if (joined.size() > static_cast<size_t>(kExprTextLimit))
            joined.resize(kExprTextLimit);
        value.SetText(joined.c_str());
        return 1;
    }
    case ExprOpAdd:
    case ExprOpSubtract:
    case ExprOpMultiply:
        if (IntegerArithmetic(a, b)) {
            int64_t x = a.AsInteger(), y = b.AsInteger();
            int64_t result = op == ExprOpAdd ? x + y : op == ExprOpSubtract ? x - y : x * y;
            value.SetWholeNumber(result);
        } else {
            double x = a.AsReal(), y = b.AsReal();
            value.SetReal(op == ExprOpAdd ? x + y : op == ExprOpSubtract ? x - y : x * y);
        }
        return 1;
    case ExprOpDivide:
        if (IntegerArithmetic(a, b)) {
            int32_t divisor = b.AsInteger();
            if (divisor == 0) {
                SetExpressionError(214, "");
                return 0;
            }
            value.SetReal(static_cast<double>(a.AsInteger()) / divisor);
        } else {
            double divisor = b.AsReal();
            if (divisor == 0.0) {
                SetExpressionError(214, "");
                return 0;
            }
            value.SetReal(a.AsReal() / divisor);
        }
        return 1;
    case ExprOpIntDivide: {
        int64_t x = a.AsInteger(), y = b.AsInteger();
        if (y == 0) {
            SetExpressionError(214, "");
            return 0;
        }
        value.SetWholeNumber(x / y);
        return 1;
    }
    case ExprOpModulo: {
        int32_t x = a.AsInteger(), y = b.AsInteger();
        if (y <= 0) {
            SetExpressionError(215, "MOD");
            return 0;
        }
        value.SetInteger(x % y);
        return 1;
    }
    default:
        return 0;
    }
}
