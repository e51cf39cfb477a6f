// The field-values file a form leaves for the report it starts ("~FLDVALS.TMP": "TABLE name", "name=value"
// lines, "ENDREC", "HWINDOW n"), read by a report's context on a file of any bytes.  Byte 1 picks whether
// the report names its table and its caller's window.
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "fuzz_seams.h"
#include "heapstr.h"
#include "paths.h"
#include "reportctx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    if (size < 1)
        return 0;
    static const std::string folder = "/tmp/korvel-fieldvalues-fuzz-" + std::to_string(getpid());
    static const bool made = mkdir(folder.c_str(), 0700) == 0 || true;
    (void)made;
    // Where the context looks for it (the folder and name joined the program's way).
    static const std::string path = AbsolutePath("~FLDVALS.TMP", folder.c_str());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    report::TReportContext context;
    AssignString(&context.OutputDirectory, folder.c_str());
    const char* table = data[0] & 1 ? "Orders" : nullptr;
    void* caller = data[0] & 2 ? reinterpret_cast<void*>(uintptr_t{12345}) : nullptr;
    if (context.ReadFieldValues(table, caller))
        for (report::TNamedValue* v = context.Values; v; v = static_cast<report::TNamedValue*>(v->Next))
            context.GetValue(v->Name);
    return 0;
}
