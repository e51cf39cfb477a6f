// The system's own SELECT statements (tests/system_selects.txt) on the demo database: every one runs on
// SQLite and PostgreSQL after the SQL layer's dialect and reads its rows to the end.  The statements the
// file marks as skipped are listed with their reasons in the test's output.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>

#include "demo_fixture.h"
#include "test_db.h"

namespace {

// One statement of the file with what the lines after it add: values feed its placeholders left to
// right, and a non-empty skip keeps it from being run.
struct TSystemSelect {
    std::string source; // the report or wizard that writes it
    std::string sql;
    std::vector<std::string> values;
    std::string skip;
    int line = 0;
};

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// A statement takes one line and carries the last "# " heading as its source; "with:" and "skip:"
// lines attach to the statement read last, so they must follow it. A file that cannot be opened
// gives an empty list.
std::vector<TSystemSelect> ReadSystemSelects(const std::string& path) {
    std::vector<TSystemSelect> list;
    std::ifstream in(path);
    std::string line, source;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("# ", 0) == 0) {
            source = line.substr(2);
        } else if (line.rfind("with:", 0) == 0 && !list.empty()) {
            std::string rest = line.substr(5);
            // Cuts at each bar and keeps empty parts, so positions still match the placeholders:
            // "with: 7 | | $raw" gives "7", "" and "$raw".
            for (size_t from = 0;;) {
                size_t bar = rest.find('|', from);
                list.back().values.push_back(
                    Trim(rest.substr(from, bar == std::string::npos ? bar : bar - from)));
                if (bar == std::string::npos)
                    break;
                from = bar + 1;
            }
        } else if (line.rfind("skip:", 0) == 0 && !list.empty()) {
            list.back().skip = Trim(line.substr(5));
        } else if (!Trim(line).empty() && line[0] != '#') {
            list.push_back({source, line, {}, {}, number});
        }
    }
    return list;
}

class SystemSelects : public DemoDbTest {
protected:
    // The values a statement's placeholders take, read from the demo database once.
    void ReadValues() {
        // MIN makes each lookup return one row, and the same pick for the same data.
        const std::pair<const char*, const char*> lookups[] = {
            {"$message", "SELECT MIN(emRef) FROM ErrorMessage"},
            {"$staff", "SELECT MIN(Name) FROM Staff"},
            {"$raw", "SELECT MIN(Raw_Material_Name) FROM Raw"},
            {"$raw_no", "SELECT MIN(Raw_Material_No) FROM Raw"},
            {"$supplier", "SELECT MIN(Supplier_Name) FROM Supplier"},
            {"$constituent", "SELECT MIN(Constituent) FROM Constituent"},
            {"$recipe", "SELECT MIN(Recipe_No) FROM Master_Product_Control"},
        };
        for (const auto& [name, sql] : lookups)
            values_[name] = One(sql);
        // These six values come from one row of the recipe just looked up, so a statement that
        // matches on several of them together can find it.
        std::vector<std::vector<std::string>> rows;
        ASSERT_TRUE(direct_.Query("SELECT Family_Name, Family_Type, Product_Size, Version_No, Created_Date, "
                                  "Created_Time FROM Master_Product_Control WHERE Recipe_No = " +
                                      values_["$recipe"],
                                  &rows) &&
                    !rows.empty())
            << direct_.LastError();
        const char* const version[] = {"$family",  "$type",         "$size",
                                       "$version", "$created_date", "$created_time"};
        // Index 4 is the date: its first 10 characters are kept, so "2024-03-05 00:00:00" becomes
        // "2024-03-05". The names above must stay in the order of the selected columns.
        for (size_t i = 0; i < std::size(version); ++i)
            values_[version[i]] = rows[0][i].substr(0, i == 4 ? 10 : std::string::npos);
        rows.clear();
        ASSERT_TRUE(direct_.Query("SELECT Cust_no, Order_No, Order_Date, Seq_Number, Package_Size FROM "
                                  "Master_Product_Programme ORDER BY Order_No",
                                  &rows) &&
                    !rows.empty())
            << direct_.LastError();
        const char* const item[] = {"$cust", "$order_no", "$order_date", "$seq", "$package"};
        for (size_t i = 0; i < std::size(item); ++i)
            values_[item[i]] = rows[0][i].substr(0, i == 2 ? 10 : std::string::npos);
    }

