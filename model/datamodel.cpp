// Construction, release and lookups of the in-memory data model.
#include "datamodel.h"

#include <cstring>
#include <initializer_list>

#include "asciitext.h"
#include "expression.h"
#include "fonthandle.h"
#include "heapstr.h"

// Builds the data model's objects empty, releases what they own and finds them by name.
// Constructors point the texts at the shared EmptyString and zero the counts and pointers, so an
// object that was never filled can still be destroyed. Deleting an array runs its elements'
// destructors, so releasing the model takes down the entities and, through them, their attributes
// and relationships. Lookups scan from the front and return pointers into these arrays, which must
// stay in place while links are held.
TDataModel DataModel;

namespace {

void EmptyTexts(std::initializer_list<char**> texts) {
    for (char** text : texts)
        *text = EmptyString;
}

void FreeTexts(std::initializer_list<char**> texts) {
    for (char** text : texts)
        FreeString(text);
}

// Room for `count` links, grown in steps of 10 when the array is full.
template <typename T> void AppendLink(T**& array, int32_t& count, T* link) {
    // The capacity is not stored but follows from count: the array is full whenever count is a
    // multiple of 10. A count of 0 allocates 10 slots, 10 allocates 20, and 13 just uses the next
    // free slot. Arrays passed here must be grown nowhere else.
    if (count % 10 == 0) {
        T** grown = new T*[count / 10 * 10 + 10];
        if (count > 0)
            std::memcpy(grown, array, sizeof(T*) * count);
        delete[] array;
        array = grown;
    }
    array[count++] = link;
}

} // namespace

TCodeListItem::TCodeListItem() {
    EmptyTexts({&code, &text, &help});
}

TCodeListItem::~TCodeListItem() {
    FreeTexts({&code, &text, &help});
}

TCodeList::TCodeList() : itemcount(0), items(nullptr) {
    name = EmptyString;
}

TCodeList::~TCodeList() {
    FreeString(&name);
    delete[] items;
}

// Codes are compared with strcmp, so letter case counts here, unlike in the lookups by name.
TCodeListItem* TCodeList::FindItem(const char* code) {
    for (int i = 0; i < itemcount; i++)
        if (std::strcmp(items[i].code, code) == 0)
            return &items[i];
    return nullptr;
}

TModelOption::TModelOption() {
    EmptyTexts({&name, &value});
}

TModelOption::~TModelOption() {
    FreeTexts({&name, &value});
}

// The constructor and the destructor both expand this list. A text member left out would start as
// an uninitialised pointer and never be freed.
#define ATTRIBUTE_TEXTS                                                                                      \
    &name, &label, &sqltype, &help, &text49, &picture, &codelistname, &foreignrelname, &primattrname,        \
        &validation, &defaultvalue, &defaultatstore, &text72, &fontname, &fontsize, &valuecolour,            \
        &labelcolour, &valuestyle, &labelstyle, &valuebkcolour, &runbkcolour, &labelbkcolour

// realattr starts at -1 because 0 is a valid index: TDBRecord makes a cell an alias for a realattr
// of 0 or more.
TAttribute::TAttribute()
    : type(0), precision(0), scale(0), length(0), codelist(nullptr), foreignrel(nullptr), primattr(nullptr),
      x(0), y(0), width(0), labelx(0), labely(0), labelwidth(0), keeponreset(0), page(0), height(0),
      mandatory(0), key(0), indexed(0), hidden(0), flag59(0), derived(0), flag71(0), shadow(0),
      validationexpr(nullptr), defaultexpr(nullptr), storeexpr(nullptr), number73(0), number74(0),
      realattr(-1), usedincalc(0), mandatoryshown(0), valuefont(nullptr), labelfont(nullptr) {
    EmptyTexts({ATTRIBUTE_TEXTS});
}

// Besides its texts, an attribute owns its compiled expressions and fonts; codelist, foreignrel
// and primattr point at objects that other arrays release.
TAttribute::~TAttribute() {
    FreeTexts({ATTRIBUTE_TEXTS});
    delete validationexpr;
    delete defaultexpr;
    delete storeexpr;
    ReleaseFontHandle(valuefont);
    ReleaseFontHandle(labelfont);
}

#define RELATIONSHIP_TEXTS                                                                                   \
    &name, &withent, &caption, &text79, &text80, &revname, &primaryentname, &foreignentname, &listcolumns,   \
        &orderby, &whereclause, &listheight

TRelationship::TRelationship()
    : withentity(nullptr), reverse(nullptr), primaryentity(nullptr), foreignentity(nullptr), tomany(0),
      required(0), nocascade(0), lookuptype(0), number89(0), whereexpr(nullptr) {
    EmptyTexts({RELATIONSHIP_TEXTS});
}

