// The in-memory data model: code lists, entities with their attributes and relationships, and the model's
// options.  It is read once from the data-model file and stays read-only afterwards, except for the few
// fields the entity forms fill in at run time (fonts, run-time background colour).
//
// Every text member is a heap string: after construction it is never null (the shared empty text stands for
// "no value"); numbers and flags are 32-bit integers; links point into the same model and are not owned.
// Names are compared without regard to letter case everywhere.
#pragma once

#include <cstdint>

class TExpression;
struct TEntity;
struct TRelationship;
struct TCodeList;

struct TCodeListItem {
    char* code; // the value stored in the database
    char* text; // shown in combo boxes and radio groups
    char* help; // status-line text while the item's radio button has the focus

    TCodeListItem();
    ~TCodeListItem();
    TCodeListItem(const TCodeListItem&) = delete;
    TCodeListItem& operator=(const TCodeListItem&) = delete;
};

struct TCodeList {
    char* name;
    int32_t itemcount;
    TCodeListItem* items;

    TCodeList();
    ~TCodeList();
    TCodeList(const TCodeList&) = delete;
    TCodeList& operator=(const TCodeList&) = delete;

    // The first item whose code equals `code`, or null.
    TCodeListItem* FindItem(const char* code);
};

struct TModelOption {
    char* name;
    char* value;

    TModelOption();
    ~TModelOption();
    TModelOption(const TModelOption&) = delete;
    TModelOption& operator=(const TModelOption&) = delete;
};

struct TAttribute {
    char* name;
    char* label;
    char* sqltype; // e.g. VARCHAR(30), NUMERIC(10,2)
    int32_t type;  // ODBC type code, precision and scale parsed from sqltype when the model is resolved
    int32_t precision;
    int32_t scale;
    int32_t length;
    char* help;
    char* text49;
    char* picture;
    char* codelistname;
    TCodeList* codelist;
    char* foreignrelname;
    TRelationship* foreignrel;
    char* primattrname;
    TAttribute* primattr;
    int32_t x, y, width, labelx, labely, labelwidth;
    int32_t keeponreset;
    int32_t page;
    int32_t height;
    int32_t mandatory;
    int32_t key;
    int32_t indexed;
    int32_t hidden;
    int32_t flag59;
    int32_t derived;
    int32_t flag71;
    int32_t shadow;
    char* validation;
    char* defaultvalue;
    char* defaultatstore;
    TExpression* validationexpr; // the three texts compiled; null when the text is empty
    TExpression* defaultexpr;
    TExpression* storeexpr;
    char* text72;
    int32_t number73, number74;
    int32_t realattr; // index of the real attribute of an aliasing shadow, else -1
    int32_t usedincalc;
    int32_t mandatoryshown;
    char* fontname;
    char* fontsize;
    char* valuecolour;
    char* labelcolour;
    char* valuestyle;
    char* labelstyle;
    char* valuebkcolour;
    char* runbkcolour;
    char* labelbkcolour;
    void* valuefont; // font handles made by the entity form on first use; released with the model
    void* labelfont;

    TAttribute();
    ~TAttribute();
    TAttribute(const TAttribute&) = delete;
    TAttribute& operator=(const TAttribute&) = delete;
};

struct TRelationship {
    char* name;
    char* withent;
    TEntity* withentity;
    char* caption;
    char* text79;
    char* text80;
    char* revname;
    TRelationship* reverse;
    char* primaryentname;
    TEntity* primaryentity;
    char* foreignentname;
    TEntity* foreignentity;
    int32_t tomany;
    int32_t required;
    int32_t nocascade;
    int32_t lookuptype; // page * 10 + kind of control
    char* listcolumns;
    char* orderby;
    int32_t number89;
    char* whereclause;
    TExpression* whereexpr; // compiled against the related entity; null when whereclause is empty
    char* listheight;

    TRelationship();
    ~TRelationship();
    TRelationship(const TRelationship&) = delete;
    TRelationship& operator=(const TRelationship&) = delete;
};

struct TEntity {
    char* name;
    char* caption;
    char* listcaption;
    char* text32;
    char* filename;
    int32_t nomenu;
    int32_t flag35, flag37;
    int32_t number36;
    char* findcolumns;
    char* findorder;
    int32_t number139, number38, number39;
    int32_t flag118;
    char* text115;
    int32_t flag119;
    char* text116;
    int32_t flag120;
    char* ownform;
    int32_t attributecount;
    TAttribute* attributes;
    int32_t relationshipcount;
    TRelationship* relationships;
    int32_t highestpage;
    int32_t refreshcount;
    TRelationship** refreshlist; // links only
    int32_t dependentcount;
    TEntity** dependents; // links only
    char* bkcolour;
    int32_t pinprotected;

    TEntity();
    ~TEntity();
    TEntity(const TEntity&) = delete;
    TEntity& operator=(const TEntity&) = delete;

    TAttribute* FindAttribute(const char* name);
    TRelationship* FindRelationship(const char* name);
    void AddRefreshRelationship(TRelationship* rel);
    int HasRefreshRelationship(TRelationship* rel);
    void AddDependentEntity(TEntity* entity);
    int HasDependentEntity(TEntity* entity);
    // 1 when the model's option "RESET:<entity name>" has a value beginning with y or Y.
    int ResetAfterStore();
};

struct TDataModel {
    char* name;
    char* title;
    char* text17;
    char* database;
    int32_t number18;
    int32_t flag12;
    int32_t transactions;
    char* dbuser;
    char* dbpassword;
    char* text99;
    char* text100;
    int32_t codelistcount;
    TCodeList* codelists;
    int32_t entitycount;
    TEntity* entities; // in file order: entity indexes are positions here
    int32_t optioncount;
    TModelOption* options;
    int32_t templatecount;

    TDataModel();
    ~TDataModel();
    TDataModel(const TDataModel&) = delete;
    TDataModel& operator=(const TDataModel&) = delete;

    // Everything empty, zero or null; the old values are not released.
    void Clear();
    TEntity* FindEntity(const char* name);
    TCodeList* FindCodeList(const char* name);
    TModelOption* FindOption(const char* name);
    // Completes the model after loading: links names, parses SQL types, compiles and marks expressions.
    // Anything that does not resolve ends the program.
    void Resolve();
};

// The program's one data model.
extern TDataModel DataModel;
