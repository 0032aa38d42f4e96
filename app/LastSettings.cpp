/*
 * Turns the dialog's choices into a short key=value text and back, and keeps that text in a file
 * under the user's configuration folder. Reading runs from a bounded file read into the parser; a
 * failure on the way ends in unset fields, so the caller cannot tell a missing file from an empty
 * one. Writing creates the parent folders, fills a temporary file and renames it over the target.
 * Both directions take the path from the caller, and an empty path makes them do nothing.
 */
#include "app/LastSettings.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/CommandLine.h"
#include "platform/crt/RegularFile.h"

namespace {

constexpr std::size_t kLargestFile = 4096;  // four short lines; anything larger is not ours

// The length is checked before the loop, so value stays at or below 99999 and cannot overflow.
// "0720" gives 720; "+720" and "720 " give nothing.
std::optional<int> Side(const std::string& text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kLargestSide) return std::nullopt;
  return value;
}

std::optional<bool> Switch(const std::string& text) {
  if (text == "1") return true;
  if (text == "0") return false;
  return std::nullopt;
}

// mkdir -p for the folders above `path`'s file.
bool MakeParents(const std::string& path) {
  // Starting at 1 skips the root slash. For /home/u/.config/tessary/settings this visits /home,
  // /home/u, /home/u/.config and /home/u/.config/tessary; the file name has no slash after it and
  // is never made a folder.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    struct stat info {};
    if (stat(folder.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return false;
      continue;
    }
    if (mkdir(folder.c_str(), 0755) != 0) return false;
  }
  return true;
}

}  // namespace

std::string LastSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // The base directory specification: a relative value is to be ignored.
  if (config != nullptr && config[0] == '/') return std::string(config) + "/tessary/settings";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/tessary/settings";
  return std::string();
}

LastSettings ParseLastSettings(const std::string& text) {
  LastSettings settings;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Without a final newline, end is the text's size, so start passes it and the loop ends.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    // The last line of a key wins even when malformed: "width=1280" followed by "width=x" leaves
    // the width unset.
    if (key == "width") settings.width = Side(value);
    if (key == "height") settings.height = Side(value);
    if (key == "fullscreen") settings.fullscreen = Switch(value);
    if (key == "vsync") settings.vsync = Switch(value);
  }
  // A size is a pair.
  if (!settings.width || !settings.height) settings.width = settings.height = std::nullopt;
  return settings;
}

std::string FormatLastSettings(const LastSettings& settings) {
  std::string text;
  if (settings.width && settings.height)
    text += "width=" + std::to_string(*settings.width) + "\nheight=" + std::to_string(*settings.height) + "\n";
  if (settings.fullscreen) text += std::string("fullscreen=") + (*settings.fullscreen ? "1" : "0") + "\n";
  if (settings.vsync) text += std::string("vsync=") + (*settings.vsync ? "1" : "0") + "\n";
  return text;
}

LastSettings ReadLastSettings(const std::string& path) {
  if (path.empty()) return LastSettings{};
  std::vector<unsigned char> bytes;
  if (!platform::ReadRegularFile(path, kLargestFile, bytes).ok) return LastSettings{};
  return ParseLastSettings(std::string(bytes.begin(), bytes.end()));
}

bool WriteLastSettings(const std::string& path, const LastSettings& settings) {
  if (path.empty() || !MakeParents(path)) return false;
  // Beside the target, so that the rename stays within one folder and can replace the old file in
  // one step.
  const std::string temporary = path + ".new";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return false;
  const std::string text = FormatLastSettings(settings);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Closed even after a short write; buffered bytes may reach the disk only here, so a full disk
  // can first show as a failed close.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
