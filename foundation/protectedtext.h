// Secrets kept in INI files (the database password of [Network]): written as hexadecimal text of the
// platform's per-user data protection, never in clear, and read back through it.  Both deliverables read
// the key this way.
#pragma once

#include <cstddef>
#include <string>

// The hexadecimal text of the protected bytes of `plain`; empty when the platform refuses.
std::string ProtectText(const char* plain);
// The secret of a stored value into `plain` (`size` characters with the terminator): the unprotected
// text when `stored` is protected text this user can read, else `stored` itself unchanged (a value
// typed into the file by hand).
void UnprotectText(const char* stored, char* plain, size_t size);
