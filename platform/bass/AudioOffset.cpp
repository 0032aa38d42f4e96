/*
 * Parses the offset strictly and picks its source: a stored command-line value is returned as it
 * is, while the environment text is read and parsed again on each call.
 */
#include "platform/bass/AudioOffset.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace bass {

namespace {
std::optional<int> gCommandLine;
}  // namespace

std::optional<int> ParseAudioOffsetMs(const std::string& text, std::string& reason) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would reject
  // a good value.
  errno = 0;
  const long value = std::strtol(begin, &end, 10);
  // strtol stops at the first character it cannot use, so "12ms" leaves end at the "m" and is
  // refused.
  if (text.empty() || end == begin || *end != '\0' || text.front() == ' ') {
    reason = "not a whole number of milliseconds";
    return std::nullopt;
  }
  if (errno == ERANGE || value < -kMaxAudioOffsetMs || value > kMaxAudioOffsetMs) {
    reason = "outside -" + std::to_string(kMaxAudioOffsetMs) + " to " + std::to_string(kMaxAudioOffsetMs) + " ms";
    return std::nullopt;
  }
  return static_cast<int>(value);
}

void SetAudioOffsetMs(int ms) { gCommandLine = ms; }

int AudioOffsetMs() {
  if (gCommandLine) return *gCommandLine;
  const char* text = std::getenv("TESSARY_AUDIO_OFFSET_MS");
  if (text == nullptr) return 0;
  std::string reason;
  const std::optional<int> value = ParseAudioOffsetMs(text, reason);
  if (!value) {
    static bool told = false;
    if (!told) std::fprintf(stderr, "TESSARY_AUDIO_OFFSET_MS=%s: %s; using 0\n", text, reason.c_str());
    told = true;
    return 0;
  }
  return *value;
}

}  // namespace bass
