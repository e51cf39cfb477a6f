// Scanner and parser of the expression language.  Every parse operation returns the root of the tree it
// built, or null after a failure; on failure it has freed every node it was given or had built.  The
// operand that follows an operator is parsed with everything after it, and the operator is then pushed
// down the left spine of that tree to its place by precedence.
#include <cstring>

#include "asciitext.h"
#include "errstatus.h"
#include "exprlimits.h"
#include "expression.h"
#include "heapstr.h"

namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A keyword is a name token; text literals begin with a quote and never match.
bool IsKeyword(const std::string& token, const char* keyword) {
    return SameNoCase(token.c_str(), keyword);
}

TExprNode* NewNode(int op, int precedence, int kind) {
    TExprNode* node = new TExprNode;
    node->op = op;
    node->precedence = precedence;
    node->kind = kind;
    return node;
}

// Nodes whose value field is a child: the left spine continues through them.
bool HasLeftChild(const TExprNode* node) {
    return (node->kind == ExprKindPrefix || node->kind == ExprKindInfix || node->kind == ExprKindInList) &&
           node->value.child != nullptr;
}

int FindFunctionRow(const char* name) {
    for (int row = ExprFirstFunction; row < ExprOperatorCount; ++row)
        if (SameNoCase(ExprOperatorTable[row].name, name))
            return row;
    return -1;
}

// Whether the tree below `node` is deeper than `limit`; never descends further than the limit.
bool TreeDeeperThan(const TExprNode* node, int limit) {
    if (node == nullptr)
        return false;
    if (limit <= 0)
        return true;
    switch (node->kind) {
    case ExprKindPrefix:
        return TreeDeeperThan(node->value.child, limit - 1);
    case ExprKindInfix:
        return TreeDeeperThan(node->value.child, limit - 1) || TreeDeeperThan(node->right.child, limit - 1);
    case ExprKindInList:
        if (TreeDeeperThan(node->value.child, limit - 1))
            return true;
        [[fallthrough]];
    case ExprKindCall:
        for (const TExprNode* item = node->right.child; item != nullptr; item = item->next)
            if (TreeDeeperThan(item, limit - 1))
                return true;
        return false;
    default:
        return false;
    }
}

// Counts the nesting of ParseOperand for the life of one call.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    bool TooDeep() const { return depth_ > kExprMaxParseDepth; }

private:
    int& depth_;
};

const char* const TooDeepDetail = "nested too deeply";

} // namespace

int TExpression::ParseText(const char* text) {
    source_ = text;
    position_ = 0;
    parseDepth_ = 0;
    token_.clear();
    token_.reserve(strlen(text) + 1);
    root_ = ParseOperand();
    if (ExpressionErrorStatus.IsClear() && root_ != nullptr && !token_.empty())
        SetExpressionError(202, token_.c_str());
    if (ExpressionErrorStatus.IsClear() && root_ != nullptr && TreeDeeperThan(root_, kExprMaxTreeDepth))
        SetExpressionError(203, TooDeepDetail);
    if (!ExpressionErrorStatus.IsClear() && root_ != nullptr) {
        FreeTree(root_);
        root_ = nullptr;
    }
    std::string().swap(token_);
    source_ = nullptr;
    return root_ != nullptr ? 1 : 0;
}

void TExpression::FreeTree(TExprNode* node) {
    if (node == nullptr)
        return;
    switch (node->kind) {
    case ExprKindText:
    case ExprKindName:
        FreeString(&node->value.text);
        break;
    case ExprKindPrefix:
        FreeTree(node->value.child);
        break;
    case ExprKindInfix:
        FreeTree(node->value.child);
        FreeTree(node->right.child);
        break;
    case ExprKindInList:
        FreeTree(node->value.child);
        [[fallthrough]];
    case ExprKindCall:
        for (TExprNode* item = node->right.child; item != nullptr;) {
            TExprNode* next = item->next;
            FreeTree(item);
            item = next;
        }
        break;
    default:
        break;
    }
    delete node;
}

