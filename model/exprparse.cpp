// Scanner and parser of the expression language.  Every parse operation returns the root of the tree it
// built, or null after a failure; on failure it has freed every node it was given or had built.  A chain
// of operands and operators is read in one loop and its tree built from the right end: each operator
// takes the tree of everything after it and goes down that tree's left spine to its place by precedence.
// Only real nesting (parentheses, the arguments of a call, the items of an IN list) makes the parser
// recurse, so a long flat chain (an OR list, || pieces, + terms) is no deeper than its parts.
#include <cstring>
#include <vector>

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

const char* const NestedTooDeepDetail = "nested more than 400 levels deep";
const char* const LongChainDetail = "more than 4000 operators in one chain";
const char* const TreeTooDeepDetail = "more than 1000 levels of operators";
static_assert(kExprMaxParseDepth == 400 && kExprMaxChainLength == 4000 && kExprMaxTreeDepth == 1000,
              "the details above name the bounds");

struct TComparison {
    const char* text;
    int op;
};
const TComparison Comparisons[] = {{"=", ExprOpEqual},   {"<>", ExprOpNotEqual},  {">=", ExprOpGreaterEqual},
                                   {">", ExprOpGreater}, {"<=", ExprOpLessEqual}, {"<", ExprOpLess}};

} // namespace

