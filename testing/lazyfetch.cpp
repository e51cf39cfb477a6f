#include "lazyfetch.h"

#include "asciitext.h"

namespace {

bool Names(const std::string& connection, const char* key) {
    std::string lower;
    for (char c : connection)
        lower += AsciiLower(c);
    std::string wanted;
    for (const char* k = key; *k; ++k)
        wanted += AsciiLower(*k);
    size_t at = lower.find(wanted + "=");
    return at != std::string::npos && (at == 0 || lower[at - 1] == ';');
}

void Add(std::string* connection, const char* key, const char* value) {
    if (Names(*connection, key))
        return;
    if (!connection->empty() && connection->back() != ';')
        *connection += ';';
    *connection += std::string(key) + "=" + value + ";";
}

} // namespace

std::string WithLazyFetch(const std::string& connection) {
    std::string result = connection;
    if (Names(connection, "DRIVER") && connection.find("SQLite") != std::string::npos) {
        // NOTE: SQLite3 ODBC reads the whole result at execute unless StepAPI is on; a stepping cursor holds
        // a read lock, which WAL keeps from blocking other connections' writes.
        Add(&result, "StepAPI", "1");
        Add(&result, "JournalMode", "WAL");
    } else if (connection.find("PostgreSQL") != std::string::npos) {
        // NOTE: psqlODBC reads the whole result at execute unless it declares a cursor and fetches from it.
        Add(&result, "UseDeclareFetch", "1");
        Add(&result, "Fetch", "100");
    }
    return result;
}
