// A small list of name/value texts: the reporting company's columns while the record export writes its
// page heading.  Names compare without regard to case.
#pragma once

#include "lists.h"

struct TNamedValue : TListLink {
    char* Name; // heap texts; the shared empty text when new
    char* Value;
};

class TNamedValueList {
public:
    TNamedValueList();
    ~TNamedValueList();
    TNamedValueList(const TNamedValueList&) = delete;
    TNamedValueList& operator=(const TNamedValueList&) = delete;

    // The first node of that name, or null.
    TNamedValue* Find(const char* name) const;
    // Replaces the value of the node of that name, else appends a node; both texts are copied.
    void Set(const char* name, const char* value);
    // The value, or the shared empty text when the name is absent.
    const char* Get(const char* name) const;
    void Clear();

private:
    TListLink* head_;
};
