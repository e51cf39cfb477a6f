// The tables of the plant as its creation scripts define them: names, columns, SQL types and keys.  The
// data generator writes every table through this description, so the scripts stay the one place that
// says what a table holds.
#pragma once

#include <string>
#include <vector>

struct TDemoColumn {
    std::string name;
    int sqlType = 0;  // SqlType* code of sqltypenames.h
    int size = 0;     // characters of a text, precision of a number
    int digits = 0;   // decimals of a DECIMAL
    bool key = false; // NOT NULL: part of the table's key
};

struct TDemoTable {
    std::string name;
    std::vector<TDemoColumn> columns;
    // The index of the column of that name (case ignored), or -1.
    int Find(const std::string& column) const;
};

// Reads every "CREATE TABLE name (" ... ");" of a creation script written one column a line.  Returns
// false with a message naming the file and line on a column whose type it does not know.
bool ReadCreationScript(const std::string& path, std::vector<TDemoTable>* tables, std::string* error);

// Case-insensitive equality of two names, as the SQL systems compare unquoted identifiers.
bool SameName(const std::string& a, const std::string& b);
