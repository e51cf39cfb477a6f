// Binding a compiled expression to its entity: the entity lookup, the resolution of names into attribute
// and relationship references, and the dependency marking that tells the forms what to recalculate and
// refresh.
#include <cstring>

#include "asciitext.h"
#include "datamodel.h"
#include "errstatus.h"
#include "expression.h"
#include "heapstr.h"

namespace {

// The first attribute whose name matches without regard to case wins. A null entity gives -1 like
// an unknown name, so callers may pass a relationship's withentity untested.
int FindAttributeIndex(TEntity* entity, const char* name) {
    if (entity == nullptr)
        return -1;
    for (int i = 0; i < entity->attributecount; ++i)
        if (SameNoCase(entity->attributes[i].name, name))
            return i;
    return -1;
}

int FindRelationshipIndex(TEntity* entity, const char* name) {
    if (entity == nullptr)
        return -1;
    for (int i = 0; i < entity->relationshipcount; ++i)
        if (SameNoCase(entity->relationships[i].name, name))
            return i;
    return -1;
}

// Turns a name node into a bound one. The name is freed here, so an error that quotes it must be
// set before this call. The node then points into the entity's own attribute array and stays valid
// only while that array stays in place.
void MakeAttributeReference(TExprNode* node, TEntity* entity, int index) {
    FreeString(&node->value.text);
    node->kind = ExprKindAttribute;
    node->value.integer = index;
    node->right.attribute = &entity->attributes[index];
}

void MakeRelationshipReference(TExprNode* node, TEntity* entity, int index) {
    FreeString(&node->value.text);
    node->kind = ExprKindRelation;
    node->value.integer = index;
    node->right.relationship = &entity->relationships[index];
}

bool IsNavigation(const TExprNode* node) {
    return node != nullptr && node->kind == ExprKindInfix && node->op == ExprOpNavigate;
}

// Calls whose first argument is relationship:attribute over a to-many relationship.
bool IsAggregateCall(const TExprNode* node) {
    if (node->kind != ExprKindCall)
        return false;
    int op = node->op;
    // The range test needs AVG, COUNT, MAX, MIN and SUM to keep adjacent codes, with AVG first and
    // SUM last.
    return (op >= ExprFnAvg && op <= ExprFnSum) || op == ExprFnGetChildField || op == ExprFnGetPartialSum ||
           op == ExprFnGetPartialCount;
}

// The reverse relationship leads back into `entity` from a foreign entity that is not the same table
// (or not to many records): then that foreign entity's stores concern values of `entity`.
TEntity* ForeignEntityOfReverse(TRelationship* relationship, TEntity* entity) {
    if (relationship == nullptr)
        return nullptr;
    TRelationship* reverse = relationship->reverse;
    if (reverse == nullptr || reverse->primaryentity != entity || reverse->foreignentity == nullptr)
        return nullptr;
    // A table related to itself is dropped only when the reverse side is to many; a to-one reverse
    // still returns the entity itself.
    if (reverse->foreignentity == entity && reverse->tomany)
        return nullptr;
    // A non-null result also proves that relationship->reverse is set, which MarkNode relies on.
    return reverse->foreignentity;
}

} // namespace

TExpression::TExpression()
    : entity_(nullptr), root_(nullptr), source_(nullptr), position_(0), parseDepth_(0), tooDeep_(nullptr) {}

TExpression::~TExpression() {
    FreeTree(root_);
}

// Only the tree is freed; the entity belongs to the data model.
void TExpression::Clear() {
    entity_ = nullptr;
    FreeTree(root_);
    root_ = nullptr;
}

