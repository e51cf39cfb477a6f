// The platform's part of the login's password hash (passwordhash.h): its random source, PBKDF2 with
// HMAC-SHA256, the upper-casing the login dialog applies to what is typed, and the wiping of a password's
// copy.  The program's are the Windows cryptography API and the ANSI code page (passwordcrypto_win.cpp).
#pragma once

#include <cstddef>
#include <string>

namespace korvel {
// `count` random bytes; false when the platform has no random source.
bool PasswordRandomBytes(unsigned char* bytes, size_t count);
// PBKDF2 with HMAC-SHA256 of `password` and the salt over `rounds` rounds into `hash`; false when refused.
bool PasswordKeyDerivation(const char* password, const unsigned char* salt, size_t saltSize,
                           unsigned long rounds, unsigned char* hash, size_t hashSize);
// Upper case as the login dialog upper-cases a typed password (the ANSI code page's letters).
void PasswordUpperCase(std::string& text);
// Overwrites the text's bytes where the compiler may not leave the write out.
void PasswordWipe(std::string& text);
} // namespace korvel

using namespace korvel;
