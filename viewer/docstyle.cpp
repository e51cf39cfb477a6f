/*
 * Keeps text styles in a list with the newest at the front and looks them up by name. A lookup
 * walks from the front, then follows alias links to the style that finally applies; a name that is
 * not found gives the style at the tail. Init therefore has to run before other styles are added,
 * since its "default" style must be the one at the tail. Merging lays one style over another,
 * field by field.
 */
#include "docstyle.h"

#include <cstring>

void TDocStyle::Reset(const char* newName) {
    aliasOf = nullptr;
    name = newName ? newName : "";
    face.clear();
    bold = italic = underline = 0;
    attributeA = attributeB = attributeC = attributeD = attributeE = attributeF = 0;
    background = 0;
    backgroundSet = false;
    size = spaceBefore = spaceAfter = alignment = 0;
}

void TDocStyle::Merge(const TDocStyle* other) {
    if (!other)
        return;
    if (!other->name.empty())
        name = other->name;
    if (!other->face.empty())
        face = other->face;
    if (other->size)
        size = other->size;
    if (other->bold)
        bold = 1;
    if (other->italic)
        italic = 1;
    if (other->underline)
        underline = 1;
    // Zero means not set, so a merge cannot put a number back to 0.
    auto take = [](int& mine, int theirs) {
        if (theirs)
            mine = theirs;
    };
    take(attributeA, other->attributeA);
    // Tested through HasBackground and not by value, so that a black background, which is 0, is
    // still taken over when it was set explicitly.
    if (other->HasBackground()) {
        background = other->background;
        backgroundSet = backgroundSet || other->backgroundSet;
    }
    take(attributeB, other->attributeB);
    take(attributeC, other->attributeC);
    take(attributeD, other->attributeD);
    take(attributeE, other->attributeE);
    take(alignment, other->alignment);
    take(attributeF, other->attributeF);
    take(spaceAfter, other->spaceAfter);
    take(spaceBefore, other->spaceBefore);
}

TDocStyle TDocStyle::operator+=(const TDocStyle* other) {
    Merge(other);
    return *this;
}

void TDocStyleTable::Init(const char* name) {
    name_ = name ? name : "";
    TDocStyle standard("default");
    standard.face = "Verdana";
    standard.size = 8;
    standard.spaceAfter = 3;
    Add(standard);
}

TDocStyle* TDocStyleTable::Add(const TDocStyle& style) {
    // The list holds its own copy, so later changes must go through the returned pointer and not
    // the argument.
    styles_.PushFront(style);
    return &styles_.Head()->Value();
}

TDocStyle* TDocStyleTable::Find(const char* name) const {
    if (!name)
        return nullptr;
    for (auto* node = styles_.Head(); node; node = node->GetNext())
        if (node->Value().name == name)
            return &node->Value();
    return nullptr;
}

TDocStyle* TDocStyleTable::Resolve(TDocStyle* style) const {
    // Followed iteratively, and a chain that comes back on itself ends where it loops.
    for (int steps = 0; style && style->aliasOf && steps < 1000; ++steps)
        style = style->aliasOf;
    return style;
}

TDocStyle* TDocStyleTable::GetStyle(const char* name) const {
    if (TDocStyle* found = Find(name))
        return Resolve(found);
    if (styles_.IsEmpty())
        return nullptr;
    return &styles_.Tail()->Value();
}
