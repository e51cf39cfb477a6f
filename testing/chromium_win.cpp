#include "chromium.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "test_env.h"

namespace {
long FileSize(const std::string& windowsPath) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(windowsPath.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return static_cast<long>(data.nFileSizeLow);
}
// The path as the path of a file URL: a blank (which would also split the command line) and the URL's
// own delimiters are percent-encoded.
std::string FileUrlPath(const std::string& path) {
    std::string url;
    for (char c : path) {
        if (c == ' ' || c == '%' || c == '#' || c == '?') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            url += escaped;
        } else {
            url += c;
        }
    }
    return url;
}
// The Unix name chromium needs.  A Windows path may differ from the file's own name in letter case (the
// export dialog's file-name box writes everything in lower case), which Windows ignores and a Unix program
// does not: Wine's own lookup gives the name as it is on disk.
std::string UnixFileName(const std::string& windowsPath) {
    using UnixNameOf = char*(CDECL*)(const WCHAR*);
    static auto unixNameOf = reinterpret_cast<UnixNameOf>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    int length = MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, nullptr, 0);
    if (!unixNameOf || length <= 0)
        return WindowsToUnixPath(windowsPath);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide.data(), length);
    char* name = unixNameOf(wide.c_str());
    if (!name)
        return WindowsToUnixPath(windowsPath);
    std::string unixName = name;
    HeapFree(GetProcessHeap(), 0, name);
    return unixName;
}
}  // namespace

bool RenderPageToPng(const std::string& page, const std::string& png, std::string* why) {
    return RenderPageToPng(page, png, 1000, 800, why);
}

bool RenderPageToPng(const std::string& page, const std::string& png, int width, int height,
                     std::string* why) {
    const char* chromium = "/usr/bin/chromium";
    if (GetFileAttributesA("Z:\\usr\\bin\\chromium") == INVALID_FILE_ATTRIBUTES) {
        *why = "chromium is not installed (`./korvel test` installs Debian's chromium)";
        return false;
    }
    DeleteFileA(png.c_str());
    // Chromium writes no picture into a folder that does not exist (a fresh checkout has no screenshots
    // folder until a test makes it).
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(png).parent_path(), ignored);
    std::string profile = MakeTestDir("chromium-profile");
    std::string command = std::string(chromium) +
                          " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
                          " --disable-background-networking --disable-component-update --disable-sync"
                          " --hide-scrollbars --window-size=" +
                          std::to_string(width) + "," + std::to_string(height) +
                          " --user-data-dir=" + UnixFileName(profile) + " --screenshot=" + UnixFileName(png) +
                          " file://" + FileUrlPath(UnixFileName(page));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        *why = "chromium could not be started: error " + std::to_string(GetLastError());
        return false;
    }
    WaitForSingleObject(process.hProcess, 60000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The process handle of a Linux program may be signalled before chromium has even written the picture
    // (on a busy machine well over ten seconds later): wait for a file whose size has stopped changing.
    long last = -1;
    for (int i = 0; i < 900; ++i) {
        long size = FileSize(png);
        if (size > 0 && size == last)
            break;
        last = size;
        Sleep(100);
    }
    if (FileSize(png) <= 0) {
        *why = "chromium wrote no picture " + png;
        return false;
    }
    return true;
}

bool PngShowsMoreThanABlankPage(const std::string& png, std::string* why) {
    std::string blankPage = MakeTestDir("blank-page") + "\\blank.htm";
    std::ofstream(WindowsToUnixPath(blankPage)) << "<html><body></body></html>\n";
    std::string blankPng = blankPage + ".png";
    if (!RenderPageToPng(blankPage, blankPng, why))
        return false;
    long blank = FileSize(blankPng), page = FileSize(png);
    if (page < 2 * blank + 2000) {
        *why = png + " (" + std::to_string(page) + " bytes) looks no different from an empty page (" +
               std::to_string(blank) + " bytes)";
        return false;
    }
    return true;
}

bool DumpPageDom(const std::string& page, std::string* dom, std::string* why) {
    if (GetFileAttributesA("Z:\\usr\\bin\\chromium") == INVALID_FILE_ATTRIBUTES) {
        *why = "chromium is not installed (`./korvel test` installs Debian's chromium)";
        return false;
    }
    std::string folder = MakeTestDir("chromium-dom");
    std::string out = folder + "\\dom.html";
    DeleteFileA(out.c_str());
    std::string profile = MakeTestDir("chromium-profile");
    // Chromium prints the document to its standard output: a shell sends it into a file.
    std::string command = "/bin/sh -c \"exec /usr/bin/chromium --headless --no-sandbox --disable-gpu --disable-quic"
                          " --no-first-run --disable-background-networking --disable-component-update"
                          " --disable-sync --user-data-dir='" +
                          UnixFileName(profile) + "' --dump-dom 'file://" + FileUrlPath(UnixFileName(page)) +
                          "' > '" + UnixFileName(folder) + "/dom.html' 2>/dev/null\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        *why = "chromium could not be started: error " + std::to_string(GetLastError());
        return false;
    }
    WaitForSingleObject(process.hProcess, 60000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // As with a picture, the process handle may be signalled long before chromium has printed the
    // document: wait until it ends with the closing html tag.
    for (int i = 0; i < 900; ++i) {
        std::ifstream file(WindowsToUnixPath(out), std::ios::binary);
        dom->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        size_t end = dom->find_last_not_of(" \r\n");
        if (end != std::string::npos && end >= 6 && dom->substr(end - 6, 7) == "</html>")
            break;
        Sleep(100);
    }
    if (dom->empty()) {
        *why = "chromium printed no document for " + page;
        return false;
    }
    return true;
}