int TExpression::ScanToken() {
    token_.clear();
    const char* s = source_;
    while (s[position_] == ' ' || s[position_] == '\t')
        ++position_;
    char c = s[position_];
    if (c == '\0')
        return 1;
    if (strchr("()*+,-/:=\\", c) != nullptr) {
        token_ = c;
        ++position_;
        return 1;
    }
    if (c == '<' || c == '>') {
        ++position_;
        token_ = c;
        if (c == '<' && s[position_] == '>') {
            token_ = "<>";
            ++position_;
        } else if (s[position_] == '=') {
            token_ += '=';
            ++position_;
        }
        return 1;
    }
    if (c == '!' || c == '^' || c == '|') {
        ++position_;
        char follow = s[position_];
        if ((c != '|' && follow == '=') || (c == '|' && follow == '|')) {
            token_ = c == '|' ? "||" : "<>";
            ++position_;
            return 1;
        }
        char detail[2] = {follow, '\0'};
        SetExpressionError(200, detail);
        return 0;
    }
    if (IsDigit(c)) {
        while (IsDigit(s[position_]) || s[position_] == '.')
            token_ += s[position_++];
        return 1;
    }
    if (c == '\'' || c == '"') {
        // Both quote forms give the same literal: the token always begins with a single quote.
        token_ = '\'';
        ++position_;
        while (s[position_] != '\0') {
            if (s[position_] == c) {
                if (s[position_ + 1] == c) {
                    token_ += c;
                    position_ += 2;
                    continue;
                }
                ++position_;
                break;
            }
            token_ += s[position_++];
        }
        return 1;
    }
    if (IsLetter(c) || c == '_') {
        while (IsLetter(s[position_]) || IsDigit(s[position_]) || s[position_] == '_')
            token_ += s[position_++];
        return 1;
    }
    char detail[2] = {c, '\0'};
    SetExpressionError(200, detail);
    return 0;
}

TExprNode* TExpression::ParseOperand() {
    DepthGuard guard(parseDepth_);
    if (guard.TooDeep()) {
        SetExpressionError(203, TooDeepDetail);
        return nullptr;
    }
    if (!ScanToken() || token_ == ")")
        return nullptr;
    if (token_ == "(") {
        TExprNode* inside = ParseOperand();
        if (inside == nullptr) {
            SetExpressionError(203, "");
            return nullptr;
        }
        if (token_ != ")") {
            FreeTree(inside);
            SetExpressionError(201, token_.c_str());
            return nullptr;
        }
        inside->precedence = 9;
        return ParseContinuation(inside);
    }
    if (token_ == "+" || token_ == "-" || IsKeyword(token_, "NOT")) {
        int op = token_ == "+" ? ExprOpPlus : token_ == "-" ? ExprOpMinus : ExprOpNot;
        TExprNode* operand = ParseOperand();
        if (operand == nullptr) {
            SetExpressionError(203, "");
            return nullptr;
        }
        TExprNode* prefix = NewNode(op, 8, ExprKindPrefix);
        // The operand carries everything that follows: the prefix binds only its leftmost operand.
        if (operand->kind != ExprKindInfix || operand->precedence >= 9) {
            prefix->value.child = operand;
            return prefix;
        }
        TExprNode* parent = operand;
        while (parent->value.child->kind == ExprKindInfix && parent->value.child->precedence < 9)
            parent = parent->value.child;
        prefix->value.child = parent->value.child;
        parent->value.child = prefix;
        return operand;
    }
    char c = token_.empty() ? '\0' : token_[0];
    if (IsLetter(c) || IsDigit(c) || c == '_' || c == '\'')
        return ParseContinuation(MakeAtom());
    SetExpressionError(201, token_.c_str());
    return nullptr;
}

