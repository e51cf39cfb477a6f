// The lines of the outside files read through the shared line reader (an import's data file, a table
// dump being loaded) and what each reader makes of a line.  Byte 1 picks the import's separator and
// quote handling, then the rest is the file.  Aborts when the reader loses, adds or moves a byte, or when
// an escaped dump value does not come back as it was written.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "dumpfields.h"
#include "fuzz_seams.h"
#include "importrun.h"
#include "linereader.h"

namespace {

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

// The lines the reader must give: split at CR LF, LF or a lone CR, without a UTF-8 mark before the first;
// the last line needs no end.
std::vector<std::string> ExpectedLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    // A UTF-8 mark before the first line is no part of its text (a file saved by Notepad or a spreadsheet).
    if (!lines.empty() && lines[0].compare(0, 3, "\xEF\xBB\xBF") == 0)
        lines[0].erase(0, 3);
    return lines;
}

void DumpFields(const std::string& line) {
    std::vector<std::string_view> fields;
    SplitFields(line, fields);
    std::vector<std::string> copies = SplitTabs(line);
    if (copies.size() != fields.size())
        Fail("the two field splits differ", line);
    std::string value;
    for (size_t k = 0; k < fields.size(); ++k) {
        if (copies[k] != fields[k])
            Fail("the two field splits differ", line);
        UnescapeField(fields[k], value);
        StripFieldQuotes(fields[k]);
    }
    // A line's bytes as one value, escaped as a dump writes it, reads back as itself.
    std::string written = "x\t" + line;
    EscapeTail(written, 2);
    SplitFields(written, fields);
    if (fields.size() != 2 || !UnescapeField(fields[1], value) || value != line)
        Fail("an escaped value does not read back", line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    if (size < 1)
        return 0;
    static const std::string path = "/tmp/korvel-datalines-fuzz-" + std::to_string(getpid()) + ".txt";
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    static const char separators[] = {',', '\t', ';', '|', ' ', '"', '\0', '\\'};
    WizardTemplate t;
    t.Separator = separators[data[0] & 7];
    t.RemoveQuotes = (data[0] >> 3) & 1;

    std::vector<std::string> expected = ExpectedLines(bytes);
    TLineReader reader;
    if (!reader.Open(path.c_str()))
        return 0;
    std::string line;
    size_t n = 0;
    for (TLineKind kind; (kind = reader.Next(line)) != TLineKind::End;) {
        if (kind == TLineKind::Failed)
            Fail("the reader failed on a readable file", std::to_string(n));
        if (n >= expected.size() || line != expected[n])
            Fail("a line is not as the file has it", std::to_string(n + 1));
        if ((kind == TLineKind::NulLine) != (line.find('\0') != std::string::npos))
            Fail("a NUL line is not told apart", std::to_string(n + 1));
        if (reader.LineNumber() != static_cast<long>(n + 1))
            Fail("the line number is wrong", std::to_string(n + 1));
        ++n;
        std::vector<std::string> fields = SplitImportLine(t, line);
        if (fields.empty())
            Fail("an import line gave no field", line);
        DumpFields(line);
    }
    if (n != expected.size())
        Fail("lines were lost", std::to_string(n) + " of " + std::to_string(expected.size()));
    return 0;
}
