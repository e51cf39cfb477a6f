#include "connection.h"

#include <cstring>

TNetworkSettings NetworkSettings = {"(local)", "", "", 1};

std::string OdbcValue(const char* value) {
    if (!value)
        value = "";
    size_t length = std::strlen(value);
    bool edgeBlank = length && (value[0] == ' ' || value[length - 1] == ' ');
    if (!edgeBlank && !std::strpbrk(value, ";{}"))
        return value;
    std::string out = "{";
    for (const char* p = value; *p; ++p) {
        out += *p;
        if (*p == '}')
            out += '}';
    }
    return out + "}";
}

std::string BuildConnectionString(const TNetworkSettings& network, const char* database, const char* user,
                                  const char* password, bool nativeClient) {
    if (network.Dsn[0])
        return "DSN=" + OdbcValue(network.Dsn) + ";UID=" + OdbcValue(user) + ";PWD=" + OdbcValue(password);
    std::string s = nativeClient ? "DRIVER={SQL Native Client};" : "DRIVER={SQL Server};";
    s += "SERVER=" + OdbcValue(network.ServerName) + ";";
    if (database && *database)
        s += "DATABASE=" + OdbcValue(database) + ";";
    if (network.Trusted)
        return s + "Trusted_Connection=Yes;";
    return s + "UID=" + OdbcValue(user) + ";PWD=" + OdbcValue(password) + ";";
}
