/*
 * Turns rows of text into database rows: the first Insert() prepares one INSERT with a marker per
 * column, and each row then sends its values through those markers. Preparing and binding are
 * remembered in prepared_ and bound_, so later rows only replace parameter values. A failed step
 * leaves its reason in error_ and the row uncounted.
 */
#include "tablewriter.h"

#include "numbers.h"

TTableWriter::TTableWriter(TSQLConnection* connection, const TDemoTable* table)
    : connection_(connection), table_(table), statement_(connection) {}

// Columns A and B of table T give "INSERT INTO T (A, B) VALUES (?, ?)".
bool TTableWriter::Prepare() {
    std::string names, markers;
    for (const TDemoColumn& c : table_->columns) {
        names += (names.empty() ? "" : ", ") + c.name;
        markers += markers.empty() ? "?" : ", ?";
    }
    std::string sql = "INSERT INTO " + table_->name + " (" + names + ") VALUES (" + markers + ")";
    if (statement_.Prepare(sql.c_str()) < 0) {
        error_ = table_->name + ": " + statement_.GetErrorMessage();
        return false;
    }
    prepared_ = true;
    return true;
}

bool TTableWriter::Insert(const std::vector<std::string>& values) {
    if (!prepared_ && !Prepare())
        return false;
    for (size_t i = 0; i < table_->columns.size(); ++i) {
        const TDemoColumn& c = table_->columns[i];
        // A row shorter than the column list is padded with empty text; surplus values are
        // ignored.
        const char* value = i < values.size() ? values[i].c_str() : "";
        // A decimal goes as its column holds it, also to SQLite, which would keep every digit.
        std::string rounded;
        if (ScaledDecimalText(c.sqlType, c.digits, value, &rounded))
            value = rounded.c_str();
        int marker = static_cast<int>(i);
        int rc = bound_ ? statement_.SetParamValue(marker, value)
                        : statement_.BindParam(marker, c.sqlType, c.size, c.digits, value);
        if (rc < 0) {
            error_ = table_->name + "." + c.name + " = '" + value + "': " + statement_.GetErrorMessage();
            return false;
        }
    }
    // Set only after a whole row is bound: a failure halfway through the first row makes the next
    // Insert() bind from marker 0 again.
    bound_ = true;
    if (statement_.Execute() < 0) {
        std::string row;
        for (const std::string& v : values)
            row += (row.empty() ? "" : ", ") + v;
        error_ = table_->name + " (" + row + "): " + statement_.GetErrorMessage();
        return false;
    }
    ++rows_;
    return true;
}
