// Where a test may write, and how a Windows test program names those places.
#pragma once

#include <string>

// The scratch folder of the test run as a Unix path (drivers under wine take Unix paths) and as the
// Windows path the program itself uses (Z:\... under wine).
std::string TestTmpUnix();
std::string TestTmpWindows();
// A new, empty folder below the scratch folder, unique to this process and call; Windows path.
std::string MakeTestDir(const std::string& hint);
// Converts a Unix path to the Windows path of wine's Z: drive (identity in a native build).
std::string UnixToWindowsPath(const std::string& unixPath);
std::string WindowsToUnixPath(const std::string& windowsPath);
// The value of an environment variable, or the empty text.
std::string EnvValue(const char* name);
