/*
 * Turns SQL creation scripts into TDemoTable records line by line, without a real SQL parser.
 * ReadCreationScript splits each line into words, opens a table at CREATE TABLE, passes the lines
 * below it to ColumnTypeOf to become columns, and closes the table at a line that starts with a
 * parenthesis. Keywords and column lookups go through SameName, so case does not matter in them.
 */
#include "demoschema.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "sqltypenames.h"

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    // The cast matters: tolower is undefined for a negative value, which a plain char above 127
    // can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int TDemoTable::Find(const std::string& column) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (SameName(columns[i].name, column))
            return static_cast<int>(i);
    return -1;
}

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The SQL Server types the scripts use, by their code.
bool ColumnTypeOf(const std::string& type, TDemoColumn* column) {
    // decimal(9,2) gives the base name decimal, size 9 and digits 2; varchar(30) leaves digits at
    // 0, and int, with no parenthesis, leaves both at 0.
    std::string base = Lower(type.substr(0, type.find('(')));
    int a = 0, b = 0;
    size_t open = type.find('(');
    if (open != std::string::npos)
        std::sscanf(type.c_str() + open + 1, "%d,%d", &a, &b);
    struct Row {
        const char* name;
        int code;
    };
    static const Row rows[] = {
        {"varchar", SqlTypeVarchar},   {"char", SqlTypeChar},       {"int", SqlTypeInteger},
        {"smallint", SqlTypeSmallInt}, {"decimal", SqlTypeDecimal}, {"numeric", SqlTypeNumeric},
        {"float", SqlTypeDouble},      {"date", SqlTypeDate},       {"datetime", SqlTypeTimestamp}};
    for (const Row& r : rows)
        if (base == r.name) {
            column->sqlType = r.code;
            column->size = a;
            column->digits = b;
            return true;
        }
    return false;
}

} // namespace

bool ReadCreationScript(const std::string& path, std::vector<TDemoTable>* tables, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot be opened";
        return false;
    }
    std::string line;
    int number = 0;
    TDemoTable* table = nullptr;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string first, second, third;
        words >> first >> second >> third;
        if (SameName(first, "CREATE") && SameName(second, "TABLE")) {
            tables->push_back({third, {}});
            // Taken afresh after each push_back, because growth of the vector moves the tables and
            // would leave an older pointer dangling.
            table = &tables->back();
            continue;
        }
        // Lines outside a table, blank lines and comment lines are skipped before anything is read
        // as a column.
        if (!table || first.empty() || first.rfind("--", 0) == 0)
            continue;
        if (first.rfind(")", 0) == 0) {
            table = nullptr;
            continue;
        }
        if (SameName(first, "CONSTRAINT"))
            continue;
        TDemoColumn column;
        column.name = first;
        // An unknown type stops the read, but the tables read so far stay in the caller's vector.
        if (!ColumnTypeOf(second, &column)) {
            *error = path + ":" + std::to_string(number) + ": unknown column type " + second;
            return false;
        }
        // The whole line is searched, in lower case, so NOT NULL counts wherever it stands after
        // the type.
        column.key = Lower(line).find("not null") != std::string::npos;
        table->columns.push_back(column);
    }
    return true;
}
