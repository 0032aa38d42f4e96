// The listener's extra output latency (Bluetooth, HDMI, an amplifier), in
// milliseconds, positive when the sound is heard later than the device says.
// The command line sets it; otherwise TESSARY_AUDIO_OFFSET_MS does.
#pragma once

#include <optional>
#include <string>

namespace bass {

constexpr int kMaxAudioOffsetMs = 2000;

// "120", "-35", "+8": a whole number of milliseconds within
// ±kMaxAudioOffsetMs. Otherwise nothing, with `reason` in words.
std::optional<int> ParseAudioOffsetMs(const std::string& text, std::string& reason);

// The command line's value; it wins over the environment.
void SetAudioOffsetMs(int ms);

// The offset in force: the command line's, else the environment's (a bad
// value is reported once on standard error and counts as 0), else 0.
int AudioOffsetMs();

}  // namespace bass
