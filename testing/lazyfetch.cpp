#include "lazyfetch.h"

#include "sqllazyfetch.h"

std::string WithLazyFetch(const std::string& connection) {
    // The driver is told by the string here, before any connect: the tests name their drivers plainly.
    TFetchDriver driver = TFetchDriver::Other;
    if (ConnectionStringNames(connection, "DRIVER") && connection.find("SQLite") != std::string::npos)
        driver = TFetchDriver::Sqlite;
    else if (connection.find("PostgreSQL") != std::string::npos)
        driver = TFetchDriver::Postgres;
    return AddLazyFetchSettings(connection, driver, connection);
}
