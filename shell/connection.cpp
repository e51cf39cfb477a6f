/*
 * Holds the network settings and turns them into an ODBC connection string.
 */
#include "connection.h"

#include <cstring>

TNetworkSettings NetworkSettings = {"(local)", "", "", 1};

std::string BuildConnectionString(const TNetworkSettings& network, const char* database, const char* user,
                                  const char* password, bool nativeClient) {
    // A DSN takes precedence: server, database, driver choice and Trusted are then ignored, and
    // user and password are sent.
    if (network.Dsn[0])
        return "DSN=" + OdbcValue(network.Dsn) + ";UID=" + OdbcValue(user) + ";PWD=" + OdbcValue(password);
    std::string s = nativeClient ? "DRIVER={SQL Native Client};" : "DRIVER={SQL Server};";
    s += "SERVER=" + OdbcValue(network.ServerName) + ";";
    if (database && *database)
        s += "DATABASE=" + OdbcValue(database) + ";";
    // Returns before the login is added, so a trusted string carries no password.
    if (network.Trusted)
        return s + "Trusted_Connection=Yes;";
    return s + "UID=" + OdbcValue(user) + ";PWD=" + OdbcValue(password) + ";";
}
