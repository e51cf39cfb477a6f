/*
 * Implements the password hash's platform functions on the Windows cryptography API and the ANSI
 * text functions. Nothing is kept between calls; the key derivation opens and closes its provider
 * each time.
 */
#include "passwordcrypto.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstring>

bool korvel::PasswordRandomBytes(unsigned char* bytes, size_t count) {
    // A null provider handle is allowed here only together with this flag. An NTSTATUS of 0 or
    // more means success.
    return BCryptGenRandom(nullptr, bytes, static_cast<ULONG>(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG) >= 0;
}

bool korvel::PasswordKeyDerivation(const char* password, const unsigned char* salt, size_t saltSize,
                                   unsigned long rounds, unsigned char* hash, size_t hashSize) {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr,
                                    BCRYPT_ALG_HANDLE_HMAC_FLAG) < 0)
        return false;
    NTSTATUS status =
        BCryptDeriveKeyPBKDF2(algorithm, reinterpret_cast<PUCHAR>(const_cast<char*>(password)),
                              static_cast<ULONG>(std::strlen(password)), const_cast<PUCHAR>(salt),
                              static_cast<ULONG>(saltSize), rounds, hash, static_cast<ULONG>(hashSize), 0);
    BCryptCloseAlgorithmProvider(algorithm, 0);
    return status >= 0;
}

void korvel::PasswordUpperCase(std::string& text) {
    // Works in place up to the terminating null; the length stays the same.
    CharUpperA(text.data());
}

void korvel::PasswordWipe(std::string& text) {
    SecureZeroMemory(text.data(), text.size());
}
