// Secrets kept in settings files: the database password that korvel saves is stored as the hexadecimal
// text of the platform's per-user data protection, never in clear, and both deliverables read it back.
#pragma once

#include <string>

// The protected form of the text: hexadecimal digits (upper case); "" when the platform refuses.
std::string ProtectText(const std::string& text);
// A value in the protected form turned back into the text; any other value (a password written by hand
// into the file) is given back unchanged.
std::string UnprotectText(const std::string& value);
