// The data model's and the records' use of the expression language, gathered in one place.
#pragma once

class TExpression;
class TDBRecord;

// A new expression compiled against the named entity, or null after a failure (ExpressionErrorStatus
// then holds the reason).
TExpression* CompileModelExpression(const char* entityName, const char* text);
void DeleteModelExpression(TExpression* expr);
void MarkModelExpression(TExpression* expr, int refresh);
// 1 and the text in `output` (8192 characters), or 0.
int EvaluateModelExpression(TExpression* expr, TDBRecord* record, char* output, int sqlType, int precision,
                            int scale);

// TEMPORARY: false while the expression language is not part of the build.  The resolver then leaves
// every expression uncompiled (null) instead of failing on it, and nothing is evaluated.
extern const bool ModelExpressionsAvailable;
