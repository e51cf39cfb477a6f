// The SQL dialect translator: any statement text, of exactly its length (no terminator to lean on), into
// each dialect.
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_seams.h"
#include "sqldialect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    std::unique_ptr<char[]> sql(new char[size + 1]);
    std::memcpy(sql.get(), data, size);
    for (TSqlDialect dialect : {TSqlDialect::SqlServer, TSqlDialect::Sqlite, TSqlDialect::Postgres}) {
        std::string out;
        TranslateSql(dialect, sql.get(), size, &out);
    }
    sql[size] = '\0';
    SqlDialectFromDbmsName(sql.get());
    return 0;
}
