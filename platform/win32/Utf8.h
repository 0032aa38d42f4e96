// Wide (UTF-32 on this platform) text to UTF-8 for the libraries underneath.
#pragma once

#include <string>

namespace platform {

// Appends one character; false (nothing appended) for NUL, a surrogate or a
// value beyond Unicode.
bool AppendUtf8(std::string& out, wchar_t character);
// Converts a NUL-terminated string; invalid characters are skipped. Null gives "".
std::string Utf8FromWide(const wchar_t* text);

}  // namespace platform
