// File names joined to and taken relative to folders (Windows paths, "\" between components).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The name itself when it holds ":"; otherwise the folder, a "\" unless the folder ends with one, and
// the name without one leading "\".  The result is shared and overwritten by the next call.
const char* AbsolutePath(const char* name, const char* folder);

// AbsolutePath's result (in a second shared result) when a file of that path exists, else `name`.
const char* ExistingFilePath(const char* name, const char* folder);

// Writes into `destination` (of `destinationSize` characters with the terminator; a longer result is
// cut) the path of `file` relative to `folder`: "\sub\x.txt" for C:\data\sub\x.txt and C:\data,
// "\..\sub\x.txt" for the folder C:\data\other; the file path unchanged when the first characters
// differ.
void RelativePath(char* destination, size_t destinationSize, const char* file, const char* folder);

namespace korvel {
// The path as the file system names it: Windows drops the dots and blanks that end the last part of a
// path ("x.csv. " is the file x.csv), so two texts that differ only there are one file.  A last part of
// dots alone ("." or "..") names a folder and is kept.
std::string FileSystemPath(std::string_view path);
} // namespace korvel

using namespace korvel;
