// The view-document wizard's path check (reportlib/docpath.cpp) on any text: byte 1 picks the servers the
// settings name ("host" or none) and whether the types are the default list or "pdf"; the rest is the path.
// Aborts when a path given with a prefix for the object manager ("\\?\", "\\.\", "\??\", "\\?\UNC\" ...)
// is judged otherwise than the path it names.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "docpath.h"
#include "fuzz_seams.h"

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The path carries a prefix of its own: adding one would name another object.
bool Prefixed(const std::string& path) {
    return path.size() >= 4 && IsSeparator(path[3]) &&
           ((IsSeparator(path[0]) && IsSeparator(path[1]) && (path[2] == '?' || path[2] == '.')) ||
            (IsSeparator(path[0]) && path[1] == '?' && path[2] == '?'));
}

void Same(const std::string& named, const std::string& prefixed, report::TDocumentPath verdict,
          const std::string& types, const std::string& servers) {
    if (report::CheckDocumentPath(prefixed.c_str(), types, servers) != verdict) {
        std::fprintf(stderr, "'%s' is judged otherwise than '%s'\n", prefixed.c_str(), named.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    if (size < 1)
        return 0;
    const std::string servers = data[0] & 1 ? "host, files" : "";
    const std::string types = data[0] & 2 ? "pdf" : report::DEFAULT_DOCUMENT_TYPES;
    // The record's value is a C string: it ends at a NUL.
    std::string path(reinterpret_cast<const char*>(data + 1), size - 1);
    path.resize(std::char_traits<char>::length(path.c_str()));
    report::TDocumentPath verdict = report::CheckDocumentPath(path.c_str(), types, servers);
    if (Prefixed(path))
        return 0;
    if (path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        std::string rest = path.substr(2);
        for (const char* prefix : {"\\\\?\\UNC\\", "\\??\\UNC\\", "//?/unc/", "\\\\.\\UNC\\", "/?\?/UNC/"})
            Same(path, prefix + rest, verdict, types, servers);
    } else if (path.size() >= 3 && path[1] == ':' && IsSeparator(path[2]) &&
               ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'))) {
        for (const char* prefix : {"\\\\?\\", "\\??\\", "//./", "\\\\./", "/?\?/"})
            Same(path, prefix + path, verdict, types, servers);
    }
    return 0;
}
