// The SQL dialect translator's promises on any statement text: every "?" marker kept in its order, and
// no literal cut open or grown by the translation (sql_properties.h).  A broken promise aborts.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_seams.h"
#include "sql_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    std::string sql(reinterpret_cast<const char*>(data), size);
    for (TSqlDialect dialect : {TSqlDialect::Sqlite, TSqlDialect::Postgres}) {
        std::string broken = sqlproperties::Check(dialect, sql);
        if (!broken.empty()) {
            std::fprintf(stderr, "%s\n", broken.c_str());
            std::abort();
        }
    }
    return 0;
}
