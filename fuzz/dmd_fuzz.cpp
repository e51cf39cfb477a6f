// The data-model file reader on a file of any bytes: it loads, refuses, or ends with its format error, and
// never reads past the file or a buffer.
#include <cstdio>
#include <new>
#include <string>
#include <unistd.h>

#include "datamodel.h"
#include "dmdfile.h"
#include "fuzz_seams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    static const std::string path = "/tmp/korvel-dmd-fuzz-" + std::to_string(getpid()) + ".dmd";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    DataModel.~TDataModel();
    new (&DataModel) TDataModel();
    try {
        LoadDataModel(&DataModel, path.c_str());
    } catch (const FuzzFatalExit&) {
        // A damaged file: the program would end here.
    }
    return 0;
}
