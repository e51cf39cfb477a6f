// The expression compiler and evaluator on any text, against the small orders model: compiled on an
// entity chosen by the first byte, then evaluated without a record and on a filled record, for a receiving
// type chosen by the second byte.
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "datamodel.h"
#include "dbrecord.h"
#include "dmdfile.h"
#include "expression.h"
#include "fuzz_seams.h"
#include "recordfactory.h"

namespace {

void LoadModelOnce() {
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    const char* path = std::getenv("KORVEL_FUZZ_MODEL");
    if (LoadDataModel(&DataModel, path != nullptr ? path : KORVEL_FUZZ_MODEL) != 1)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    LoadModelOnce();
    if (size < 2)
        return 0;
    static const char* const entities[] = {"ORDERS", "ORDERLINE", "CUSTOMER", "LOOPS"};
    static const struct {
        int type, precision, scale;
    } targets[] = {{12, 8192, 0}, {4, 10, 0}, {2, 10, 2}, {2, 18, 0}, {91, 10, 0}, {1, 3, 0}, {8, 15, 0}};
    const char* entity = entities[data[0] % 4];
    const auto& target = targets[data[1] % (sizeof targets / sizeof targets[0])];
    std::string text = FuzzText(data + 2, size - 2);
    // After a \x01 come the record's own values, as a damaged or unusual row would hold them.
    std::string values;
    if (size_t mark = text.find('\x01'); mark != std::string::npos) {
        values = text.substr(mark + 1);
        text.resize(mark);
    }

    try {
        TExpression expression;
        if (!expression.Compile(entity, text.c_str()))
            return 0;
        std::vector<char> output(8192);
        expression.Evaluate(nullptr, output.data(), target.type, target.precision, target.scale);
        std::unique_ptr<TDBRecord> record(CreateDBRecord(entity));
        if (data[0] % 4 == 0) {
            record->SetValue("QTY", "3");
            record->SetValue("PRICE", "2.5");
            record->SetValue("NOTE", "abc");
            record->SetValue("ORDERDATE", "2024-02-29");
            record->SetValue("BIG", "123456789012");
        }
        if (!values.empty()) {
            static const char* const names[] = {"QTY", "PRICE", "NOTE", "ORDERDATE", "BIG"};
            size_t from = 0;
            for (const char* name : names) {
                size_t end = values.find('\x01', from);
                record->SetValue(name, values.substr(from, end - from).c_str());
                if (end == std::string::npos)
                    break;
                from = end + 1;
            }
        }
        expression.Evaluate(record.get(), output.data(), target.type, target.precision, target.scale);
    } catch (const FuzzFatalExit&) {
    }
    return 0;
}
