// How the SQL script runner splits a script into statements, on any bytes: the script's lines as the
// runner reads them (the line reader) handed to the runner's own splitting (TScriptStatements,
// sqlscript.h), in each dialect; also the counts and spans the SQL layer takes from the same scanner.
// Aborts when the statements given out do not hold every non-empty line of the script, in order.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "fuzz_seams.h"
#include "linereader.h"
#include "sqlscan.h"
#include "sqlscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    static const std::string path = "/tmp/korvel-sqlscript-fuzz-" + std::to_string(getpid()) + ".sql";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    std::vector<std::string> lines;
    TLineReader reader;
    if (!reader.Open(path.c_str()))
        return 0;
    std::string line;
    for (TLineKind kind; (kind = reader.Next(line)) != TLineKind::End && kind != TLineKind::Failed;)
        if (!line.empty())
            lines.push_back(line);
    std::string joined;
    for (const std::string& l : lines)
        joined += (joined.empty() ? "" : "\n") + l;
    for (TSqlDialect dialect : {TSqlDialect::SqlServer, TSqlDialect::Sqlite, TSqlDialect::Postgres}) {
        TScriptStatements statements(dialect);
        std::string given;
        for (const std::string& l : lines)
            if (statements.Add(l)) {
                SqlStatementCount(dialect, statements.Text().data(), statements.Text().size());
                given += (given.empty() ? "" : "\n") + statements.Text();
                statements.Clear();
            }
        if (!statements.Text().empty())
            given += (given.empty() ? "" : "\n") + statements.Text();
        if (given != joined) {
            std::fprintf(stderr, "the statements do not hold the script's lines\n");
            std::abort();
        }
    }
    std::string script(reinterpret_cast<const char*>(data), size);
    for (TSqlDialect dialect : {TSqlDialect::SqlServer, TSqlDialect::Sqlite, TSqlDialect::Postgres}) {
        SqlStatementCount(dialect, script.data(), script.size());
        SqlFragmentEnclosed(dialect, script.data(), script.size());
        SqlMarkerOffsets(dialect, script.data(), script.size());
        SqlQuotedSpans(dialect, script.data(), script.size());
    }
    return 0;
}