// Returns 1 when the tree is parsed and bound, or 0 on failure. The old error and tree go first,
// so neither outlives a new attempt. A null entity name is looked up as an empty one, and null
// text is parsed as empty text.
int TExpression::Compile(const char* entityName, const char* text) {
    ExpressionErrorStatus.Clear();
    FreeTree(root_);
    root_ = nullptr;
    if (entityName == nullptr)
        entityName = "";
    entity_ = DataModel.FindEntity(entityName);
    if (entity_ == nullptr) {
        SetExpressionError(213, entityName);
        return 0;
    }
    if (!ParseText(text != nullptr ? text : ""))
        return 0;
    // Resolution rewrites nodes in place, so a failure can leave some names bound and others not.
    // Such a mixed tree is discarded whole.
    if (!ResolveNames(root_, entity_)) {
        FreeTree(root_);
        root_ = nullptr;
        return 0;
    }
    return 1;
}

// Binds names from the top down, stopping at the first error. `entity` is the one in which names
// are looked up at this point, and it changes only when a navigation steps across a relationship.
int TExpression::ResolveNames(TExprNode* node, TEntity* entity) {
    if (node == nullptr)
        return 1;
    switch (node->kind) {
    case ExprKindName: {
        int index = FindAttributeIndex(entity, node->value.text);
        if (index < 0) {
            SetExpressionError(208, node->value.text);
            return 0;
        }
        MakeAttributeReference(node, entity, index);
        return 1;
    }
    case ExprKindPrefix:
        return ResolveNames(node->value.child, entity);
    case ExprKindInfix: {
        if (node->op != ExprOpNavigate)
            return ResolveNames(node->value.child, entity) && ResolveNames(node->right.child, entity);
        TExprNode* left = node->value.child;
        TExprNode* right = node->right.child;
        // Chains must nest to the right: a:b:c is accepted as a:(b:c). Then a is sought in the
        // current entity, b in the entity a leads to, and c as an attribute of the entity b leads
        // to.
        if (left->kind != ExprKindName || (right->kind != ExprKindName && !IsNavigation(right))) {
            SetExpressionError(212, "");
            return 0;
        }
        int index = FindRelationshipIndex(entity, left->value.text);
        // An unknown relationship, one to many records and one without a related entity all report
        // 211. The test comes before the binding because the message needs the name.
        if (index < 0 || entity->relationships[index].tomany ||
            entity->relationships[index].withentity == nullptr) {
            SetExpressionError(211, left->value.text);
            return 0;
        }
        MakeRelationshipReference(left, entity, index);
        return ResolveNames(right, entity->relationships[index].withentity);
    }
    case ExprKindInList:
        if (!ResolveNames(node->value.child, entity))
            return 0;
        for (TExprNode* item = node->right.child; item != nullptr; item = item->next)
            if (!ResolveNames(item, entity))
                return 0;
        return 1;
    case ExprKindCall: {
        TExprNode* argument = node->right.child;
        // Only the first argument is resolved, since ResolveNames does not follow `next` itself.
        // Looking up the type name as an attribute would end in error 208.
        if (node->op == ExprFnConvert) // the second argument names a type
            return ResolveNames(argument, entity);
        if (IsAggregateCall(node)) {
            if (!ResolveAggregateCall(node, entity))
                return 0;
            // The first argument is already bound, in part against the related entity. The
            // remaining ones are resolved against the current entity.
            argument = argument->next;
        }
        for (; argument != nullptr; argument = argument->next)
            if (!ResolveNames(argument, entity))
                return 0;
        return 1;
    }
    default:
        return 1;
    }
}

// The first argument of an aggregate: relationship:attribute, the relationship to many records of this
// entity, the attribute one of the related entity.
int TExpression::ResolveAggregateCall(TExprNode* node, TEntity* entity) {
    TExprNode* first = node->right.child;
    // Just one step is allowed here: with a:b:c the right side is itself a navigation, so the call
    // fails with 212.
    if (!IsNavigation(first) || first->value.child->kind != ExprKindName ||
        first->right.child->kind != ExprKindName) {
        SetExpressionError(212, "");
        return 0;
    }
    TExprNode* left = first->value.child;
    TExprNode* right = first->right.child;
    int index = FindRelationshipIndex(entity, left->value.text);
    if (index < 0) {
        SetExpressionError(209, left->value.text);
        return 0;
    }
    TRelationship* relationship = &entity->relationships[index];
    if (!relationship->tomany) {
        SetExpressionError(210, left->value.text);
        return 0;
    }
    // Both names are looked up before either node is rewritten, so a failure leaves this argument
    // as parsed. A missing related entity also ends in 208.
    int attribute = FindAttributeIndex(relationship->withentity, right->value.text);
    if (attribute < 0) {
        SetExpressionError(208, right->value.text);
        return 0;
    }
    MakeRelationshipReference(left, entity, index);
    MakeAttributeReference(right, relationship->withentity, attribute);
    return 1;
}

