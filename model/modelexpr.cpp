/*
 * Forwards expression calls to TExpression when its header is found at build time, and otherwise
 * defines the same functions as no-ops, so callers link either way.
 */
#include "modelexpr.h"

#if __has_include("expression.h")
#include "expression.h"

const bool ModelExpressionsAvailable = true;

// The caller owns the result and frees it with DeleteModelExpression; after a failed compile the
// object is already deleted here.
TExpression* CompileModelExpression(const char* entityName, const char* text) {
    TExpression* expr = new TExpression();
    if (expr->Compile(entityName, text))
        return expr;
    delete expr;
    return nullptr;
}

void DeleteModelExpression(TExpression* expr) { delete expr; }

// Needs a non-null expression, as does EvaluateModelExpression; only DeleteModelExpression accepts
// null.
void MarkModelExpression(TExpression* expr, int refresh) { expr->MarkDependencies(refresh); }

int EvaluateModelExpression(TExpression* expr, TDBRecord* record, char* output, int sqlType, int precision,
                            int scale) {
    return expr->Evaluate(record, output, sqlType, precision, scale);
}

#else
// TEMPORARY no-op until the expression language joins the build: nothing is compiled or evaluated, and
// no result is made up.

const bool ModelExpressionsAvailable = false;

TExpression* CompileModelExpression(const char*, const char*) { return nullptr; }

void DeleteModelExpression(TExpression*) {}

void MarkModelExpression(TExpression*, int) {}

// Leaves `output` untouched, so callers must check for 0 before reading it.
int EvaluateModelExpression(TExpression*, TDBRecord*, char*, int, int, int) { return 0; }

#endif
