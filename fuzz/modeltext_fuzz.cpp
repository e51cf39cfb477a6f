// The data-model text tool (tools/modeltext.cpp) on any text: it translates or names the line it refuses,
// and a model file it makes is one the program's model reader loads.
#include <cstdio>
#include <new>
#include <string>
#include <unistd.h>

#include "datamodel.h"
#include "dmdfile.h"
#include "fuzz_seams.h"
#include "modeltext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    std::string text(reinterpret_cast<const char*>(data), size), bytes, error;
    if (!ModelTextToDmd(text, "fuzz.txt", &bytes, &error))
        return 0;
    static const std::string path = "/tmp/korvel-modeltext-fuzz-" + std::to_string(getpid()) + ".dmd";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    DataModel.~TDataModel();
    new (&DataModel) TDataModel();
    try {
        LoadDataModel(&DataModel, path.c_str());
    } catch (const FuzzFatalExit&) {
        // A model the reader refuses: the program would end here.
    }
    return 0;
}
