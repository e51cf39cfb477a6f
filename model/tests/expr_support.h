// Test support for the expression language: the orders model loaded once per process, the shape of a
// compiled tree as a short text, and one-call compile and evaluate helpers.
#pragma once

#include <string>

#include "expression.h"

class TDBRecord;

// Loads exprmodel.dmd (orders, order lines, customers) into the program's data model once.
void LoadExpressionModel();

// A compiled tree as text: operators as (op operands...), calls as NAME(args,...), IN lists as [items],
// texts quoted, reals with a trailing "r", attribute and relationship references by name.
std::string ExprShape(const TExprNode* node);

struct TCompiled {
    int ok;
    std::string shape; // the tree when compiled
    int code;          // ExpressionErrorStatus after the compile
    std::string message;
};
TCompiled CompileText(const char* entity, const char* text);

struct TEvaluated {
    int ok;
    std::string text;
    int code;
    std::string message;
};
// Compiles against ORDERS (or `entity`) and evaluates on `record`, as VARCHAR(8192) unless told.
TEvaluated EvaluateText(const char* text, TDBRecord* record = nullptr, int sqlType = 12, int precision = 8192,
                        int scale = 0, const char* entity = "ORDERS");

// The message ExpressionErrorTable gives a code and a detail.
std::string ExprMessage(int code, const char* detail);
