/*
 * Turns compiled and evaluated expressions into strings and codes that a test can compare
 * directly. The compile and evaluate helpers each use a fresh expression and copy the outcome from
 * the shared ExpressionErrorStatus before returning. Both work against the one global data model,
 * so a test loads that first.
 */
#include "expr_support.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "datamodel.h"
#include "dmdfile.h"
#include "errstatus.h"

void LoadExpressionModel() {
    // Other tests of the same program load models of their own into the one data model.
    if (std::strcmp(DataModel.name, "EXPR") == 0)
        return;
    // Rebuilding the global in place keeps its address and lets the load start from a newly
    // constructed model, not from what another test left.
    DataModel.~TDataModel();
    new (&DataModel) TDataModel();
    // A failed assertion returns from this function only; the calling test runs on unless it
    // checks for a fatal failure.
    ASSERT_EQ(1, LoadDataModel(&DataModel, KORVEL_TEST_MODELS "/exprmodel.dmd"));
}

// Recurses with the operator first, so grouping shows without precedence rules: an infix node over
// QTY and 2 reads (op QTY 2).
std::string ExprShape(const TExprNode* node) {
    if (node == nullptr)
        return "null";
    // Read before the kind is known, so even a literal's op must be a valid index into the table.
    const char* name = ExprOperatorTable[node->op].name;
    std::string out;
    switch (node->kind) {
    case ExprKindText:
        return "'" + std::string(node->value.text) + "'";
    case ExprKindInteger:
        return std::to_string(node->value.integer);
    case ExprKindReal: {
        char buffer[64];
        // The r keeps the real 2 (2r) apart from the integer 2; %g shows six significant digits.
        snprintf(buffer, sizeof buffer, "%gr", node->value.real);
        return buffer;
    }
    case ExprKindName:
        return "?" + std::string(node->value.text);
    case ExprKindAttribute:
        return node->right.attribute->name;
    case ExprKindRelation:
        return node->right.relationship->name;
    case ExprKindPrefix:
        return "(" + std::string(name) + " " + ExprShape(node->value.child) + ")";
    case ExprKindInfix:
        return "(" + std::string(name) + " " + ExprShape(node->value.child) + " " +
               ExprShape(node->right.child) + ")";
    case ExprKindInList:
        out = "(" + std::string(name) + " " + ExprShape(node->value.child) + " [";
        // The operands are siblings chained through next, giving for example [1 3].
        for (const TExprNode* item = node->right.child; item != nullptr; item = item->next)
            out += ExprShape(item) + (item->next != nullptr ? " " : "");
        return out + "])";
    case ExprKindCall:
        out = std::string(name) + "(";
        for (const TExprNode* item = node->right.child; item != nullptr; item = item->next)
            out += ExprShape(item) + (item->next != nullptr ? "," : "");
        return out + ")";
    default:
        return "kind" + std::to_string(node->kind);
    }
}

TCompiled CompileText(const char* entity, const char* text) {
    TExpression expression;
    TCompiled result;
    result.ok = expression.Compile(entity, text);
    result.shape = ExprShape(expression.GetRoot());
    result.code = ExpressionErrorStatus.GetCode();
    result.message = ExpressionErrorStatus.GetMessage();
    return result;
}

TEvaluated EvaluateText(const char* text, TDBRecord* record, int sqlType, int precision, int scale,
                        const char* entity) {
    TEvaluated result{0, "", 0, ""};
    TExpression expression;
    if (!expression.Compile(entity, text)) {
        // A marker no ordinary result resembles, so a failed compile cannot pass for an empty
        // value.
        result.text = "<does not compile>";
        result.code = ExpressionErrorStatus.GetCode();
        result.message = ExpressionErrorStatus.GetMessage();
        return result;
    }
    std::vector<char> output(8192, 'x');
    result.ok = expression.Evaluate(record, output.data(), sqlType, precision, scale);
    result.text = output.data();
    result.code = ExpressionErrorStatus.GetCode();
    result.message = ExpressionErrorStatus.GetMessage();
    return result;
}

std::string ExprMessage(int code, const char* detail) {
    // A local status leaves the shared one untouched for the test still examining it.
    TErrorStatus status;
    status.SetFromTable(code, ExpressionErrorTable, detail);
    return status.GetMessage();
}
