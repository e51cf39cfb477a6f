// The import-template line reader on a stream of any bytes, with key and value buffers of sizes chosen by
// the first byte, and the writer on what it read.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz_seams.h"
#include "tpllines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    if (size < 2)
        return 0;
    size_t keySize = 1 + data[0] % 40;
    size_t valueSize = 1 + data[1] % 200;
    std::vector<char> bytes(data + 2, data + size);
    if (bytes.empty())
        return 0;
    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "r");
    if (file == nullptr)
        return 0;
    char* written = nullptr;
    size_t writtenSize = 0;
    std::FILE* out = open_memstream(&written, &writtenSize);
    std::vector<char> key(keySize), value(valueSize);
    for (int entries = 0; entries < 10000; entries++) {
        if (!ReadTemplateEntry(file, "WT", key.data(), key.size(), value.data(), value.size()))
            break;
        WriteTemplateValue(out, key.data(), value.data());
    }
    std::fclose(file);
    std::fclose(out);
    std::free(written);
    return 0;
}
