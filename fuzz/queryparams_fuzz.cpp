// The parameter block of a VIEW command and the values typed into it, down to the where clause they
// make.  The input is "block NUL clause NUL value NUL value ...".  The property: no typed value changes
// the clause's shape.  The clause made with the typed values and the one made with a plain value must
// be the same text once the contents of their literals are set aside.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_seams.h"
#include "queryparams.h"
#include "sqlscan.h"

namespace {

// The text with the inside of every literal and quoted name left out, as SQL Server reads it (comments,
// nested ones included, are the scanner's to tell apart: a value never goes into one).
std::string Shape(const std::string& sql) {
    std::string out;
    size_t from = 0;
    for (auto span : SqlQuotedSpans(TSqlDialect::SqlServer, sql.data(), sql.size())) {
        out += sql.substr(from, span.first + 1 - from) + "<q>";
        from = span.second;
    }
    return out + sql.substr(std::min(from, sql.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            pieces.emplace_back();
        else
            pieces.back() += static_cast<char>(data[i]);
    }
    if (pieces.size() < 2)
        return 0;
    TQueryParameterList typed, plain;
    ParseParameterBlock(pieces[0].c_str(), &typed);
    ParseParameterBlock(pieces[0].c_str(), &plain);
    size_t k = 2;
    for (auto* p = static_cast<TQueryParameter*>(typed.First); p;
         p = static_cast<TQueryParameter*>(p->Next)) {
        p->Prompt();
        p->Default();
        std::string value = k < pieces.size() ? pieces[k++] : std::string();
        p->SetValue(p->Kind() == PARAM_TYPE_DATE ? TypedDateToIso(value.c_str()).c_str() : value.c_str());
    }
    for (auto* p = static_cast<TQueryParameter*>(plain.First); p; p = static_cast<TQueryParameter*>(p->Next))
        p->SetValue("v");
    std::string made = SubstituteParameters(pieces[1].c_str(), typed);
    std::string reference = SubstituteParameters(pieces[1].c_str(), plain);
    // A clause that leaves a literal, bracket or comment open is the command author's to mend (the server
    // refuses it whatever is typed); it is not judged.
    if (!SqlFragmentEnclosed(TSqlDialect::SqlServer, reference.data(), reference.size()))
        return 0;
    if (Shape(made) != Shape(reference)) {
        std::fprintf(stderr, "a typed value changed the clause:\n%s\n=> %s\n(with plain values: %s)\n",
                     pieces[1].c_str(), made.c_str(), reference.c_str());
        std::abort();
    }
    return 0;
}
