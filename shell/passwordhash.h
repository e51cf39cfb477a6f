// Login passwords as UserIds.NPassword keeps them: a salted, deliberately slow hash (PBKDF2 with HMAC-SHA256
// from the platform's cryptography API), never the password itself.  The column holds at most 30
// characters, so the stored form is compact:
//
//     "$k1$" + 11 characters of salt (8 random bytes) + 15 characters of hash (11 bytes)
//
// in the 64-character alphabet "./0-9A-Za-z".  The mark "$k1$" tells a hash from a password stored in clear
// by an older program or typed into the table by hand; such a value still logs its user in once, and the
// login then replaces it by its hash (UserIds is edited through an ordinary entity form, so clear values
// keep arriving).
#pragma once

#include <string>
#include <string_view>

namespace korvel {

// Where the login looks for passwords: the column NPassword of table UserIds.
constexpr char LOGIN_TABLE[] = "UserIds";
constexpr char LOGIN_PASSWORD_COLUMN[] = "NPassword";

constexpr int PASSWORD_HASH_LENGTH = 30;
// PBKDF2 rounds of the "$k1$" form; changing it needs a new mark, or stored hashes stop matching.
constexpr unsigned long PASSWORD_HASH_ROUNDS = 60000;

// The stored form of a password (as typed after the login's upper-casing), with a fresh random salt;
// empty when the platform refuses (no random source or no PBKDF2).
std::string HashPassword(const char* password);
// Whether a stored value is a hash of this form (else it is an old clear value).
bool IsPasswordHash(const char* stored);
// Whether `typed` is the password of the stored value: a hash is recomputed with its salt and compared
// in constant time; a clear value must equal the typed text exactly (letter case included).  A null or
// empty stored value matches only an empty typed text.
bool PasswordMatches(const char* stored, const char* typed);
// A password that reaches the table from outside the login dialog (an import) in its stored form: a
// value that is a hash already stays as it is; any other is upper-cased as the login dialog upper-cases
// what is typed, and hashed, so it is never kept in clear.  Empty when it cannot be hashed (it must then
// not be stored).
std::string StoredPasswordForm(std::string_view text);
// The records' stored-value form (modelglobals.h StoredValueForm): a password an entity form stores in
// UserIds.NPassword is written in its stored form, as an import's is.  False for every other column, and
// for a value that is a hash already.
bool StoredLoginPassword(const char* table, const char* column, const char* value, std::string* stored);

} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
