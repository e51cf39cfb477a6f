// How the SQL script runner splits a script into statements, on any text: the script's lines joined as the
// runner joins them, and each statement's end judged in each dialect (sqlscript.cpp); also the counts and
// spans the SQL layer takes from the same scanner.
#include <cstdio>
#include <string>

#include "fuzz_seams.h"
#include "sqlscan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    std::string script(reinterpret_cast<const char*>(data), size);
    for (TSqlDialect dialect : {TSqlDialect::SqlServer, TSqlDialect::Sqlite, TSqlDialect::Postgres}) {
        std::string text;
        size_t from = 0;
        while (from < script.size()) {
            size_t end = script.find('\n', from);
            std::string line = script.substr(from, end == std::string::npos ? std::string::npos : end - from);
            from = end == std::string::npos ? script.size() : end + 1;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty())
                continue;
            if (!text.empty())
                text += '\n';
            text += line;
            if (line.back() == ';' && SqlStatementComplete(dialect, text.data(), text.size())) {
                SqlStatementCount(dialect, text.data(), text.size());
                text.clear();
            }
        }
        SqlStatementCount(dialect, script.data(), script.size());
        SqlFragmentEnclosed(dialect, script.data(), script.size());
        SqlMarkerOffsets(dialect, script.data(), script.size());
        SqlQuotedSpans(dialect, script.data(), script.size());
    }
    return 0;
}
