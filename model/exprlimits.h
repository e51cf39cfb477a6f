// Bounds of the expression language.  Texts are built in the 8192-character temporary buffers, so a text
// result keeps at most 8191 characters; nesting is bounded so that a hostile or broken expression text
// ends in an error status instead of exhausting the stack.
#pragma once

constexpr int kExprTextLimit = 8191;
// Deepest nesting of operands the parser follows (parentheses, prefix operators, operator chains).
constexpr int kExprMaxParseDepth = 400;
// Deepest compiled tree that is accepted.
constexpr int kExprMaxTreeDepth = 600;
// Deepest nesting of node evaluations at run time, across expressions (a calculated attribute that reads
// another calculated attribute evaluates that one inside its own evaluation).
constexpr int kExprMaxEvalDepth = 1000;
