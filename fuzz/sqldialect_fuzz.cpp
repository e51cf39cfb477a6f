// The SQL dialect translator: any statement text, of exactly its length (no terminator to lean on), into
// each dialect.
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_seams.h"
#include "sqldialect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    // Exactly the statement's bytes, so that a read one past its length is caught.
    std::unique_ptr<char[]> sql(new char[size]);
    if (size > 0)
        std::memcpy(sql.get(), data, size);
    for (TSqlDialect dialect : {TSqlDialect::SqlServer, TSqlDialect::Sqlite, TSqlDialect::Postgres}) {
        std::string out;
        TranslateSql(dialect, sql.get(), size, &out);
    }
    SqlDialectFromDbmsName(FuzzText(data, size).c_str());
    return 0;
}
