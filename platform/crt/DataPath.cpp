#include "platform/crt/DataPath.h"

#include <cstdint>
#include <vector>

namespace platform {

namespace {

bool AppendUtf8(std::string& out, wchar_t wc) {
  const auto c = static_cast<std::uint32_t>(wc);
  if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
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

}  // namespace

std::optional<std::string> ResolveDataPath(const std::wstring& name) {
  // Split on either separator; the first component must be "data".
  std::vector<std::wstring> parts(1);
  for (wchar_t c : name) {
    if (c == L'\\' || c == L'/')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  if (parts.size() < 2 || parts[0] != L"data") return std::nullopt;

  std::string path = "data";
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::wstring& part = parts[i];
    // Empty components ("data\\\\x", a trailing separator), "." and ".." are
    // refused; so is a drive letter or stream name (a colon).
    if (part.empty() || part == L"." || part == L"..") return std::nullopt;
    if (part.find(L':') != std::wstring::npos) return std::nullopt;
    path += '/';
    for (wchar_t c : part)
      if (!AppendUtf8(path, c)) return std::nullopt;
  }
  return path;
}

std::optional<std::string> ResolveDataPath(const wchar_t* name) {
  if (name == nullptr) return std::nullopt;
  return ResolveDataPath(std::wstring(name));
}

bool OpenDataFile(const std::wstring& name, std::ifstream& stream) {
  const std::optional<std::string> path = ResolveDataPath(name);
  if (!path) return false;
  stream.open(*path, std::ios::binary);
  return stream.is_open();
}

}  // namespace platform
