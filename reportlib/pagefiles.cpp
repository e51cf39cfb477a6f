#include "pagefiles.h"

#include <cstdio>
#include <string>

namespace korvel {
namespace {

void EnsureFile(const char* folder, const char* name, const unsigned char* data, size_t size) {
    std::string path = folder;
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
    path += name;
    if (std::FILE* existing = std::fopen(path.c_str(), "rb")) {
        std::fclose(existing);
        return;
    }
    // Written under a name of its own and renamed, so a page opened meanwhile never finds half a file.
    std::string partial = path + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file)
        return;
    bool written = std::fwrite(data, 1, size, file) == size;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(partial.c_str(), path.c_str()) != 0)
        std::remove(partial.c_str());
}

} // namespace

void EnsurePageFiles(const char* folder) {
    if (!folder || !*folder)
        return;
    EnsureFile(folder, "sitad.jpg", SITAD_JPG, SITAD_JPG_SIZE);
    EnsureFile(folder, "calculator.htm", CALCULATOR_HTM, CALCULATOR_HTM_SIZE);
}

} // namespace korvel
