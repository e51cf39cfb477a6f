// An import's value conversion (shell/importrun.cpp, ConvertImportValue and AppendImportValue) on any
// text for an attribute of any type: byte 1 picks the type, byte 2 the column's length, then
// "picture NUL text".  Aborts when a value said to convert is no value of its type (a number that is no
// number, a text longer than its column or not the field's start, a date not in ISO form), or when the
// value appended after other values differs from the value on its own or touches what was there.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "datamodel.h"
#include "fuzz_seams.h"
#include "heapstr.h"
#include "importrun.h"
#include "sqltypenames.h"

namespace {

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

bool IsDigits(const std::string& text, size_t from, size_t n) {
    for (size_t i = from; i < from + n; ++i)
        if (i >= text.size() || text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    if (size < 2)
        return 0;
    static const int types[] = {SqlTypeChar,    SqlTypeVarchar, SqlTypeInteger, SqlTypeSmallInt,
                                SqlTypeDecimal, SqlTypeNumeric, SqlTypeDouble,  SqlTypeFloat,
                                SqlTypeReal,    SqlTypeDate,    SqlTypeTime,    SqlTypeTimestamp,
                                SqlTypeTinyInt, SqlTypeBit};
    std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
    // A line holding a NUL is refused before its values are converted.
    size_t split = rest.find('\0');
    std::string picture = split == std::string::npos ? std::string() : rest.substr(0, split);
    std::string text = split == std::string::npos ? rest : rest.substr(split + 1);
    if (text.find('\0') != std::string::npos)
        return 0;

    TAttribute a;
    a.type = types[data[0] % (sizeof types / sizeof types[0])];
    a.length = data[1] & 0x80 ? 0 : data[1];
    a.precision = data[1] & 0x40;
    AssignString(&a.picture, picture.c_str());

    std::string value, why;
    bool converted = ConvertImportValue(a, text, &value, &why);
    if (converted != why.empty() && converted)
        Fail("a converted value has a reason", why);
    if (!converted && why.empty())
        Fail("a refused value has no reason", text);
    std::string appended = "before\t", whyAppended;
    bool again = AppendImportValue(a, text, &appended, &whyAppended);
    if (again != converted || appended.compare(0, 7, "before\t") != 0 ||
        (converted && appended.substr(7) != value) || (!converted && appended != "before\t"))
        Fail("the value appended differs from the value on its own", text);
    if (!converted || text.empty())
        return 0;
    switch (a.type) {
    case SqlTypeChar:
    case SqlTypeVarchar: {
        size_t limit = a.length > 0 ? a.length : a.precision > 0 ? a.precision : text.size();
        if (value.size() > limit || text.compare(0, value.size(), value) != 0)
            Fail("a text is not the field's start within its column", text);
        break;
    }
    case SqlTypeDate:
        if (value.size() != 10 || !IsDigits(value, 0, 4) || value[4] != '-' || !IsDigits(value, 5, 2) ||
            value[7] != '-' || !IsDigits(value, 8, 2))
            Fail("a date is not in ISO form", value);
        break;
    case SqlTypeTime:
    case SqlTypeTimestamp:
        break;
    default: {
        // A field of blanks and money signs only is no number: NULL, as an empty field.
        char* end = nullptr;
        std::strtod(value.c_str(), &end);
        if (!value.empty() && end != value.c_str() + value.size())
            Fail("a number is no number", value);
        break;
    }
    }
    return 0;
}
