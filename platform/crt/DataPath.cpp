#include "platform/crt/DataPath.h"

#include <vector>

#include "platform/win32/Utf8.h"

namespace platform {
namespace {
std::string& Folder() {
  static std::string folder = "data";
  return folder;
}
}  // namespace

void SetDataFolder(const std::string& folder) { Folder() = folder.empty() ? std::string("data") : folder; }
const std::string& DataFolder() { return Folder(); }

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

  std::string path = Folder();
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