TRelationship::~TRelationship() {
    FreeTexts({RELATIONSHIP_TEXTS});
    delete whereexpr;
}

#define ENTITY_TEXTS                                                                                         \
    &name, &caption, &listcaption, &text32, &filename, &findcolumns, &findorder, &text115, &text116,         \
        &ownform, &bkcolour

TEntity::TEntity()
    : nomenu(0), flag35(0), flag37(0), number36(0), number139(0), number38(0), number39(0), flag118(0),
      flag119(0), flag120(0), attributecount(0), attributes(nullptr), relationshipcount(0),
      relationships(nullptr), highestpage(0), refreshcount(0), refreshlist(nullptr), dependentcount(0),
      dependents(nullptr), pinprotected(0) {
    EmptyTexts({ENTITY_TEXTS});
}

// attributes and relationships hold the objects themselves, while refreshlist and dependents hold
// just pointers, so deleting those two destroys no relationship or entity.
TEntity::~TEntity() {
    FreeTexts({ENTITY_TEXTS});
    delete[] attributes;
    delete[] relationships;
    delete[] refreshlist;
    delete[] dependents;
}

TAttribute* TEntity::FindAttribute(const char* name) {
    for (int i = 0; i < attributecount; i++)
        if (SameNoCase(attributes[i].name, name))
            return &attributes[i];
    return nullptr;
}

TRelationship* TEntity::FindRelationship(const char* name) {
    for (int i = 0; i < relationshipcount; i++)
        if (SameNoCase(relationships[i].name, name))
            return &relationships[i];
    return nullptr;
}

void TEntity::AddRefreshRelationship(TRelationship* rel) {
    if (!HasRefreshRelationship(rel))
        AppendLink(refreshlist, refreshcount, rel);
}

int TEntity::HasRefreshRelationship(TRelationship* rel) {
    for (int i = 0; i < refreshcount; i++)
        if (refreshlist[i] == rel)
            return 1;
    return 0;
}

// The entity itself and repeats are skipped, so each other entity is listed at most once.
void TEntity::AddDependentEntity(TEntity* entity) {
    if (entity != this && !HasDependentEntity(entity))
        AppendLink(dependents, dependentcount, entity);
}

int TEntity::HasDependentEntity(TEntity* entity) {
    for (int i = 0; i < dependentcount; i++)
        if (dependents[i] == entity)
            return 1;
    return 0;
}

// The first option with a matching name decides, so a later duplicate has no effect. An empty
// value gives 0, its first character being the terminator.
int TEntity::ResetAfterStore() {
    static const char prefix[] = "RESET:";
    const size_t prefixLength = sizeof prefix - 1;
    for (int i = 0; i < DataModel.optioncount; i++) {
        const TModelOption& option = DataModel.options[i];
        // The prefix test must come first: it guarantees that skipping 6 characters stays inside
        // the text. "RESET:Order" leaves "Order" to compare with the entity's name.
        if (StartsWithNoCase(option.name, prefix) && SameNoCase(option.name + prefixLength, name))
            return option.value[0] == 'y' || option.value[0] == 'Y';
    }
    return 0;
}

TDataModel::TDataModel() {
    Clear();
}

// The constructor relies on this for valid texts and null arrays, which the destructor later
// releases. templatecount must start at 0 because Resolve adds to it.
void TDataModel::Clear() {
    EmptyTexts({&name, &title, &text17, &database, &dbuser, &dbpassword, &text99, &text100});
    number18 = flag12 = transactions = 0;
    codelistcount = entitycount = optioncount = 0;
    codelists = nullptr;
    entities = nullptr;
    options = nullptr;
    templatecount = 0;
}

// Code lists go before the entities whose attributes link to them; this works because the
// attribute's destructor does not follow codelist.
TDataModel::~TDataModel() {
    FreeTexts({&name, &title, &text17, &database, &dbuser, &dbpassword, &text99, &text100});
    delete[] codelists;
    delete[] entities;
    delete[] options;
}

TEntity* TDataModel::FindEntity(const char* name) {
    for (int i = 0; i < entitycount; i++)
        if (SameNoCase(entities[i].name, name))
            return &entities[i];
    return nullptr;
}

TCodeList* TDataModel::FindCodeList(const char* name) {
    for (int i = 0; i < codelistcount; i++)
        if (SameNoCase(codelists[i].name, name))
            return &codelists[i];
    return nullptr;
}

TModelOption* TDataModel::FindOption(const char* name) {
    for (int i = 0; i < optioncount; i++)
        if (SameNoCase(options[i].name, name))
            return &options[i];
    return nullptr;
}
