// The import template file's entry reader, as LoadTemplate calls it (ReadTemplateFileEntry,
// shell/importtemplate.cpp), on a stream of any bytes.  Each value it reads is written as SaveTemplate
// writes one (WriteTemplateFileEntry, under one of the keys a template file has) and read again: aborts
// when it does not come back under that key with the same text.
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_seams.h"
#include "importtemplate.h"

namespace {

// The keys SaveTemplate writes values under: a value read under any other key is written under one of
// these, as the save would write it after the load kept it.
const char* const SAVED_KEYS[] = {"Name",           "InputFilename", "OutputTable",
                                  "FieldSeperator", "MappedTo",      "Value"};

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
        // A tag has no value, and an empty value is not written.
        if (value.empty())
            continue;
        const char* savedKey = SAVED_KEYS[static_cast<size_t>(entries) % std::size(SAVED_KEYS)];
        for (const char* saved : SAVED_KEYS)
            if (key == saved)
                savedKey = saved;
        char* written = nullptr;
        size_t writtenSize = 0;
        std::FILE* out = open_memstream(&written, &writtenSize);
        WriteTemplateFileEntry(out, savedKey, value);
        std::fclose(out);
        std::FILE* again = fmemopen(written, writtenSize, "r");
        std::string backKey, backValue;
        bool read = again && ReadTemplateFileEntry(again, &backKey, &backValue, nullptr);
        if (again)
            std::fclose(again);
        std::string text(written, writtenSize);
        std::free(written);
        if (!read || backKey != savedKey || backValue != value)
            Fail("an entry written does not read back", text);
    }
    std::fclose(file);
    return 0;
}
