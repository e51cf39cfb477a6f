/*
 * Builds absolute and relative Windows paths as plain text; only ExistingFilePath asks the file
 * system anything, and it does so on the path that AbsolutePath has joined. Each of these two
 * keeps its own static string, so a returned pointer holds its text until that function runs
 * again. RelativePath writes to the caller's buffer instead.
 */
#include "paths.h"

#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "asciitext.h"

namespace {

// A folder does not count as a file: CreateFileA without backup semantics fails on one, and
// S_ISREG refuses it.
bool FileExists(const char* path) {
#ifdef _WIN32
    // Opened for no access with read sharing, so a file that another program holds still counts.
    HANDLE handle =
        CreateFileA(path, 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(handle);
    return true;
#else
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
#endif
}

void CopyBounded(char* destination, size_t destinationSize, const std::string& text) {
    if (destinationSize == 0)
        return;
    // One place is kept for the terminator, so a buffer of 4 takes at most 3 characters.
    size_t n = text.size() < destinationSize - 1 ? text.size() : destinationSize - 1;
    std::memcpy(destination, text.data(), n);
    destination[n] = '\0';
}

} // namespace

const char* AbsolutePath(const char* name, const char* folder) {
    static std::string result;
    if (!name)
        name = "";
    if (!folder)
        folder = "";
    if (std::strchr(name, ':')) {
        result = name;
        return result.c_str();
    }
    result = folder;
    if (result.empty() || result.back() != '\\')
        result += '\\';
    result += name[0] == '\\' ? name + 1 : name;
    return result.c_str();
}

const char* ExistingFilePath(const char* name, const char* folder) {
    static std::string result;
    result = AbsolutePath(name, folder);
    if (FileExists(result.c_str()))
        return result.c_str();
    return name;
}

void RelativePath(char* destination, size_t destinationSize, const char* file, const char* folder) {
    if (!file)
        file = "";
    if (!folder)
        folder = "";
    if (file[0] != folder[0]) {
        CopyBounded(destination, destinationSize, file);
        return;
    }
    // The shared run starts with the drive ("C:\") and grows by whole components of the file's folder.
    size_t shared = 0;
    if (const char* colon = std::strchr(file, ':'); colon && colon[1] == '\\')
        shared = static_cast<size_t>(colon - file) + 2;
    size_t folderLength = std::strlen(folder);
    if (shared > folderLength || !SameNoCase(file, folder, shared)) {
        CopyBounded(destination, destinationSize, file);
        return;
    }
    // For C:\data\sub\x.txt and the folder C:\data\other the run grows from 3 to 7 and stops at
    // "sub". The test of folder[end] keeps C:\data from matching the start of C:\database.
    for (;;) {
        size_t componentStart = shared < std::strlen(file) && file[shared] == '\\' ? shared + 1 : shared;
        const char* next = std::strchr(file + componentStart, '\\');
        if (!next)
            break; // the file's own name never joins the run
        size_t end = static_cast<size_t>(next - file);
        if (end > folderLength || !SameNoCase(file, folder, end) ||
            (folder[end] != '\0' && folder[end] != '\\'))
            break;
        shared = end;
    }
    std::string relative = "\\";
    // Each folder component beyond the shared run costs one step up: "\other" gives one "..\", and
    // the result is "\..\sub\x.txt".
    for (const char* p = folder + shared; *p;) {
        while (*p == '\\')
            ++p;
        if (!*p)
            break;
        relative += "..\\";
        while (*p && *p != '\\')
            ++p;
    }
    const char* rest = file + shared;
    while (*rest == '\\')
        ++rest;
    relative += rest;
    CopyBounded(destination, destinationSize, relative);
}

std::string korvel::FileSystemPath(std::string_view path) {
    const size_t separator = path.find_last_of("\\/:");
    const size_t partStart = separator == std::string_view::npos ? 0 : separator + 1;
    std::string_view part = path.substr(partStart);
    // Tested before the trimming below, which would strip ".." to nothing. A path that ends in a
    // separator has an empty last part and also returns unchanged.
    if (part.find_first_not_of('.') == std::string_view::npos)
        return std::string(path);
    while (!part.empty() && (part.back() == '.' || part.back() == ' '))
        part.remove_suffix(1);
    return std::string(path.substr(0, partStart)) + std::string(part);
}
