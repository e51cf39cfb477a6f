// Times loading a large generated data model: 300 entities of 30 attributes each, with validations,
// calculations, defaults at store and relationships with where clauses, so that reading the file and
// resolving the model (links, SQL types, compiling every expression) are measured together.  The baseline
// is the floor any loader pays: reading the same file into memory and walking its bytes once.  Each figure
// is the best of interleaved rounds (bench_rounds.h).  Run with `./korvel bench model_load_bench`, or:
//
//   model_load_bench [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "bench_rounds.h"
#include "datamodel.h"
#include "dmdfile.h"
#include "modeltext.h"

namespace {

constexpr int Entities = 300;
// Counts TOTAL as well, so GenerateModel's loop writes A0 to A28 and TOTAL is the thirtieth. It
// must stay at 16 or more, because TOTAL's formula names A14.
constexpr int Attributes = 30;

std::string EntityName(int e) {
    return "ENTITY_" + std::to_string(e);
}

// Builds the whole model as text, with the same content on every call. The expression count is
// kept by hand beside each line that adds one, so a new validation, default or where clause needs
// its own increment. With 30 attributes an entity has 20 from the switch, one in TOTAL and one in
// NEXT: 22, or 6,600 over 300 entities.
std::string GenerateModel(int* expressions) {
    std::string text = "name = BENCH\ntitle = Benchmark plant\n";
    text += "codelist GRADES\nitem A\ntext = First\nitem B\ntext = Second\n";
    *expressions = 0;
    for (int e = 0; e < Entities; e++) {
        std::string name = EntityName(e);
        std::string next = EntityName((e + 1) % Entities);
        // Adding Entities before the remainder keeps the number from going negative: entity 0 gets
        // (0 + 299) % 300 = 299. The entities thus form a ring, and ENTITY_0 already names one
        // that comes last in the text.
        std::string previous = EntityName((e + Entities - 1) % Entities);
        text += "entity " + name + "\ncaption = Entity " + std::to_string(e) + "\n";
        text += "findcolumns = A0, A1 ORDER BY A0\n";
        for (int a = 0; a < Attributes - 1; a++) {
            text += "attribute A" + std::to_string(a) + "\nlabel = Attribute " + std::to_string(a) + "\n";
            text += "x = " + std::to_string(10 + a) + "\ny = " + std::to_string(12 * a) + "\n";
            // The remainder picks the kind of attribute, so the kinds repeat every six: A0, A6,
            // A12, A18 and A24 are all key columns.
            switch (a % 6) {
            case 0:
                text += "sqltype = INTEGER\nkey = 1\nmandatory = 1\n";
                break;
            case 1:
                text += "sqltype = NUMERIC(12,2)\nvalidation = A" + std::to_string(a) + " >= 0 AND A" +
                        std::to_string(a) + " < 100000\n";
                ++*expressions;
                break;
            case 2:
                // The smallest a here is 2, so both names exist: A8 becomes A7 * 2 + A6 / 4, a
                // numeric and a key column.
                text += "sqltype = NUMERIC(12,2)\nderived = 1\ndefaultvalue = A" + std::to_string(a - 1) +
                        " * 2 + A" + std::to_string(a - 2) + " / 4\n";
                ++*expressions;
                break;
            case 3:
                text += "sqltype = VARCHAR(40)\ndefaultatstore = UCASE(A" + std::to_string(a) + ")\n";
                ++*expressions;
                break;
            case 4:
                text += "sqltype = CHAR(1)\ncodelistname = GRADES\nvalidation = A" + std::to_string(a) +
                        " IN ('A', 'B')\n";
                ++*expressions;
                break;
            case 5:
                text += "sqltype = DATE\n";
                break;
            }
        }
        // The last attribute: a calculated shadow reading derived values.
        text += "attribute TOTAL\nsqltype = NUMERIC(14,2)\nshadow = 1\ndefaultvalue = A2 + A8 + A14\n";
        ++*expressions;
        // Both ends of a link must agree: ENTITY_0's NEXT and ENTITY_1's PREVIOUS name each other
        // as reverse and give the same primary and foreign entity. Only NEXT carries a where
        // clause, so a pair adds one expression.
        text += "relationship NEXT\nwithent = " + next + "\nrevname = PREVIOUS\nprimaryentname = " + name +
                "\nforeignentname = " + next + "\ntomany = 1\nlookuptype = 1\n" + "whereclause = A0 > 0\n";
        ++*expressions;
        text += "relationship PREVIOUS\nwithent = " + previous +
                "\nrevname = NEXT\nprimaryentname = " + previous + "\nforeignentname = " + name + "\n";
    }
    text += "option USE_FOR_UPDATE_CLAUSE\nvalue = Y\n";
    return text;
}

// The baseline: the file's bytes into memory, and one pass over them.
double ReadBytes(const char* path, unsigned* check) {
    auto start = std::chrono::steady_clock::now();
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    unsigned sum = 0;
    for (unsigned char c : data)
        sum = sum * 31 + c;
    *check = sum;
    return BenchSeconds(start);
}

// Rebuilds the global model in place before the clock starts, so each round loads into a fresh
// object and the teardown of the last one is not timed. The load stands left of && so that it
// still runs after an earlier failure, while *ok, once false, stays false.
double LoadModel(const char* path, bool* ok) {
    DataModel.~TDataModel();
    new (&DataModel) TDataModel();
    auto start = std::chrono::steady_clock::now();
    *ok = LoadDataModel(&DataModel, path) && *ok;
    return BenchSeconds(start);
}

} // namespace

int main(int argc, char** argv) {
    StartBenchTimeLimit("model_load_bench", 600);
    // Text that is not a number gives 0 from atoi, which becomes one round, as does a negative
    // count.
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : BenchDefaultRounds;
    int expressions = 0;
    std::string text = GenerateModel(&expressions);
    std::string bytes, error;
    if (!ModelTextToDmd(text, "generated", &bytes, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const char* path = "model_load_bench.dmd";
    {
        // The inner block closes the stream, so the bytes are flushed before the first round reads
        // the file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    bool ok = true;
    unsigned check = 0;
    // The results follow the order of the list: best[0] is the read, best[1] the load.
    std::vector<double> best =
        BestOfInterleavedRounds(rounds, {{"read", [&] { return ReadBytes(path, &check); }},
                                         {"load", [&] { return LoadModel(path, &ok); }}});
    if (!ok) {
        std::fprintf(stderr, "the model did not load\n");
        return 1;
    }
    std::printf("model: %d entities x %d attributes, %d expressions, %zu bytes\n", Entities, Attributes,
                expressions, bytes.size());
    PrintBenchRatio("loading the model", "reading the file's bytes", best[0], "LoadDataModel (read and resolve)",
                    best[1], rounds);
    std::remove(path);
    return 0;
}
