/*
 * Encodes wide characters as UTF-8, one at a time, into a string that the caller owns.
 */
#include "platform/win32/Utf8.h"

#include <cstdint>

namespace platform {

bool AppendUtf8(std::string& out, wchar_t character) {
  const auto c = static_cast<std::uint32_t>(character);
  // The unsigned cast turns a negative wchar_t into a huge value, so the upper limit rejects it
  // too.
  if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC, for example, becomes E2 82 AC: the top 4 bits, then two groups of 6.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return true;
}

std::string Utf8FromWide(const wchar_t* text) {
  std::string out;
  for (; text != nullptr && *text != L'\0'; ++text) AppendUtf8(out, *text);
  return out;
}

}  // namespace platform
