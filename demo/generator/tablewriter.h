// Writes the rows of one table through one prepared INSERT with bound parameters, on a connection whose
// transaction the caller commits: the bulk path of the data generator.
#pragma once

#include <string>
#include <vector>

#include "demoschema.h"
#include "sqlstatement.h"

class TTableWriter {
public:
    TTableWriter(TSQLConnection* connection, const TDemoTable* table);
    TTableWriter(const TTableWriter&) = delete;
    TTableWriter& operator=(const TTableWriter&) = delete;

    const TDemoTable& Table() const { return *table_; }
    // One row, a value per column in the table's order; the empty text is NULL.  False with Error()
    // when the value cannot be bound or the database refuses the row.
    bool Insert(const std::vector<std::string>& values);
    long Rows() const { return rows_; }
    const std::string& Error() const { return error_; }

private:
    bool Prepare();

    TSQLConnection* connection_;
    const TDemoTable* table_;
    TSQLStatement statement_;
    bool prepared_ = false;
    bool bound_ = false;
    long rows_ = 0;
    std::string error_;
};
