// The import template file as the import wizard loads it, on a file of any bytes; what it read is saved
// and loaded again, and must come back the same template.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

#include "fuzz_seams.h"
#include "importtemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    static const std::string path = "/tmp/korvel-tpl-fuzz-" + std::to_string(getpid()) + ".tpl";
    static const std::string again = "/tmp/korvel-tpl-fuzz-" + std::to_string(getpid()) + "-again.tpl";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    WizardTemplate read;
    if (!LoadTemplate(&read, path.c_str()))
        return 0;
    read.FilePath = again;
    if (!SaveTemplate(&read))
        return 0;
    WizardTemplate back;
    LoadTemplate(&back, again.c_str());
    // What the file does not keep: the wizard's list rows, a fixed value left empty (nothing is fixed) and an
    // empty mapping (written as none).
    std::erase_if(read.FixedValues, [](const WizardFieldValue& v) { return v.Value.empty(); });
    for (auto& f : read.Fields)
        if (f.MappedTo.empty())
            f.MappedTo = MAPPED_TO_NONE;
    if (!(back == read)) {
        std::fprintf(stderr, "the template saved and loaded again differs\n");
        std::abort();
    }
    return 0;
}
