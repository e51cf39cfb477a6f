// Bounds of the expression language.  Texts are built in the 8192-character temporary buffers, so a text
// result keeps at most 8191 characters; nesting is bounded so that a hostile or broken expression text
// ends in an error status instead of exhausting the stack.
#pragma once

constexpr int kExprTextLimit = 8191;
// Deepest nesting the parser follows: parentheses, the arguments of calls, the items of IN lists.  A
// chain of operators is read in a loop and does not count.
constexpr int kExprMaxParseDepth = 400;
// Most operators (prefix and infix) in one chain at one level of nesting; the tree bound below usually
// ends a chain first, this one keeps the work of placing the operators small.
constexpr int kExprMaxChainLength = 4000;
// Deepest compiled tree that is accepted (a chain of n operators is about n levels deep), so that freeing
// and evaluating a tree stay within the evaluation bound below.
constexpr int kExprMaxTreeDepth = 1000;
// Deepest nesting of node evaluations at run time, across expressions (a calculated attribute that reads
// another calculated attribute evaluates that one inside its own evaluation).
constexpr int kExprMaxEvalDepth = 1000;
