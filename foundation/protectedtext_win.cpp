#include "protectedtext.h"

#include <windows.h>
#include <wincrypt.h>

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
}  // namespace

std::string ProtectText(const std::string& text) {
    DATA_BLOB in{static_cast<DWORD>(text.size()), reinterpret_cast<BYTE*>(const_cast<char*>(text.data()))};
    DATA_BLOB out{};
    if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::string();
    static const char hex[] = "0123456789ABCDEF";
    std::string result;
    for (DWORD i = 0; i < out.cbData; ++i) {
        result += hex[out.pbData[i] >> 4];
        result += hex[out.pbData[i] & 15];
    }
    LocalFree(out.pbData);
    return result;
}

std::string UnprotectText(const std::string& value) {
    if (value.empty() || value.size() % 2)
        return value;
    std::string bytes;
    for (size_t i = 0; i < value.size(); i += 2) {
        int high = HexDigit(value[i]), low = HexDigit(value[i + 1]);
        if (high < 0 || low < 0)
            return value;
        bytes += static_cast<char>(high * 16 + low);
    }
    DATA_BLOB in{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return value;
    std::string text(reinterpret_cast<const char*>(out.pbData), out.cbData);
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return text;
}
