// The parameters of a VIEW command's where clause: a block "[name=prompt~default,type; ...]" between the
// entity name and the clause, the values the user types for them, and the clause with every reference
// "name$" replaced by its value.
//
// A typed value is outside input: it always enters the clause as an SQL literal with its single quotes
// doubled.  Where the command's author wrote quotes around the reference the value goes between them,
// elsewhere the quotes are added, so no value can end a literal early or add SQL of its own.
#pragma once

#include <string>

#include "lists.h"

constexpr int PARAM_TYPE_TEXT = 0;
constexpr int PARAM_TYPE_DATE = 1;

struct TQueryParameter : TListLink {
    char* Name = nullptr;   // how the clause refers to it
    char* Second = nullptr; // always empty
    char* Value = nullptr;  // "prompt~default" as written; after OK, the value entered
    double Type = 0;        // 0 text, 1 date; other numbers get no field

    TQueryParameter();
    ~TQueryParameter();
    TQueryParameter(const TQueryParameter&) = delete;
    TQueryParameter& operator=(const TQueryParameter&) = delete;
    // The type as a whole number; a number no int holds (as a block may write: 1e99, nan) is no type.
    int Kind() const { return Type > -1e9 && Type < 1e9 ? static_cast<int>(Type) : -1; }
    // The text before the first "~", and the default after it ("" without one; today as dd/mm/yyyy for
    // "curdate()" in any case).
    std::string Prompt() const;
    std::string Default() const;
    // Replaces the value (the text it held is freed).
    void SetValue(const char* text);
};

// The entries in order; freed with the list.
struct TQueryParameterList {
    TQueryParameter* First = nullptr;
    int Count = 0;

    TQueryParameterList() = default;
    ~TQueryParameterList();
    TQueryParameterList(const TQueryParameterList&) = delete;
    TQueryParameterList& operator=(const TQueryParameterList&) = delete;
    void Append(TQueryParameter* parameter);
};

namespace korvel {
// Parses the text between "[" and "]" (entries separated by ";", blanks and ";" before an entry skipped,
// empty entries ignored) into the list; returns the number of entries added.
int ParseParameterBlock(const char* block, TQueryParameterList* list);
// The clause with each reference replaced by its parameter's value as a quoted literal; a reference that
// names no parameter keeps its "$".
std::string SubstituteParameters(const char* clause, const TQueryParameterList& list);
// A date typed as day/month/year ("/" or "-"; two-digit years in the 1900s) as "yyyy-mm-dd"; a text that
// is no such date is kept as typed (the database then refuses it).
std::string TypedDateToIso(const char* text);
} // namespace korvel

using namespace korvel;
