// LOAD on a dump file of any bytes (shell/tabledump.cpp): its head lines (the table's name, the escape
// mark, the column line checked against the entity) and its values, grouped, converted and bound into an
// SQLite table through the SQLite ODBC driver, as the program loads a table.  Byte 1 picks the table's
// unique key (none: the key test is a query), whether the table is emptied first, whether the file is
// loaded into the login's table (UserIds, whose form asks the security PIN and whose passwords are stored
// as their hash: the program's StoredLoginPassword over a stand-in of the platform's cryptography) and
// whether the PIN is refused.  Aborts when a line after the head is neither stored, found there, nor
// skipped with its reason, when a refused PIN lets a row in or says nothing, or when a password stands
// in the table in clear.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "datamodel.h"
#include "dmdfile.h"
#include "foundationglobals.h"
#include "fuzz_seams.h"
#include "linereader.h"
#include "modelglobals.h"
#include "modeltext.h"
#include "passwordhash.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "tabledump.h"
#include "tablepin.h"

namespace {

const char* const ProbeModel = R"(
entity Load_Probe
caption = Load Probe
filename = probe.tab

attribute Probe_No
label = Probe No
sqltype = INTEGER
key = 1

attribute Site
label = Site
sqltype = CHAR(4)
key = 1

attribute Taken_At
label = Taken At
sqltype = TIMESTAMP

attribute Note
label = Note
sqltype = VARCHAR(40)

attribute Amount
label = Amount
sqltype = DECIMAL(10,2)

attribute Day
label = Day
sqltype = DATE

attribute Shown
label = Shown
sqltype = VARCHAR(10)
shadow = 1
defaultvalue = "Note"

entity UserIds
caption = User Ids
filename = userids.tab
pinprotected = 1

attribute User_Id
label = User Id
sqltype = CHAR(10)
key = 1

attribute NPassword
label = Password
sqltype = VARCHAR(30)
)";

bool pinAccepted = true;

bool AnswerPin(void*, const TEntity*) {
    return pinAccepted;
}

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

void Exec(TSQLConnection& connection, const char* sql) {
    TSQLStatement statement(&connection);
    if (statement.ExecDirect(sql) < 0)
        Fail("the table could not be made", statement.GetErrorMessage());
}

struct TSetup {
    std::string Folder = "/tmp/korvel-dumpload-fuzz-" + std::to_string(getpid());
    TSQLEnvironment Environment;
    TSQLConnection* Connection = nullptr;
    int Keys = -1; // whether the table has its unique key now
    TSetup() {
        std::string bytes, error;
        if (!ModelTextToDmd(ProbeModel, "probe.txt", &bytes, &error))
            Fail("the probe model does not translate", error);
        std::string model = Folder + ".dmd";
        std::FILE* file = std::fopen(model.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        if (!LoadDataModel(&DataModel, model.c_str()))
            Fail("the probe model does not load", model);
        SqlEnvironment = &Environment;
        std::remove((Folder + ".db").c_str());
        Connection = new TSQLConnection(&Environment);
        std::string connect = "DRIVER={SQLite3};Database=" + Folder + ".db";
        if (Connection->DriverConnect(connect.c_str(), 1) < 0)
            Fail("cannot connect", Connection->GetErrorMessage());
        Exec(*Connection,
             "CREATE TABLE UserIds (User_Id char(10) NOT NULL PRIMARY KEY, NPassword varchar(30) NULL)");
        AskTablePin = AnswerPin;
        StoredValueForm = StoredLoginPassword;
    }
};

long CountRows(TSQLConnection& connection, const char* table) {
    TSQLStatement statement(&connection);
    std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
    int rc = statement.ExecDirect(sql.c_str()) < 0 ? -1 : statement.Fetch();
    if (rc != 0 && rc != 1)
        Fail("the rows cannot be counted", statement.GetErrorMessage());
    int length = 0;
    const char* text = statement.ColumnText(0, &length);
    return text ? std::atol(text) : 0;
}

// A password of the table that is no hash: one the load stored in clear.
std::string ClearPassword(TSQLConnection& connection) {
    TSQLStatement statement(&connection);
    if (statement.ExecDirect("SELECT NPassword FROM UserIds") < 0)
        Fail("the passwords cannot be read", statement.GetErrorMessage());
    for (int rc; (rc = statement.Fetch()) == 0 || rc == 1;) {
        int length = 0;
        const char* text = statement.ColumnText(0, &length);
        if (text && *text && !IsPasswordHash(text))
            return text;
    }
    return std::string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    static TSetup setup;
    if (size < 1)
        return 0;
    // The entity's table: with its keys unique, or without an index (the key test is then a query).
    const int keys = data[0] & 1;
    if (keys != setup.Keys) {
        TSQLStatement drop(setup.Connection);
        drop.ExecDirect("DROP TABLE IF EXISTS Load_Probe");
        Exec(*setup.Connection,
             keys ? "CREATE TABLE Load_Probe (Probe_No int NOT NULL, Site char(4) NOT NULL, "
                    "Taken_At timestamp NULL, Note varchar(40) NOT NULL, Amount decimal(10,2) "
                    "NULL, Day date NULL, PRIMARY KEY (Probe_No, Site))"
                  : "CREATE TABLE Load_Probe (Probe_No int NOT NULL, Site char(4) NOT NULL, "
                    "Taken_At timestamp NULL, Note varchar(40) NOT NULL, Amount decimal(10,2) "
                    "NULL, Day date NULL)");
        setup.Keys = keys;
    }
    const bool users = data[0] & 4;
    const char* table = users ? "UserIds" : "Load_Probe";
    if (data[0] & 2) {
        TSQLStatement statement(setup.Connection);
        statement.ExecDirect((std::string("DELETE FROM ") + table).c_str());
    }
    pinAccepted = !(data[0] & 8);
    const long before = CountRows(*setup.Connection, table);
    const std::string path = setup.Folder + ".dmp";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    TTableTransfer t;
    try {
        t = LoadTableTransfer(nullptr, table, path.c_str());
    } catch (const FuzzFatalExit&) {
        Fail("the load ended the program", path);
    }
    if (users && !pinAccepted) {
        if (t.Ok || t.Rows || t.Notes.empty() || CountRows(*setup.Connection, table) != before)
            Fail("a load whose PIN was refused went on or said nothing", path);
        return 0;
    }
    if (users) {
        std::string clear = ClearPassword(*setup.Connection);
        if (!clear.empty())
            Fail("a loaded password stands in the table in clear", clear);
    }
    if (!t.Ok)
        return 0;
    // Every line after the two head lines is stored, found there already, or skipped with a note.
    TLineReader reader;
    reader.Open(path.c_str());
    std::string line;
    long lines = 0;
    while (reader.Next(line) != TLineKind::End)
        ++lines;
    long body = lines > 2 ? lines - 2 : 0;
    if (t.Rows + t.Present + t.Skipped != body)
        Fail("a line is not accounted for", std::to_string(t.Rows) + " stored, " + std::to_string(t.Present) +
                                                " there, " + std::to_string(t.Skipped) + " skipped of " +
                                                std::to_string(body));
    if (t.Skipped > 0 && t.Notes.empty())
        Fail("a line was skipped without its reason", path);
    return 0;
}
