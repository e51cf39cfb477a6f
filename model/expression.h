// The expression language of the data model: a text compiled once into a tree bound to one entity and
// evaluated, as often as needed, against a record of that entity.  Failures are recorded in
// ExpressionErrorStatus with a code of ExpressionErrorTable; nothing here throws or stops the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exprvalue.h"

struct TEntity;
struct TAttribute;
struct TRelationship;
class TDBRecord;
struct TErrorTableEntry;

// Operators (rows 0 to 28 of ExprOperatorTable); the functions follow from row 29 on.
enum {
    ExprOpAtom = 0,
    ExprOpNull = 1,
    ExprOpOr = 2,
    ExprOpAnd = 3,
    ExprOpNot = 4,
    ExprOpEqual = 5,
    ExprOpNotEqual = 6,
    ExprOpGreater = 7,
    ExprOpGreaterEqual = 8,
    ExprOpLessEqual = 9,
    ExprOpLess = 10,
    ExprOpLike = 11,
    ExprOpNotLike = 12,
    ExprOpIsNull = 13,
    ExprOpIsNotNull = 14,
    ExprOpIn = 15,
    ExprOpNotIn = 16,
    ExprOpBetween = 17,
    ExprOpNotBetween = 18,
    ExprOpConcat = 19,
    ExprOpAdd = 20,
    ExprOpSubtract = 21,
    ExprOpMultiply = 22,
    ExprOpDivide = 23,
    ExprOpIntDivide = 24,
    ExprOpModulo = 25,
    ExprOpPlus = 26,
    ExprOpMinus = 27,
    ExprOpNavigate = 28,
    ExprFirstFunction = 29,
    ExprOperatorCount = 108,
};

// The functions by row.
enum {
    ExprFnAvg = 29,
    ExprFnCount,
    ExprFnMax,
    ExprFnMin,
    ExprFnSum,
    ExprFnAscii,
    ExprFnChar,
    ExprFnConcat,
    ExprFnInsert,
    ExprFnLeft,
    ExprFnLtrim,
    ExprFnLength,
    ExprFnLocate,
    ExprFnLcase,
    ExprFnRepeat,
    ExprFnReplace,
    ExprFnRight,
    ExprFnRtrim,
    ExprFnSubstring,
    ExprFnUcase,
    ExprFnAbs,
    ExprFnAcos,
    ExprFnAsin,
    ExprFnAtan,
    ExprFnAtan2,
    ExprFnCeiling,
    ExprFnCos,
    ExprFnCot,
    ExprFnExp,
    ExprFnFloor,
    ExprFnLog,
    ExprFnMod,
    ExprFnPi,
    ExprFnRand,
    ExprFnSign,
    ExprFnSin,
    ExprFnSqrt,
    ExprFnTan,
    ExprFnNow,
    ExprFnCurdate,
    ExprFnDayOfMonth,
    ExprFnDayOfWeek,
    ExprFnDayOfYear,
    ExprFnMonth,
    ExprFnQuarter,
    ExprFnWeek,
    ExprFnYear,
    ExprFnCurtime,
    ExprFnHour,
    ExprFnMinute,
    ExprFnSecond,
    ExprFnUser,
    ExprFnDatabase,
    ExprFnIfNull,
    ExprFnIf,
    ExprFnConvert,
    ExprFnVal,
    ExprFnStr,
    ExprFnInt,
    ExprFnReal,
    ExprFnCompareDates,
    ExprFnNextSequence,
    ExprFnDisplayError,
    ExprFnGetLoginName,
    ExprFnGetLoginId,
    ExprFnSendMail,
    ExprFnGetChildField,
    ExprFnGetPartialSum,
    ExprFnFormatString,
    ExprFnPow,
    ExprFnGetCurrentField,
    ExprFnAddToDate,
    ExprFnGetCurrentCount,
    ExprFnGetCurrentSum,
    ExprFnGetPartialCount,
    ExprFnExecute,
    ExprFnQuery,
    ExprFnMessageBeep,
    ExprFnSetBkColour,
};

// Node kinds.
enum {
    ExprKindText = 0,
    ExprKindInteger = 1,
    ExprKindReal = 2,
    ExprKindName = 3,
    ExprKindPrefix = 4,    // prefix operator, IS NULL, IS NOT NULL: value.child is the operand
    ExprKindInfix = 5,     // value.child left, right.child right
    ExprKindInList = 6,    // value.child left, right.child first item (chained by next)
    ExprKindCall = 7,      // value.integer argument count, right.child first argument
    ExprKindAttribute = 8, // value.integer index, right.attribute
    ExprKindRelation = 9,  // value.integer index, right.relationship
};

struct TExprNode {
    int32_t op = 0;
    int32_t precedence = 0;
    TExprNode* next = nullptr;
    int32_t kind = 0;
    union {
        char* text;
        int32_t integer;
        double real;
        TExprNode* child;
    } value{};
    union {
        TExprNode* child;
        TAttribute* attribute;
        TRelationship* relationship;
    } right{};
};

struct TExprOperatorRow {
    const char* name;
    int minargs; // -1: no limit
    int maxargs;
};

extern const TExprOperatorRow ExprOperatorTable[ExprOperatorCount];
extern const TErrorTableEntry ExpressionErrorTable[];

