/*
 * Turns a secret into hexadecimal text and back. ProtectText encrypts first and then writes two
 * digits a byte; UnprotectText undoes this in reverse, through FromHex and then the decryption. If
 * either step fails, the stored text itself goes to CopyOut, which is how a hand-typed value gets
 * through.
 */
#include "protectedtext.h"

#include <windows.h>
#include <wincrypt.h>

#include <cstring>
#include <vector>

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// On failure the bytes decoded so far stay in the vector, so it counts only after true.
bool FromHex(const char* text, std::vector<BYTE>* bytes) {
    size_t n = std::strlen(text);
    if (n == 0 || n % 2)
        return false;
    for (size_t i = 0; i < n; i += 2) {
        int high = HexValue(text[i]), low = HexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        // "3F" gives 3 * 16 + 15 = 63.
        bytes->push_back(static_cast<BYTE>(high * 16 + low));
    }
    return true;
}

void CopyOut(const char* text, size_t length, char* plain, size_t size) {
    if (!size)
        return;
    // One place is kept for the terminator: length 10 with size 8 copies 7 characters.
    size_t n = length < size - 1 ? length : size - 1;
    std::memcpy(plain, text, n);
    plain[n] = '\0';
}

} // namespace

std::string ProtectText(const char* plain) {
    DATA_BLOB in{static_cast<DWORD>(std::strlen(plain)), reinterpret_cast<BYTE*>(const_cast<char*>(plain))};
    DATA_BLOB out{};
    if (!CryptProtectData(&in, L"korvel", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::string();
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (DWORD i = 0; i < out.cbData; ++i) {
        hex += digits[out.pbData[i] >> 4];
        hex += digits[out.pbData[i] & 15];
    }
    LocalFree(out.pbData);
    return hex;
}

void UnprotectText(const char* stored, char* plain, size_t size) {
    std::vector<BYTE> bytes;
    DATA_BLOB out{};
    if (FromHex(stored, &bytes)) {
        DATA_BLOB in{static_cast<DWORD>(bytes.size()), bytes.data()};
        if (CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
            // ProtectText leaves the terminator out of the protected bytes, so the length must
            // come from cbData.
            CopyOut(reinterpret_cast<const char*>(out.pbData), out.cbData, plain, size);
            SecureZeroMemory(out.pbData, out.cbData);
            LocalFree(out.pbData);
            return;
        }
    }
    CopyOut(stored, std::strlen(stored), plain, size);
}
