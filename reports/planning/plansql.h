// Values of the planning wizards' statements as SQL text: texts as quoted literals, dates as literals or
// NULL, and numbers that arrive as text (list cells, typed values) parsed before they go in unquoted.
// Result columns are read back as texts with the report library's ColumnString (rptutil.h).
#pragma once

#include <cstdlib>
#include <string>

#include "rptutil.h"
#include "sqlstatement.h"

namespace report {

inline std::string SqlText(const std::string& text) {
    return std::string("'") + QuoteForSql(text.c_str()) + "'";
}
// No date is NULL: PostgreSQL takes '' for no date at all.
inline std::string SqlDate(const std::string& isoDate) {
    return isoDate.empty() ? std::string("NULL") : SqlText(isoDate);
}
inline std::string SqlNumberText(const std::string& text, int decimals = 0) {
    return SqlNumber(std::atof(text.c_str()), decimals);
}

} // namespace report