    // The statement with its placeholders filled; "?" markers stay for binding.
    std::string Fill(const TSystemSelect& s, const std::string& table, std::vector<std::string>* binds) {
        // Copies the text character by character and takes one value, in order, for each "?" or
        // printf-style conversion. From "a = %ld AND b = ?" with the values 5 and x, the result is
        // "a = 5 AND b = ?" and binds holds x.
        std::string out;
        size_t next = 0;
        for (size_t i = 0; i < s.sql.size(); ++i) {
            char c = s.sql[i];
            bool marker = c == '?';
            size_t end = i;
            // Steps over flags, width, precision and a length l to the conversion letter: for
            // "%-10.2lf" end stops at the f. A percent sign that leads to no such letter, as in
            // LIKE 'A%', is copied as ordinary text.
            if (c == '%') {
                end = i + 1;
                while (end < s.sql.size() &&
                       std::string("-.0123456789l").find(s.sql[end]) != std::string::npos)
                    ++end;
            }
            bool placeholder =
                c == '%' && end < s.sql.size() && std::string("sdif").find(s.sql[end]) != std::string::npos;
            if (!marker && !placeholder) {
                out += c;
                continue;
            }
            // A statement with more markers than values gets empty strings for the rest.
            std::string value = next < s.values.size() ? s.values[next] : "";
            ++next;
            // An unknown $ name is replaced by "no value" and the name instead of stopping the
            // run.
            if (value == "$each_table")
                value = table;
            else if (!value.empty() && value[0] == '$')
                value = values_.count(value) ? values_[value] : "no value " + value;
            if (marker) {
                binds->push_back(value);
                out += c;
            } else {
                out += value;
                i = end;
            }
        }
        return out;
    }

    // Runs the statement through the SQL layer and reads every row; "" on success, else the message.
    std::string RunToTheEnd(const std::string& sql, const std::vector<std::string>& binds) {
        TSQLConnection c(SqlEnvironment, 1, DatabaseName);
        TSQLStatement s(&c);
        if (binds.empty()) {
            s.ExecDirect(sql.c_str());
        } else {
            s.Prepare(sql.c_str());
            // Stops at the first failed bind so that the message returned below is about that
            // bind. The text belongs to the caller's vector, which outlives Execute.
            for (size_t b = 0; b < binds.size() && s.Succeeded(); ++b)
                s.BindParam(static_cast<int>(b), SqlTypeVarchar, 60, 0, binds[b].c_str());
            if (s.Succeeded())
                s.Execute();
        }
        if (!s.Succeeded())
            return s.GetErrorMessage();
        char buffer[256];
        int columns = s.NumResultCols();
        // Reading the columns matters as well as fetching: GetText can fail on a row that was
        // fetched.
        while (s.Fetch() == 0)
            for (int col = 0; col < columns; ++col)
                if (s.GetText(col, buffer, sizeof buffer) == SQL_VALUE_FAILED)
                    return std::string("reading column ") + std::to_string(col) + ": " + s.GetErrorMessage();
        return {};
    }

    std::map<std::string, std::string> values_;
};

TEST_P(SystemSelects, EveryStatementRunsOnTheDemoDatabase) {
    BuildDemo();
    ReadValues();
    // An ASSERT inside ReadValues leaves only that function, so the test has to stop itself here.
    if (HasFatalFailure())
        return;
    std::vector<TSystemSelect> list = ReadSystemSelects(DemoFolder() + "/tests/system_selects.txt");
    // Catches a missing or cut-off file, which would otherwise let the loop pass with little or
    // nothing run.
    ASSERT_GT(list.size(), 300u);
    int run = 0;
    std::string skipped;
    for (const TSystemSelect& s : list) {
        if (!s.skip.empty()) {
            skipped += "  line " + std::to_string(s.line) + " (" + s.source + "): " + s.sql +
                       "\n    skipped: " + s.skip + "\n";
            continue;
        }
        // An ordinary statement runs once with an empty table name; one that uses $each_table runs
        // once for each table the build counted rows for.
        std::vector<std::string> tables = {""};
        if (std::find(s.values.begin(), s.values.end(), "$each_table") != s.values.end()) {
            tables.clear();
            for (const auto& [table, rows] : build_.rowCounts)
                tables.push_back(table);
        }
        for (const std::string& table : tables) {
            std::vector<std::string> binds;
            std::string sql = Fill(s, table, &binds);
            ++run;
            EXPECT_EQ(RunToTheEnd(sql, binds), "") << "line " << s.line << " (" << s.source << "): " << sql;
        }
    }
    std::cout << run << " statements run; skipped:\n" << (skipped.empty() ? "  none\n" : skipped);
}

INSTANTIATE_TEST_SUITE_P(Db, SystemSelects, KorvelDatabases(), KorvelDatabaseName);

} // namespace
