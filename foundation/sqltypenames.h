// SQL type names of the data model, the column widths list views reserve, and the ORDER BY part of a
// query text.
#pragma once

// ODBC SQL type codes as the data model, the records and the SQL layer pass them around.
constexpr int SqlTypeBit = -7;
constexpr int SqlTypeTinyInt = -6;
constexpr int SqlTypeChar = 1;
constexpr int SqlTypeNumeric = 2;
constexpr int SqlTypeDecimal = 3;
constexpr int SqlTypeInteger = 4;
constexpr int SqlTypeSmallInt = 5;
constexpr int SqlTypeFloat = 6;
constexpr int SqlTypeReal = 7;
constexpr int SqlTypeDouble = 8;
constexpr int SqlTypeDate = 9;
constexpr int SqlTypeTime = 10;
constexpr int SqlTypeTimestamp = 11;
constexpr int SqlTypeVarchar = 12;

namespace korvel {
// The length of a code text; a null code counts as empty.
int CodeTextWidth(const char* code);
} // namespace korvel

// Turns a type text such as "VARCHAR(30)", "numeric(10,2)" or "DATE" into its code, precision and scale.
// Returns 1 and sets all three outputs for a known type; returns 0 and leaves them untouched otherwise.
int ParseSqlTypeName(const char* typeText, int* code, int* precision, int* scale);

// The width in characters a list column needs for an attribute: its `length`, unless it takes its
// values from a `codelist` and is not a character type, in which case the longest item `code` decides.
// A code list without items leaves the attribute's length.  Works on the data model's attribute record
// (fields `type`, `length`, `codelist` with `itemcount` and `items[i].code`).
template <class TAttr> int AttributeDisplayWidth(const TAttr& attribute) {
    const auto* list = attribute.codelist;
    if (!list || attribute.type == SqlTypeChar || attribute.type == SqlTypeVarchar || list->itemcount <= 0)
        return attribute.length;
    int widest = 0;
    for (int i = 0; i < list->itemcount; ++i) {
        int width = korvel::CodeTextWidth(list->items[i].code);
        if (width > widest)
            widest = width;
    }
    return widest;
}

// The tail of `sql` from its ORDER BY phrase ("ORDER BY", else "order by", else "Order By"), or the empty
// text.  The result points into `sql` (or at a constant empty text).
const char* FindOrderBy(const char* sql);

// The column list after the ORDER BY phrase and the one character that follows it, or the empty text.
const char* OrderByList(const char* sql);

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
