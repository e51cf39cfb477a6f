/*
 * Builds and checks salted password hashes kept as printable text: a mark, the encoded salt and
 * the encoded derived key. HashPassword draws a new salt for each call, so the same password gives
 * different texts; for a stored hash PasswordMatches reads the salt back, derives again and
 * compares. Neither changes the case of the password, while StoredPasswordForm upper-cases before
 * hashing, so a typed password must arrive upper-cased to match.
 */
#include "passwordhash.h"

#include <cstring>

#include "asciitext.h"
#include "passwordcrypto.h"

namespace {

constexpr char MARK[] = "$k1$";
constexpr size_t MARK_LENGTH = 4;
constexpr size_t SALT_BYTES = 8;
constexpr size_t SALT_CHARS = 11; // ceil(8 * 8 / 6)
constexpr size_t HASH_BYTES = 11;
constexpr size_t HASH_CHARS = 15; // ceil(11 * 8 / 6)
static_assert(MARK_LENGTH + SALT_CHARS + HASH_CHARS == PASSWORD_HASH_LENGTH);

constexpr char ALPHABET[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Takes the bits from the top in groups of six and fills the last group with zeros on the right:
// the single byte 0xFF gives 63 and then binary 110000 = 48, the text "zk".
std::string Encode(const unsigned char* bytes, size_t count) {
    std::string text;
    unsigned bits = 0, held = 0;
    for (size_t i = 0; i < count; ++i) {
        bits = (bits << 8) | bytes[i];
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += ALPHABET[(bits >> held) & 0x3F];
        }
    }
    if (held)
        text += ALPHABET[(bits << (6 - held)) & 0x3F];
    return text;
}

// False when a character is outside the alphabet or the text does not hold `count` bytes.
bool Decode(const char* text, size_t length, unsigned char* bytes, size_t count) {
    unsigned bits = 0, held = 0;
    size_t out = 0;
    for (size_t i = 0; i < length; ++i) {
        const char* at = std::strchr(ALPHABET, text[i]);
        // strchr also finds the terminating null of ALPHABET, so a null character needs its own
        // test.
        if (!text[i] || !at)
            return false;
        bits = (bits << 6) | static_cast<unsigned>(at - ALPHABET);
        held += 6;
        if (held >= 8) {
            held -= 8;
            if (out < count)
                bytes[out++] = static_cast<unsigned char>((bits >> held) & 0xFF);
        }
    }
    return out == count;
}

// The round count is not part of the stored text, so after a change of PASSWORD_HASH_ROUNDS
// existing hashes no longer match.
bool Derive(const char* password, const unsigned char* salt, unsigned char* hash) {
    return PasswordKeyDerivation(password, salt, SALT_BYTES, PASSWORD_HASH_ROUNDS, hash, HASH_BYTES);
}

std::string Compose(const unsigned char* salt, const unsigned char* hash) {
    return std::string(MARK) + Encode(salt, SALT_BYTES) + Encode(hash, HASH_BYTES);
}

} // namespace

std::string korvel::HashPassword(const char* password) {
    unsigned char salt[SALT_BYTES], hash[HASH_BYTES];
    if (!PasswordRandomBytes(salt, sizeof(salt)))
        return std::string();
    if (!Derive(password ? password : "", salt, hash))
        return std::string();
    return Compose(salt, hash);
}

bool korvel::IsPasswordHash(const char* stored) {
    unsigned char salt[SALT_BYTES], hash[HASH_BYTES];
    // The length test comes before the decoding, so that the fixed offsets stay inside the text.
    return stored && std::strlen(stored) == PASSWORD_HASH_LENGTH &&
           std::strncmp(stored, MARK, MARK_LENGTH) == 0 &&
           Decode(stored + MARK_LENGTH, SALT_CHARS, salt, SALT_BYTES) &&
           Decode(stored + MARK_LENGTH + SALT_CHARS, HASH_CHARS, hash, HASH_BYTES);
}

bool korvel::PasswordMatches(const char* stored, const char* typed) {
    if (!typed)
        typed = "";
    if (!stored || !*stored)
        return !*typed;
    if (!IsPasswordHash(stored))
        return std::strcmp(stored, typed) == 0;
    unsigned char salt[SALT_BYTES], hash[HASH_BYTES];
    Decode(stored + MARK_LENGTH, SALT_CHARS, salt, SALT_BYTES);
    if (!Derive(typed, salt, hash))
        return false;
    std::string again = Compose(salt, hash);
    // Collects the differences of all characters instead of stopping at the first, so the time
    // taken does not tell where they are.
    unsigned char differ = 0;
    for (size_t i = 0; i < PASSWORD_HASH_LENGTH; ++i)
        differ |= static_cast<unsigned char>(again[i] ^ stored[i]);
    return differ == 0;
}

bool korvel::StoredLoginPassword(const char* table, const char* column, const char* value,
                                 std::string* stored) {
    if (!SameNoCase(table, LOGIN_TABLE) || !SameNoCase(column, LOGIN_PASSWORD_COLUMN) ||
        IsPasswordHash(value))
        return false;
    *stored = StoredPasswordForm(value);
    // An empty text means that hashing failed, which is reported as false too.
    return !stored->empty();
}

std::string korvel::StoredPasswordForm(std::string_view text) {
    std::string password(text);
    // Text already in hash form is returned as it is, so that it is not hashed a second time.
    if (IsPasswordHash(password.c_str()))
        return password;
    PasswordUpperCase(password);
    std::string hash = HashPassword(password.c_str());
    PasswordWipe(password);
    return hash;
}
