// Worker of the store concurrency tests: a second program storing into the same rows as the test.
// Arguments: model file, connection string, then one of
//   store <order> <attribute> <value>     reads the order, sets one value and stores it
//   lines <order> <first line> <count>    adds lines (amount = line number) to the order, one store each
// The exit code is 0 when every store succeeded, else the failed store's status.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "modelglobals.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "dmdfile.h"
#include "errstatus.h"
#include "sqlconnection.h"

namespace {

int Store(const char* order, const char* attribute, const char* value) {
    TDBRecord record("ORDERS");
    record.SetValue("ORDER_NO", order);
    record.Read();
    if (!record.IsOk())
        return record.GetStatus();
    record.SetValue(attribute, value);
    record.Update(0, 1);
    return record.GetStatus();
}

int Lines(const char* order, int first, int count) {
    for (int n = first; n < first + count; ++n) {
        TDBRecord line("ORDER_LINE");
        std::string number = std::to_string(n);
        line.SetValue("ORDER_NO", order);
        line.SetValue("LINE_NO", number.c_str());
        line.SetValue("PRODUCT", "P1");
        line.SetValue("AMOUNT", number.c_str());
        line.Insert(1);
        if (!line.IsOk()) {
            std::fprintf(stderr, "line %d: %s\n", n, RecordErrorStatus.GetMessage());
            return line.GetStatus();
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: record_worker <model> <connection> store|lines ...\n");
        return 200;
    }
    if (LoadDataModel(&DataModel, argv[1]) != 1)
        return 201;
    TSQLEnvironment environment;
    TSQLConnection start(&environment);
    if (start.DriverConnect(argv[2], 1) < 0) {
        std::fprintf(stderr, "%s\n", start.GetErrorMessage());
        return 202;
    }
    SqlEnvironment = &environment;
    DatabaseName[0] = '\0';
    int rc = 203;
    if (std::strcmp(argv[3], "store") == 0 && argc == 7)
        rc = Store(argv[4], argv[5], argv[6]);
    else if (std::strcmp(argv[3], "lines") == 0 && argc == 7)
        rc = Lines(argv[4], std::atoi(argv[5]), std::atoi(argv[6]));
    SqlEnvironment = nullptr;
    return rc;
}
