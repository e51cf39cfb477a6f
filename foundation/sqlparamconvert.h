// Internal to the SQL layer: a parameter value converted from text by its SQL type, as BindParam binds
// one value and a parameter array (sqlparamarray.h) binds a column of them.  Both check a value the same
// way, so a text refused as a single parameter is refused in an array too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sqlodbc.h"

namespace korvel {

struct TParamConversion {
    SQLSMALLINT CType = 0;    // the C type the value is bound as
    SQLSMALLINT OdbcType = 0; // the SQL type told to the driver
    SQLULEN Size = 0;
    SQLSMALLINT Digits = 0;
    bool Null = false;        // the empty text
    int32_t Long = 0;         // SQL_C_SLONG
    double Double = 0;        // SQL_C_DOUBLE
    alignas(8) unsigned char Date[16] = {}; // SQL_DATE_STRUCT, SQL_TIME_STRUCT or SQL_TIMESTAMP_STRUCT
    int DisplayLength = 0;
    std::string Clean;        // a decimal's text without its display symbols
    // A refused value: its SQLSTATE and the words of the reason.
    const char* State = nullptr;
    const char* What = nullptr;
    const char* TypeName = "";
    bool Unbindable = false; // a SQL type no value can be bound as

    bool Refuse(const char* state) {
        State = state;
        return false;
    }
    // Why the value was refused: "'abc' is not a valid INTEGER value".
    std::string Reason(std::string_view value) const;
};

// Converts `value` for a parameter of the SQL type; text values (character and decimal types) go into
// `wide` as UTF-16.  False when the text is no value of the type (see TSQLStatement::BindParam).  The
// empty text is NULL, unless `emptyIsText` and the type is a character type: then it is the empty text.
bool ConvertParamText(int sqlType, int columnSize, int decimalDigits, std::string_view value,
                      TParamConversion* out, std::u16string* wide, bool emptyIsText = false);

} // namespace korvel
