// The field-values reader (reportlib/fieldvalues.cpp) on files with lines far longer than its buffer: the
// input is expanded, a byte 0xFE and a count k repeating the byte before them (k + 1) * 64 times, so that
// a few bytes make a memo of many thousand characters.  Byte 1 picks whether the report names its table
// ("Orders") and its caller's window (12345).  Aborts when the values read are not those of the file read
// line by line (text mode: CRs dropped; a line ends at LF, its text at a NUL; "TABLE " line, name=value
// lines up to "ENDREC", the window of the first "HWINDOW " line).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "asciitext.h"
#include "fuzz_seams.h"
#include "heapstr.h"
#include "paths.h"
#include "reportctx.h"

namespace {

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.substr(0, 200).c_str());
    std::abort();
}

std::string Expand(const uint8_t* data, size_t size) {
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFE && i + 1 < size && !out.empty()) {
            out.append((static_cast<size_t>(data[i + 1]) + 1) * 64, out.back());
            ++i;
        } else {
            out += static_cast<char>(data[i]);
        }
    }
    return out;
}

// The file's lines as the reader must see them.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (char c : bytes) {
        if (c == '\r')
            continue;
        if (c == '\n') {
            lines.push_back(line.substr(0, line.find('\0')));
            line.clear();
            open = false;
        } else {
            line += c;
            open = true;
        }
    }
    if (open)
        lines.push_back(line.substr(0, line.find('\0')));
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    if (size < 1)
        return 0;
    static const std::string folder = "/tmp/korvel-fieldvalues-long-fuzz-" + std::to_string(getpid());
    static const bool made = mkdir(folder.c_str(), 0700) == 0 || true;
    (void)made;
    static const std::string path = AbsolutePath("~FLDVALS.TMP", folder.c_str());
    const std::string bytes = Expand(data + 1, size - 1);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    report::TReportContext context;
    AssignString(&context.OutputDirectory, folder.c_str());
    const char* table = data[0] & 1 ? "Orders" : nullptr;
    const unsigned long long window = 12345;
    void* caller = data[0] & 2 ? reinterpret_cast<void*>(uintptr_t{window}) : nullptr;
    const int accepted = context.ReadFieldValues(table, caller);

    std::vector<std::string> lines = Lines(bytes);
    bool expected = !lines.empty() && SameNoCase(lines[0].c_str(), "TABLE ", 6) &&
                    (!table || SameNoCase(lines[0].c_str() + 6, table));
    if (expected && caller) {
        unsigned long long writer = 0;
        for (const std::string& line : lines)
            if (SameNoCase(line.c_str(), "HWINDOW ", 8)) {
                writer = std::strtoull(line.c_str() + 8, nullptr, 10);
                break;
            }
        expected = writer == window;
    }
    if (accepted != (expected ? 1 : 0))
        Fail(expected ? "a record of the table was refused" : "a record was taken that is not the caller's",
             lines.empty() ? "" : lines[0]);
    std::vector<std::pair<std::string, std::string>> values;
    for (size_t i = 1; expected && i < lines.size() && !SameNoCase(lines[i].c_str(), "ENDREC"); ++i) {
        size_t equals = lines[i].find('=');
        if (equals == std::string::npos || equals + 1 == lines[i].size())
            continue;
        std::string name = lines[i].substr(0, equals), value = lines[i].substr(equals + 1);
        bool replaced = false;
        for (auto& [seen, old] : values)
            if (SameNoCase(seen.c_str(), name.c_str())) {
                old = value;
                replaced = true;
                break;
            }
        if (!replaced)
            values.emplace_back(name, value);
    }
    size_t count = 0;
    for (report::TNamedValue* v = context.Values; v; v = static_cast<report::TNamedValue*>(v->Next))
        ++count;
    if (count != values.size())
        Fail("the values read are not the file's",
             std::to_string(count) + " of " + std::to_string(values.size()));
    for (const auto& [name, value] : values)
        if (context.GetValue(name.c_str()) != value)
            Fail("a value is not as the file has it", name);
    return 0;
}
