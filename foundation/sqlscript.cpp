#include "sqlscript.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "asciitext.h"
#include "foundationglobals.h"
#include "sqlscan.h"
#include "sqlstatement.h"

void WriteLogLine(const char* text, std::FILE* log) {
    if (!log)
        return;
    std::fputs(text, log);
    std::fputc('\n', log);
}

namespace {

// True when the log's folder holds a file whose name matches the log's only without regard to case.
bool LogBelongsToAnotherScript(const char* logPath) {
    std::error_code ec;
    std::filesystem::path path(logPath);
    std::string name = path.filename().string();
    std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string other = it->path().filename().string();
        if (other != name && SameNoCase(other, name))
            return true;
    }
    return false;
}

// Reads one whole line (a long one arrives in several pieces of at most 1023 characters) without its
// line end.  False at the end of the file.
bool ReadLine(std::FILE* file, std::string* line, long* bytes) {
    line->clear();
    char piece[1024];
    bool any = false;
    while (std::fgets(piece, sizeof piece, file)) {
        any = true;
        size_t n = std::strlen(piece);
        *bytes += static_cast<long>(n);
        line->append(piece, n);
        if (n > 0 && piece[n - 1] == '\n')
            break;
    }
    if (!line->empty() && line->back() == '\n')
        line->pop_back();
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    return any;
}

} // namespace

int korvel::RunSqlScriptWith(TScriptProgress* progress, const char* scriptPath, const char* logPath) {
    TScriptProgress quiet;
    if (!progress)
        progress = &quiet;
    std::FILE* log = std::fopen(logPath, LogBelongsToAnotherScript(logPath) ? "a" : "w");
    std::FILE* script = std::fopen(scriptPath, "r");
    if (!script) {
        if (log)
            std::fclose(log);
        return -1;
    }
    progress->Begin();
    std::fseek(script, 0, SEEK_END);
    long size = std::ftell(script);
    std::fseek(script, 0, SEEK_SET);

    int failed = 0;
    {
        TSQLConnection conn(SqlEnvironment, 1, DatabaseName);
        TSQLStatement statement(&conn);
        conn.Commit();
        std::string text, line;
        bool tooLong = false;
        long bytes = 0;
        auto run = [&]() {
            WriteLogLine(text.c_str(), log);
            if (tooLong) {
                char message[120];
                std::snprintf(message, sizeof message,
                              "Error Returned: The statement is longer than %d characters and was not run",
                              SCRIPT_STATEMENT_LIMIT);
                WriteLogLine(message, log);
                ++failed;
            } else {
                int rc = statement.ExecDirect(text.c_str());
                // An UPDATE or DELETE that matched no row reports "no data": it still ran.
                if (statement.Succeeded() || rc == 100) {
                    WriteLogLine("Success", log);
                } else {
                    WriteLogLine((std::string("Error Returned: ") + statement.GetErrorMessage()).c_str(),
                                 log);
                    ++failed;
                }
                statement.CloseCursor();
            }
            text.clear();
            tooLong = false;
        };
        while (ReadLine(script, &line, &bytes)) {
            progress->Line(line.c_str(), size > 0 ? static_cast<int>(bytes * 100 / size) : 100);
            if (line.empty())
                continue;
            // Lines are joined with a line break, so words at the ends of two lines stay apart.
            if (!text.empty())
                text += '\n';
            text += line;
            if (text.size() > static_cast<size_t>(SCRIPT_STATEMENT_LIMIT))
                tooLong = true;
            // A ";" ends the statement only as SQL: not in a comment line, a literal or a quoted
            // body, and not inside a trigger's BEGIN ... END, whose statements end in ";" too.
            if (line.back() == ';' && SqlStatementComplete(conn.GetDialect(), text.data(), text.size()))
                run();
        }
        if (!text.empty())
            run();
        conn.Commit();
    }
    progress->Line("", 100);
    std::fclose(script);
    progress->End();
    if (log)
        std::fclose(log);
    return failed;
}
