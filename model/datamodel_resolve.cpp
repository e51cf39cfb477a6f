// Completing the model after loading: names become links, SQL types are parsed and every expression is
// compiled.  A model that does not resolve cannot be run, so each failure ends the program.
#include <algorithm>
#include <cstdio>

#include "asciitext.h"
#include "datamodel.h"
#include "errstatus.h"
#include "expression.h"
#include "heapstr.h"
#include "pictures.h"
#include "sqltypenames.h"

namespace {

// The fatal message of an expression that does not compile: the format filled with two names, followed by
// the expression language's own message.  FatalError keeps 199 characters, so a bounded buffer suffices.
void FatalExpression(const char* format, const char* first, const char* second) {
    char text[256];
    std::snprintf(text, sizeof text, format, first, second);
    FatalError(text, ExpressionErrorStatus.GetMessage());
}

// Compiles a non-empty text into a new expression of `expr`; false after a failure.
bool Compile(TExpression** expr, const char* entityName, const char* text) {
    if (text[0] == '\0')
        return true;
    *expr = new TExpression();
    if ((*expr)->Compile(entityName, text))
        return true;
    delete *expr;
    *expr = nullptr;
    return false;
}

bool ResolvePages(TDataModel* model) {
    for (int e = 0; e < model->entitycount; e++) {
        TEntity& entity = model->entities[e];
        int highest = 0;
        for (int a = 0; a < entity.attributecount; a++) {
            TAttribute& attr = entity.attributes[a];
            highest = std::max(highest, static_cast<int>(attr.page));
            int type, precision, scale;
            if (!ParseSqlTypeName(attr.sqltype, &type, &precision, &scale)) {
                FatalError("Invalid SQL data type encountered", "");
                return false;
            }
            attr.type = type;
            attr.precision = precision;
            attr.scale = scale;
        }
        for (int r = 0; r < entity.relationshipcount; r++)
            highest = std::max(highest, static_cast<int>(entity.relationships[r].lookuptype / 10));
        entity.highestpage = highest;
        if (entity.ownform[0] == '\0')
            model->templatecount += highest + 1;
        if (highest > 0)
            model->templatecount += 1;
    }
    return true;
}

bool ResolveLinks(TDataModel* model) {
    for (int e = 0; e < model->entitycount; e++) {
        TEntity& entity = model->entities[e];
        for (int r = 0; r < entity.relationshipcount; r++) {
            TRelationship& rel = entity.relationships[r];
            if (!(rel.withentity = model->FindEntity(rel.withent))) {
                FatalError("Could not find entity for withent", "");
                return false;
            }
            if (!(rel.primaryentity = model->FindEntity(rel.primaryentname))) {
                FatalError("Could not find entity for primaryentname", "");
                return false;
            }
            if (!(rel.foreignentity = model->FindEntity(rel.foreignentname))) {
                FatalError("Could not find entity for foreignentname", "");
                return false;
            }
            if (!(rel.reverse = rel.withentity->FindRelationship(rel.revname))) {
                FatalError("Could not find relationship for revname", "");
                return false;
            }
            if (!Compile(&rel.whereexpr, rel.withent, rel.whereclause)) {
                FatalExpression("Invalid Validation for where clause of relationship %s:%s ", entity.name,
                                rel.name);
                return false;
            }
        }
        for (int a = 0; a < entity.attributecount; a++) {
            TAttribute& attr = entity.attributes[a];
            if (attr.codelistname[0] != '\0' && !(attr.codelist = model->FindCodeList(attr.codelistname))) {
                FatalError("Could not find code list for codelistname", "");
                return false;
            }
            if (attr.foreignrelname[0] != '\0') {
                if (!(attr.foreignrel = entity.FindRelationship(attr.foreignrelname))) {
                    FatalError("Could not find relationship for foreignrelname", "");
                    return false;
                }
                if (!(attr.primattr = attr.foreignrel->primaryentity->FindAttribute(attr.primattrname))) {
                    FatalError("Could not find attribute for primattrname", "");
                    return false;
                }
            }
        }
    }
    return true;
}

// The first attribute of the same name that is neither a shadow nor `self`, or -1.
int FindRealAttribute(const TEntity& entity, const TAttribute& self) {
    for (int i = 0; i < entity.attributecount; i++) {
        const TAttribute& other = entity.attributes[i];
        if (&other != &self && !other.shadow && SameNoCase(other.name, self.name))
            return i;
    }
    return -1;
}

bool ResolveExpressions(TDataModel* model) {
    for (int e = 0; e < model->entitycount; e++) {
        TEntity& entity = model->entities[e];
        for (int a = 0; a < entity.attributecount; a++) {
            TAttribute& attr = entity.attributes[a];
            attr.mandatoryshown =
                (HasPictureFlag(attr.picture, 'F') || HasPictureFlag(attr.picture, 'E')) ? 0 : attr.mandatory;
            if (!Compile(&attr.validationexpr, entity.name, attr.validation)) {
                FatalExpression("Invalid Validation for attribute %s of entity %s: ", attr.name, entity.name);
                return false;
            }
            if (attr.shadow && attr.defaultvalue[0] == '\0') {
                attr.realattr = FindRealAttribute(entity, attr);
                if (attr.realattr < 0) {
                    FatalError("Real attribute non-existent for shadow attribute: ", attr.name);
                    return false;
                }
            }
            if (!Compile(&attr.defaultexpr, entity.name, attr.defaultvalue)) {
                FatalExpression("Invalid Default Value for attribute %s of entity %s: ", attr.name,
                                entity.name);
                return false;
            }
            if (!Compile(&attr.storeexpr, entity.name, attr.defaultatstore)) {
                FatalExpression("Invalid Default at Store for attribute %s of entity %s: ", attr.name,
                                entity.name);
                return false;
            }
            // Only a derived attribute's own calculation makes stores refresh the lists it reads.
            if (attr.defaultexpr)
                attr.defaultexpr->MarkDependencies(attr.derived && !attr.shadow ? 1 : 0);
        }
    }
    return true;
}

} // namespace

void TDataModel::Resolve() {
    // A failure ends the program; should the fatal exit return, the later passes must not run on a model
    // with unresolved links.
    if (ResolvePages(this) && ResolveLinks(this))
        ResolveExpressions(this);
}