TExprNode* TExpression::MakeAtom() {
    TExprNode* leaf = NewNode(ExprOpAtom, 9, ExprKindText);
    const char* token = token_.c_str();
    if (token[0] == '\'') {
        DupString(&leaf->value.text, token + 1);
    } else if (IsDigit(token[0])) {
        if (TExprValue::TextLooksReal(token)) { // a fraction, or too wide for 32 bits
            leaf->kind = ExprKindReal;
            leaf->value.real = TextToReal(token);
        } else {
            leaf->kind = ExprKindInteger;
            leaf->value.integer = TextToInteger(token);
        }
    } else if (IsKeyword(token_, "NULL")) {
        DupString(&leaf->value.text, "");
    } else {
        leaf->kind = ExprKindName;
        DupString(&leaf->value.text, token);
    }
    return leaf;
}

TExprNode* TExpression::ParseContinuation(TExprNode* left) {
    if (!ScanToken()) {
        FreeTree(left);
        return nullptr;
    }
    const std::string& t = token_;
    if (t.empty() || t == "," || t == ")")
        return left;
    if (t == ":")
        return ParseBinary(ExprOpNavigate, 9, false, left);
    if (t == "(" && left->kind == ExprKindName) {
        int row = FindFunctionRow(left->value.text);
        if (row < 0) {
            SetExpressionError(206, left->value.text);
            FreeTree(left);
            return nullptr;
        }
        FreeTree(left);
        return ParseCall(row);
    }
    if (t == "*")
        return ParseBinary(ExprOpMultiply, 7, true, left);
    if (t == "/")
        return ParseBinary(ExprOpDivide, 7, true, left);
    if (t == "\\" || IsKeyword(t, "DIV"))
        return ParseBinary(ExprOpIntDivide, 7, true, left);
    if (IsKeyword(t, "MOD"))
        return ParseBinary(ExprOpModulo, 7, true, left);
    if (t == "+")
        return ParseBinary(ExprOpAdd, 6, true, left);
    if (t == "-")
        return ParseBinary(ExprOpSubtract, 6, true, left);
    if (t == "||")
        return ParseBinary(ExprOpConcat, 5, true, left);
    static const struct {
        const char* text;
        int op;
    } comparisons[] = {{"=", ExprOpEqual},   {"<>", ExprOpNotEqual},  {">=", ExprOpGreaterEqual},
                       {">", ExprOpGreater}, {"<=", ExprOpLessEqual}, {"<", ExprOpLess}};
    for (const auto& comparison : comparisons)
        if (t == comparison.text)
            return ParseBinary(comparison.op, 4, false, left);
    if (t == "IN") // capitals only
        return ParseInList(ExprOpIn, left);
    if (IsKeyword(t, "IS")) {
        if (!ScanToken()) {
            FreeTree(left);
            return nullptr;
        }
        if (IsKeyword(token_, "NULL"))
            return ParseIsNull(ExprOpIsNull, left);
        if (IsKeyword(token_, "NOT")) {
            if (!ScanToken()) {
                FreeTree(left);
                return nullptr;
            }
            if (IsKeyword(token_, "NULL"))
                return ParseIsNull(ExprOpIsNotNull, left);
        }
        SetExpressionError(201, token_.c_str());
        FreeTree(left);
        return nullptr;
    }
    if (IsKeyword(t, "LIKE"))
        return ParseBinary(ExprOpLike, 4, false, left);
    if (IsKeyword(t, "BETWEEN"))
        return ParseBetween(ExprOpBetween, left);
    if (IsKeyword(t, "NOT")) {
        if (!ScanToken()) {
            FreeTree(left);
            return nullptr;
        }
        if (IsKeyword(token_, "LIKE"))
            return ParseBinary(ExprOpNotLike, 4, false, left);
        if (IsKeyword(token_, "IN"))
            return ParseInList(ExprOpNotIn, left);
        if (IsKeyword(token_, "BETWEEN"))
            return ParseBetween(ExprOpNotBetween, left);
        SetExpressionError(201, token_.c_str());
        FreeTree(left);
        return nullptr;
    }
    if (IsKeyword(t, "AND"))
        return ParseBinary(ExprOpAnd, 2, true, left);
    if (IsKeyword(t, "OR"))
        return ParseBinary(ExprOpOr, 0, true, left);
    SetExpressionError(201, t.c_str());
    FreeTree(left);
    return nullptr;
}

