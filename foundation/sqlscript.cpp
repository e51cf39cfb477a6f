#include "sqlscript.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "asciitext.h"
#include "foundationglobals.h"
#include "linereader.h"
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

} // namespace

bool korvel::TScriptStatements::Add(std::string_view line) {
    if (line.empty())
        return false;
    // Lines are joined with a line break, so words at the ends of two lines stay apart.
    if (!text_.empty())
        text_ += '\n';
    text_ += line;
    // A ";" ends the statement only as SQL: not in a comment line, a literal or a quoted body, and not
    // inside a trigger's BEGIN ... END, whose statements end in ";" too.
    return line.back() == ';' && SqlStatementComplete(dialect_, text_.data(), text_.size());
}

int korvel::RunSqlScriptWith(TScriptProgress* progress, const char* scriptPath, const char* logPath) {
    TScriptProgress quiet;
    if (!progress)
        progress = &quiet;
    std::FILE* log = std::fopen(logPath, LogBelongsToAnotherScript(logPath) ? "a" : "w");
    TLineReader script;
    if (!script.Open(scriptPath)) {
        if (log)
            std::fclose(log);
        return -1;
    }
    progress->Begin();
    std::error_code ec;
    long long size = static_cast<long long>(std::filesystem::file_size(scriptPath, ec));
    if (ec)
        size = 0;

    int failed = 0;
    {
        TSQLConnection conn(SqlEnvironment, 1, DatabaseName);
        TSQLStatement statement(&conn);
        conn.Commit();
        TScriptStatements statements(conn.GetDialect());
        std::string line;
        std::string refusal; // why the statement under way is not run ("" when it is)
        auto refuse = [&](const std::string& why) {
            WriteLogLine(statements.Text().c_str(), log);
            WriteLogLine(("Error Returned: " + why).c_str(), log);
            ++failed;
        };
        auto run = [&]() {
            if (!refusal.empty()) {
                refuse(refusal + "; the statement was not run");
            } else if (statements.TooLong()) {
                char message[120];
                std::snprintf(message, sizeof message,
                              "The statement is longer than %d characters and was not run",
                              SCRIPT_STATEMENT_LIMIT);
                refuse(message);
            } else {
                WriteLogLine(statements.Text().c_str(), log);
                int rc = statement.ExecDirect(statements.Text().c_str());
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
            statements.Clear();
            refusal.clear();
        };
        TLineKind kind;
        while ((kind = script.Next(line)) != TLineKind::End) {
            if (kind == TLineKind::Failed) {
                // The statement under way may be cut short: it is not run, nor anything after it.
                refuse("the script could not be read on from line " +
                       std::to_string(script.LineNumber() + 1) + "; it was not run from there");
                statements.Clear();
                break;
            }
            progress->Line(line.c_str(), size > 0 ? static_cast<int>(script.BytesRead() * 100 / size) : 100);
            // A NUL would end the statement's text before the database saw the rest of it.
            if (kind == TLineKind::NulLine && refusal.empty())
                refusal = NulLineText(script.LineNumber());
            if (statements.Add(line))
                run();
        }
        if (!statements.Text().empty())
            run();
        conn.Commit();
    }
    progress->Line("", 100);
    progress->End();
    if (log)
        std::fclose(log);
    return failed;
}
