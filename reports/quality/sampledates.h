// The date range of the result reports' statements: a range restricts the sample date only when both of
// its dates were given; a single date restricts nothing.
#pragma once

#include <string>

#include "rptutil.h"
#include "textbuffer.h"

namespace report {

inline void AppendSampleDates(TTextBuffer& sql, const std::string& from, const std::string& to) {
    if (from.empty() || to.empty())
        return;
    sql += " AND Sample_Date >= ";
    AppendSqlLiteral(sql, from.c_str());
    sql += " AND Sample_Date <= ";
    AppendSqlLiteral(sql, to.c_str());
}

} // namespace report