class TExpression {
public:
    TExpression();
    ~TExpression();
    TExpression(const TExpression&) = delete;
    TExpression& operator=(const TExpression&) = delete;

    void Clear();
    // 1 when a tree was built; otherwise 0 and ExpressionErrorStatus holds the reason (or is clear).
    int Compile(const char* entityName, const char* text);
    // Evaluates against a record of the entity into `output` (8192 characters), formatted for the SQL type.
    int Evaluate(TDBRecord* record, char* output, int sqlType, int precision, int scale);
    int EvaluateNode(TDBRecord* record, TExprNode* node, TExprValue& value);
    void MarkDependencies(int refresh);
    // When the whole expression is one plain aggregate (AVG, COUNT, MAX, MIN, SUM) over one relationship
    // of its entity, with nothing else read: that relationship; else null.  Such a value changes only when
    // rows reached through that relationship change.
    TRelationship* SoleAggregateRelationship() const;

    TEntity* GetEntity() const { return entity_; }
    const TExprNode* GetRoot() const { return root_; }

    static void FreeTree(TExprNode* node);

private:
    // Parses the text into root_ (1) or leaves root_ null (0); the entity is not looked at.
    int ParseText(const char* text);
    int ScanToken();
    // One operator of a chain waiting for the tree of everything after it.
    enum { StepBinary, StepPrefix, StepBetween };
    struct TChainStep {
        int kind;
        int op;
        int precedence;
        bool leftAssociative;
        TExprNode* left; // binary and BETWEEN: the operand before the operator (owned until placed)
    };
    TExprNode* ParseOperand();
    TExprNode* MakeAtom();
    bool Step(std::vector<TChainStep>& steps, const TChainStep& step);
    TExprNode* FoldChain(std::vector<TChainStep>& steps, TExprNode* last);
    TExprNode* PlacePrefix(int op, TExprNode* operand);
    TExprNode* PlaceInfix(int op, int precedence, bool leftAssociative, TExprNode* left, TExprNode* right);
    TExprNode* PlaceBetween(int op, TExprNode* left, TExprNode* right);
    TExprNode* ParseCall(int row);
    TExprNode* ParseInList(int op, TExprNode* left);
    bool ParseItems(TExprNode* owner, int* count);
    // Error 203 "Unfinished expression", with the bound that was hit as its detail when one was.
    void Unfinished();
    int ResolveNames(TExprNode* node, TEntity* entity);
    int ResolveAggregateCall(TExprNode* node, TEntity* entity);
    void MarkNode(TExprNode* node, int refresh);
    void MarkReverse(TRelationship* relationship, int refresh, bool registerBoth);

    int EvaluateOperator(TDBRecord* record, TExprNode* node, TExprValue& value);
    int EvaluateFunction(TDBRecord* record, TExprNode* node, TExprValue& value);
    int EvaluateArguments(TDBRecord* record, TExprNode* node, TExprValue* values, int count);
    int TextFunction(TDBRecord* record, TExprNode* node, TExprValue& value);
    int NumberFunction(TDBRecord* record, TExprNode* node, TExprValue& value);
    int DateFunction(TDBRecord* record, TExprNode* node, TExprValue& value);
    int ChoiceFunction(TDBRecord* record, TExprNode* node, TExprValue& value);
    int FormatString(TDBRecord* record, TExprNode* node, TExprValue& value);
    int ModelFunction(TDBRecord* record, TExprNode* node, TExprValue& value);

    // Reading other records through relationships, and the entity's own table, in SQL (exprnavigate.cpp).
    int Navigate(TDBRecord* record, TExprNode* node, TExprValue& value);
    int Aggregate(TDBRecord* record, TExprNode* node, TExprValue& value, const char* condition);
    int PartialAggregate(TDBRecord* record, TExprNode* node, TExprValue& value);
    int GetChildField(TDBRecord* record, TExprNode* node, TExprValue& value);
    int GetCurrentField(TDBRecord* record, TExprNode* node, TExprValue& value);
    int GetCurrentCount(TDBRecord* record, TExprNode* node, TExprValue& value);
    int GetCurrentSum(TDBRecord* record, TExprNode* node, TExprValue& value);
    // The functions that act outside the expression (expreffects.cpp).
    int EffectFunction(TDBRecord* record, TExprNode* node, TExprValue& value);
    int RunQuery(TDBRecord* record, TExprNode* node, TExprValue& value);
    // Evaluates an optional argument into `text`; the empty text when it is absent or fails (0).
    int OptionalText(TDBRecord* record, TExprNode* argument, std::string& text);

    TEntity* entity_;
    TExprNode* root_;
    // Compilation state, valid only while Compile runs.
    std::string token_;
    const char* source_;
    int position_;
    int parseDepth_;
    const char* tooDeep_; // the detail of the bound hit during this compilation, or null
};

namespace korvel {
// Records an error of ExpressionErrorTable in ExpressionErrorStatus.
void SetExpressionError(int code, const char* detail);

// FORMATSTRING's formatter: fills the conversions "%s" of `format` with the texts in order ("%%" gives one
// percent sign); any other conversion, and a "%s" beyond the given texts, stays as written.
std::string FormatWithTexts(const char* format, const char* const* arguments, int count);
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
