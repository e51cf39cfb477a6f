// Named text styles of a report document and the table that finds them.  Every element takes its look
// from the style whose name equals the element's name; an unknown name falls back to the first style the
// table was given ("default": 8-point Verdana, 3 points below).
#pragma once

#include <string>

#include "doclist.h"

class TDocStyle {
public:
    TDocStyle() { Reset(""); }
    explicit TDocStyle(const char* name) { Reset(name); }
    TDocStyle(const TDocStyle&) = default;
    TDocStyle& operator=(const TDocStyle&) = default;
    virtual ~TDocStyle() = default;

    void Reset(const char* name);
    // Takes over what `other` sets: a non-empty name or face, a non-zero number; bold, italic and underline
    // are only ever switched on.  The alias link is never merged.  Null merges nothing.
    virtual void Merge(const TDocStyle* other);
    virtual TDocStyle operator+=(const TDocStyle* other);

    // A fill colour behind table cells.  A style that never had one set fills nothing; black is a
    // colour like any other once set here.
    void SetBackground(unsigned long colour) {
        background = colour;
        backgroundSet = true;
    }
    bool HasBackground() const { return backgroundSet || background != 0; }

    TDocStyle* aliasOf = nullptr;
    std::string name;
    std::string face; // empty: not set
    int bold = 0;
    int italic = 0;
    int underline = 0;
    int attributeA = 0;           // A to F are carried, merged and copied; nothing draws with them
    unsigned long background = 0; // 0x00BBGGRR
    int attributeB = 0;
    int attributeC = 0;
    int attributeD = 0;
    int attributeE = 0;
    int size = 0;        // points; 0: not set
    int spaceBefore = 0; // points
    int spaceAfter = 0;  // points
    int alignment = 0;   // 2 centre, 3 right, anything else left
    int attributeF = 0;
    bool backgroundSet = false;
};

enum : int { DocAlignCentre = 2, DocAlignRight = 3 };

class TDocStyleTable {
public:
    TDocStyleTable() = default;
    virtual ~TDocStyleTable() = default;

    // Names the table and adds the "default" style.
    void Init(const char* name);
    // Stores a copy in front of the others (a later style shadows an earlier one of the same name) and
    // returns the stored copy.
    virtual TDocStyle* Add(const TDocStyle& style);
    // The newest style of exactly that name (case-sensitive), or null.
    virtual TDocStyle* Find(const char* name) const;
    // The end of the style's alias chain; null for null.
    virtual TDocStyle* Resolve(TDocStyle* style) const;
    // The style of that name, resolved; else the first style ever added; null only for an empty table.
    virtual TDocStyle* GetStyle(const char* name) const;

    const std::string& Name() const { return name_; }
    int Count() const { return styles_.Count(); }

private:
    std::string name_;
    TDocList<TDocStyle> styles_;
};
