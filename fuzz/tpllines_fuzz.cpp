// The import template file's entry reader, as LoadTemplate calls it (ReadTemplateFileEntry,
// shell/importtemplate.cpp), on a stream of any bytes.  Each key=value entry it reads is written as the
// template writer writes one (key="value") and read again: aborts when it does not come back the same.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_seams.h"
#include "importtemplate.h"
#include "tpllines.h"

namespace {

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    std::vector<char> bytes(data, data + size);
    if (bytes.empty())
        return 0;
    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "r");
    if (file == nullptr)
        return 0;
    std::string key, value, raw;
    for (int entries = 0; entries < 10000 && ReadTemplateFileEntry(file, &key, &value, &raw); entries++) {
        // A tag, a key the reader would take for one, and a value that is no line's text are not written.
        if (value.empty() || key.empty() || key[0] == '<' || value.find_first_of("\n") != std::string::npos)
            continue;
        char* written = nullptr;
        size_t writtenSize = 0;
        std::FILE* out = open_memstream(&written, &writtenSize);
        WriteTemplateValue(out, key.c_str(), value.c_str());
        std::fclose(out);
        std::FILE* again = fmemopen(written, writtenSize, "r");
        std::string backKey, backValue;
        bool read = again && ReadTemplateFileEntry(again, &backKey, &backValue, nullptr);
        if (again)
            std::fclose(again);
        std::string text(written, writtenSize);
        std::free(written);
        if (!read || backKey != key || backValue != value)
            Fail("an entry written does not read back", text);
    }
    std::fclose(file);
    return 0;
}
