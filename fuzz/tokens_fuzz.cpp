// Tokens and paths: the input is a separator byte, a size byte and two texts on two lines; every token and
// path function runs on them, into buffers of exactly the chosen size.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_seams.h"
#include "paths.h"
#include "tokens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    if (size < 2)
        return 0;
    char separator = static_cast<char>(data[0]);
    size_t bufferSize = 1 + data[1] % 48;
    std::string input = FuzzText(data + 2, size - 2);
    size_t newline = input.find('\n');
    std::string first = input.substr(0, newline);
    std::string second = newline == std::string::npos ? "" : input.substr(newline + 1);
    const char* source = first.c_str();

    std::vector<char> token(bufferSize);
    int length = static_cast<int>(std::strlen(source));
    for (int start = 0, steps = 0; start <= length + 1 && steps < 1000; steps++)
        start = CopyToken(token.data(), token.size(), source, separator, start) + 1;
    for (int start = 0, steps = 0; start <= length + 1 && steps < 1000; steps++)
        start = CopyQuotedToken(token.data(), token.size(), source, separator, start) + 1;

    CopyToken(token.data(), token.size(), source, separator, length + data[1]);
    CopyQuotedToken(token.data(), token.size(), source, separator, length + data[1]);

    std::vector<char> edited(first.begin(), first.end());
    edited.push_back('\0');
    StripQuotes(edited.data());
    TrimBlanks(edited.data());
    ReplaceChar(edited.data(), separator, '_');

    AbsolutePath(source, second.c_str());
    ExistingFilePath(source, second.c_str());
    std::vector<char> relative(bufferSize);
    RelativePath(relative.data(), relative.size(), source, second.c_str());
    return 0;
}