// Gives a relationship only when the whole expression is one call from AVG to SUM with a single
// bound argument. SUM(orders:amount) gives orders, while SUM(orders:amount) + 1 gives null because
// its root is an infix node.
TRelationship* TExpression::SoleAggregateRelationship() const {
    const TExprNode* node = root_;
    if (node == nullptr || node->kind != ExprKindCall || node->op < ExprFnAvg || node->op > ExprFnSum)
        return nullptr;
    const TExprNode* first = node->right.child;
    if (first == nullptr || first->next != nullptr || !IsNavigation(first) ||
        first->value.child->kind != ExprKindRelation)
        return nullptr;
    return first->value.child->right.relationship;
}

void TExpression::MarkDependencies(int refresh) {
    if (root_ != nullptr)
        MarkNode(root_, refresh);
}

// Walks a bound tree and records what it reads in the data model itself. `refresh` decides whether
// foreign entities also get the reverse relationship to refresh.
void TExpression::MarkNode(TExprNode* node, int refresh) {
    if (node == nullptr)
        return;
    switch (node->kind) {
    case ExprKindAttribute:
        node->right.attribute->usedincalc = 1;
        return;
    case ExprKindPrefix:
        MarkNode(node->value.child, refresh);
        return;
    case ExprKindInfix: {
        if (node->op != ExprOpNavigate) {
            MarkNode(node->value.child, refresh);
            MarkNode(node->right.child, refresh);
            return;
        }
        // A navigation is judged by its first relationship alone. The right side is not visited,
        // so the attribute at the far end gets no mark here.
        if (node->value.child->kind != ExprKindRelation)
            return;
        TRelationship* relationship = node->value.child->right.relationship;
        // The foreign key that leads along the relationship is read too.
        if (relationship->foreignentity == entity_) {
            // The key is the attribute whose foreignrel is this very relationship; if several
            // match, the last one is taken.
            TAttribute* key = nullptr;
            for (int i = 0; i < entity_->attributecount; ++i)
                if (entity_->attributes[i].foreignrel == relationship)
                    key = &entity_->attributes[i];
            if (key != nullptr)
                key->usedincalc = 1;
        }
        // A to-one step adds the dependent entity in both modes, with the refresh relationship on
        // top when asked for.
        if (TEntity* foreign = ForeignEntityOfReverse(relationship, entity_)) {
            if (refresh)
                foreign->AddRefreshRelationship(relationship->reverse);
            foreign->AddDependentEntity(entity_);
        }
        return;
    }
    case ExprKindInList:
        MarkNode(node->value.child, refresh);
        for (TExprNode* item = node->right.child; item != nullptr; item = item->next)
            MarkNode(item, refresh);
        return;
    case ExprKindCall:
        if (IsAggregateCall(node)) {
            TExprNode* first = node->right.child;
            if (!IsNavigation(first) || first->value.child->kind != ExprKindRelation)
                return;
            TRelationship* relationship = first->value.child->right.relationship;
            if (TEntity* foreign = ForeignEntityOfReverse(relationship, entity_)) {
                // Unlike a to-one step, an aggregate records one or the other: the refresh
                // relationship, or the dependent entity.
                if (refresh)
                    foreign->AddRefreshRelationship(relationship->reverse);
                else
                    foreign->AddDependentEntity(entity_);
            }
            return;
        }
        // The type name in CONVERT is still a plain name node, which the default case passes over.
        for (TExprNode* argument = node->right.child; argument != nullptr; argument = argument->next)
            MarkNode(argument, refresh);
        return;
    default:
        return;
    }
}