int TExpression::ParseText(const char* text) {
    source_ = text;
    position_ = 0;
    parseDepth_ = 0;
    tooDeep_ = nullptr;
    token_.clear();
    token_.reserve(strlen(text) + 1);
    root_ = ParseOperand();
    if (ExpressionErrorStatus.IsClear() && root_ != nullptr && !token_.empty())
        SetExpressionError(202, token_.c_str());
    if (ExpressionErrorStatus.IsClear() && root_ != nullptr && TreeDeeperThan(root_, kExprMaxTreeDepth))
        SetExpressionError(203, TreeTooDeepDetail);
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

TExprNode* TExpression::ParseOperand() {
    DepthGuard guard(parseDepth_);
    if (guard.TooDeep()) {
        tooDeep_ = NestedTooDeepDetail;
        SetExpressionError(203, tooDeep_);
        return nullptr;
    }
    std::vector<TChainStep> steps;
    TExprNode* current = nullptr;
    // A failure anywhere in the chain: what was built is freed; a chain waiting for the operand of an
    // operator reports the expression as unfinished.
    auto fail = [&]() -> TExprNode* {
        FreeTree(current);
        bool waiting = false;
        for (const TChainStep& step : steps) {
            FreeTree(step.left);
            waiting = waiting || step.kind != StepBetween;
        }
        if (waiting)
            Unfinished();
        return nullptr;
    };
    // Each pass reads one operand (prefixes, then a primary) and then its postfix parts and the operator
    // after it, until the chain ends.
    for (;;) {
        if (!ScanToken() || token_ == ")")
            return fail();
        if (token_ == "+" || token_ == "-" || IsKeyword(token_, "NOT")) {
            if (!Step(steps, {StepPrefix, token_ == "+" ? ExprOpPlus : token_ == "-" ? ExprOpMinus : ExprOpNot,
                              8, false, nullptr}))
                return fail();
            continue;
        }
        if (token_ == "(") {
            current = ParseOperand();
            if (current == nullptr) {
                Unfinished();
                return fail();
            }
            if (token_ != ")") {
                SetExpressionError(201, token_.c_str());
                return fail();
            }
            current->precedence = 9;
        } else {
            char c = token_.empty() ? '\0' : token_[0];
            if (!(IsLetter(c) || IsDigit(c) || c == '_' || c == '\'')) {
                SetExpressionError(201, token_.c_str());
                return fail();
            }
            current = MakeAtom();
        }
        // Postfix parts bind to the operand itself; an operator ends the operand.
        bool operatorFound = false;
        while (!operatorFound) {
            if (!ScanToken())
                return fail();
            const std::string& t = token_;
            if (t.empty() || t == "," || t == ")")
                return FoldChain(steps, current);
            int op = -1, precedence = 0;
            bool leftAssociative = true;
            if (t == ":") {
                op = ExprOpNavigate, precedence = 9, leftAssociative = false;
            } else if (t == "(" && current->kind == ExprKindName) {
                int row = FindFunctionRow(current->value.text);
                if (row < 0) {
                    SetExpressionError(206, current->value.text);
                    return fail();
                }
                FreeTree(current);
                current = ParseCall(row);
                if (current == nullptr)
                    return fail();
                continue;
            } else if (t == "*") {
                op = ExprOpMultiply, precedence = 7;
            } else if (t == "/") {
                op = ExprOpDivide, precedence = 7;
            } else if (t == "\\" || IsKeyword(t, "DIV")) {
                op = ExprOpIntDivide, precedence = 7;
            } else if (IsKeyword(t, "MOD")) {
                op = ExprOpModulo, precedence = 7;
            } else if (t == "+") {
                op = ExprOpAdd, precedence = 6;
            } else if (t == "-") {
                op = ExprOpSubtract, precedence = 6;
            } else if (t == "||") {
                op = ExprOpConcat, precedence = 5;
            } else if (IsKeyword(t, "AND")) {
                op = ExprOpAnd, precedence = 2;
            } else if (IsKeyword(t, "OR")) {
                op = ExprOpOr, precedence = 0;
            } else if (IsKeyword(t, "LIKE")) {
                op = ExprOpLike, precedence = 4, leftAssociative = false;
            } else if (t == "IN") { // capitals only
                current = ParseInList(ExprOpIn, current);
                if (current == nullptr)
                    return fail();
                continue;
            } else if (IsKeyword(t, "IS")) {
                if (!ScanToken())
                    return fail();
                int test = -1;
                if (IsKeyword(token_, "NULL")) {
                    test = ExprOpIsNull;
                } else if (IsKeyword(token_, "NOT")) {
                    if (!ScanToken())
                        return fail();
                    if (IsKeyword(token_, "NULL"))
                        test = ExprOpIsNotNull;
                }
                if (test < 0) {
                    SetExpressionError(201, token_.c_str());
                    return fail();
                }
                TExprNode* node = NewNode(test, 4, ExprKindPrefix);
                node->value.child = current;
                current = node;
                continue;
            } else if (IsKeyword(t, "BETWEEN")) {
                if (!Step(steps, {StepBetween, ExprOpBetween, 4, false, current}))
                    return fail();
                current = nullptr;
                break;
            } else if (IsKeyword(t, "NOT")) {
                if (!ScanToken())
                    return fail();
                if (IsKeyword(token_, "LIKE")) {
                    op = ExprOpNotLike, precedence = 4, leftAssociative = false;
                } else if (IsKeyword(token_, "IN")) {
                    current = ParseInList(ExprOpNotIn, current);
                    if (current == nullptr)
                        return fail();
                    continue;
                } else if (IsKeyword(token_, "BETWEEN")) {
                    if (!Step(steps, {StepBetween, ExprOpNotBetween, 4, false, current}))
                        return fail();
                    current = nullptr;
                    break;
                } else {
                    SetExpressionError(201, token_.c_str());
                    return fail();
                }
            } else {
                for (const auto& comparison : Comparisons)
                    if (t == comparison.text)
                        op = comparison.op, precedence = 4, leftAssociative = false;
                if (op < 0) {
                    SetExpressionError(201, t.c_str());
                    return fail();
                }
            }
            if (!Step(steps, {StepBinary, op, precedence, leftAssociative, current}))
                return fail();
            current = nullptr;
            operatorFound = true;
        }
    }
}

bool TExpression::Step(std::vector<TChainStep>& steps, const TChainStep& step) {
    if (static_cast<int>(steps.size()) >= kExprMaxChainLength) {
        tooDeep_ = LongChainDetail;
        SetExpressionError(203, tooDeep_);
        return false;
    }
    steps.push_back(step);
    return true;
}

void TExpression::Unfinished() {
    SetExpressionError(203, tooDeep_ ? tooDeep_ : "");
}

// Builds the chain's tree from its right end: each operator takes the tree of everything after it and
// goes down its left spine to its place by precedence, as if the rest of the chain had been parsed first.
TExprNode* TExpression::FoldChain(std::vector<TChainStep>& steps, TExprNode* last) {
    TExprNode* tree = last;
    for (size_t i = steps.size(); i-- > 0;) {
        TChainStep& step = steps[i];
        switch (step.kind) {
        case StepPrefix:
            tree = PlacePrefix(step.op, tree);
            break;
        case StepBinary:
            tree = PlaceInfix(step.op, step.precedence, step.leftAssociative, step.left, tree);
            break;
        default:
            tree = PlaceBetween(step.op, step.left, tree);
            break;
        }
        step.left = nullptr;
        if (tree == nullptr) { // a BETWEEN without its AND: everything else goes too
            bool waiting = false;
            for (size_t k = 0; k < i; ++k) {
                FreeTree(steps[k].left);
                waiting = waiting || steps[k].kind != StepBetween;
            }
            if (waiting)
                Unfinished();
            return nullptr;
        }
    }
    return tree;
}

// The prefix binds only the leftmost operand of what follows it.
TExprNode* TExpression::PlacePrefix(int op, TExprNode* operand) {
    TExprNode* prefix = NewNode(op, 8, ExprKindPrefix);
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

TExprNode* TExpression::PlaceInfix(int op, int precedence, bool leftAssociative, TExprNode* left,
                                   TExprNode* right) {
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
    return call;
}

// On failure `left` is freed.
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
    return list;
}

// `right` is everything after BETWEEN, parsed as "low AND high ..."; the BETWEEN node takes the place of
// the first AND after the lower bound.  On failure (no such AND) both trees are freed.
TExprNode* TExpression::PlaceBetween(int op, TExprNode* left, TExprNode* right) {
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
