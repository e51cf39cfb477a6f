// Worker of the parent-counter concurrency test: loads the test model, draws counters from one parent row
// and writes them to a file, one a line.  Arguments: model file, connection string, output file, count.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "modelglobals.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "dmdfile.h"
#include "parentcounter.h"
#include "sqlconnection.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: counter_draw <model> <connection> <output> <count>\n");
        return 2;
    }
    if (LoadDataModel(&DataModel, argv[1]) != 1) return 3;
    TSQLEnvironment environment;
    TSQLConnection start(&environment);
    if (start.DriverConnect(argv[2], 1) < 0) {
        std::fprintf(stderr, "%s\n", start.GetErrorMessage());
        return 4;
    }
    SqlEnvironment = &environment;
    DatabaseName[0] = '\0';
    TDBRecord line("ORDER_LINE");
    line.SetValue("ORDER_NO", "A1");
    std::ofstream out(argv[3]);
    int count = std::atoi(argv[4]);
    for (int i = 0; i < count; ++i) {
        int value = NextParentCounter(&line, "ORDERS", "LINE_COUNT");
        if (value <= 0) return 5;
        out << value << "\n";
    }
    SqlEnvironment = nullptr;
    return 0;
}