TExprNode* TExpression::ParseBinary(int op, int precedence, bool leftAssociative, TExprNode* left) {
    TExprNode* right = ParseOperand();
    if (right == nullptr) {
        FreeTree(left);
        SetExpressionError(203, "");
        return nullptr;
    }
    TExprNode* parent = nullptr;
    TExprNode* node = right;
    while (HasLeftChild(node) &&
           (node->precedence < precedence || (leftAssociative && node->precedence == precedence))) {
        parent = node;
        node = node->value.child;
    }
    TExprNode* infix = NewNode(op, precedence, ExprKindInfix);
    infix->value.child = left;
    infix->right.child = node;
    if (parent == nullptr)
        return infix;
    parent->value.child = infix;
    return right;
}

// Parses the items of a call or an IN list after its "(" up to the closing ")", chaining them to the
// owner's right field.  False after a failure (the caller frees the owner).
bool TExpression::ParseItems(TExprNode* owner, int* count) {
    *count = 0;
    TExprNode** tail = &owner->right.child;
    TExprNode* item = ParseOperand();
    if (item == nullptr) {
        if (token_ == ")")
            return true;
        if (ExpressionErrorStatus.IsClear())
            SetExpressionError(201, token_.c_str());
        return false;
    }
    *tail = item;
    tail = &item->next;
    *count = 1;
    while (token_ == ",") {
        item = ParseOperand();
        if (item == nullptr) {
            if (ExpressionErrorStatus.IsClear())
                SetExpressionError(201, token_.c_str());
            return false;
        }
        *tail = item;
        tail = &item->next;
        ++*count;
    }
    if (token_ != ")") {
        SetExpressionError(token_.empty() ? 203 : 201, token_.c_str());
        return false;
    }
    return true;
}

TExprNode* TExpression::ParseCall(int row) {
    TExprNode* call = NewNode(row, 9, ExprKindCall);
    int count = 0;
    if (!ParseItems(call, &count)) {
        FreeTree(call);
        return nullptr;
    }
    call->value.integer = count;
    const TExprOperatorRow& entry = ExprOperatorTable[row];
    if ((entry.minargs != -1 && count < entry.minargs) || (entry.maxargs != -1 && count > entry.maxargs)) {
        SetExpressionError(207, entry.name);
        FreeTree(call);
        return nullptr;
    }
    return ParseContinuation(call);
}

TExprNode* TExpression::ParseInList(int op, TExprNode* left) {
    if (!ScanToken() || token_ != "(") {
        FreeTree(left);
        return nullptr;
    }
    TExprNode* list = NewNode(op, 4, ExprKindInList);
    list->value.child = left;
    int count = 0;
    if (!ParseItems(list, &count)) {
        FreeTree(list);
        return nullptr;
    }
    return ParseContinuation(list);
}

TExprNode* TExpression::ParseIsNull(int op, TExprNode* left) {
    TExprNode* test = NewNode(op, 4, ExprKindPrefix);
    test->value.child = left;
    return ParseContinuation(test);
}

TExprNode* TExpression::ParseBetween(int op, TExprNode* left) {
    TExprNode* right = ParseOperand();
    if (right == nullptr) {
        FreeTree(left);
        return nullptr;
    }
    // The bounds were parsed as "low AND high ..."; find the first AND after the lower bound.
    TExprNode* parent = nullptr;
    TExprNode* node = right;
    while (node->precedence == 0 && HasLeftChild(node)) {
        parent = node;
        node = node->value.child;
    }
    if (node->precedence != 2 || node->kind != ExprKindInfix) {
        FreeTree(right);
        FreeTree(left);
        SetExpressionError(204, "");
        return nullptr;
    }
    while (node->value.child->kind == ExprKindInfix && node->value.child->op == ExprOpAnd &&
           node->value.child->precedence == 2) {
        parent = node;
        node = node->value.child;
    }
    TExprNode* between = NewNode(op, 4, ExprKindInfix);
    between->value.child = left;
    between->right.child = node;
    if (parent == nullptr)
        return between;
    parent->value.child = between;
    return right;
}
