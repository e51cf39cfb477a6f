/*
 * Translates between the Unix paths of the test run's environment and the Z: drive paths of a
 * Windows build, and makes scratch folders from them. In a native build both conversions return
 * their argument, so callers need not ask which build they are in.
 */
#include "test_env.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <process.h>
#define KORVEL_GETPID _getpid
#else
#include <unistd.h>
#define KORVEL_GETPID getpid
#endif

std::string EnvValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string UnixToWindowsPath(const std::string& unixPath) {
#ifdef _WIN32
    // Only absolute Unix paths change: /tmp/a becomes Z:\tmp\a, and converting that again leaves
    // it alone.
    if (unixPath.empty() || unixPath[0] != '/') return unixPath;
    std::string out = "Z:";
    for (char c : unixPath) out += (c == '/') ? '\\' : c;
    return out;
#else
    return unixPath;
#endif
}

std::string WindowsToUnixPath(const std::string& windowsPath) {
#ifdef _WIN32
    std::string p = windowsPath;
    // Only the Z: drive maps to the Unix root; another drive letter stays, so C:\a becomes C:/a.
    if (p.size() >= 2 && (p[0] == 'Z' || p[0] == 'z') && p[1] == ':') p = p.substr(2);
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
#else
    return windowsPath;
#endif
}

std::string TestTmpUnix() {
    std::string dir = EnvValue("KORVEL_TEST_TMP");
    if (dir.empty()) dir = KORVEL_DEFAULT_TEST_TMP;
    return dir;
}

std::string TestTmpWindows() { return UnixToWindowsPath(TestTmpUnix()); }

std::string MakeTestDir(const std::string& hint) {
    static std::atomic<int> counter{0};
    std::string name = hint + "-" + std::to_string(KORVEL_GETPID()) + "-" + std::to_string(++counter);
    std::filesystem::path dir = std::filesystem::path(TestTmpWindows()) / name;
    std::error_code ec;
    // A folder left by an earlier process with the same id would otherwise bring its old files
    // along.
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}
