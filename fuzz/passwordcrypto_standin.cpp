// The platform's part of the password hash for the native fuzz build, which has no Windows cryptography
// API: a counter for the random source and a quick keyed mix for PBKDF2.  The hash is no protection here;
// what the target checks is the program's own part (passwordhash.cpp): which values are taken for a hash
// already, which are hashed, and the stored form's shape.
#include <cstdint>
#include <cstring>

#include "passwordcrypto.h"

bool korvel::PasswordRandomBytes(unsigned char* bytes, size_t count) {
    static uint8_t next = 0;
    for (size_t i = 0; i < count; ++i)
        bytes[i] = next++;
    return true;
}

bool korvel::PasswordKeyDerivation(const char* password, const unsigned char* salt, size_t saltSize,
                                   unsigned long rounds, unsigned char* hash, size_t hashSize) {
    uint64_t mix = 1469598103934665603ull ^ rounds;
    for (size_t i = 0; i < saltSize; ++i)
        mix = (mix ^ salt[i]) * 1099511628211ull;
    for (const char* p = password; *p; ++p)
        mix = (mix ^ static_cast<unsigned char>(*p)) * 1099511628211ull;
    for (size_t i = 0; i < hashSize; ++i) {
        mix = (mix ^ i) * 1099511628211ull;
        hash[i] = static_cast<unsigned char>(mix >> 56);
    }
    return true;
}

void korvel::PasswordUpperCase(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

void korvel::PasswordWipe(std::string& text) {
    std::memset(text.data(), 0, text.size());
}
