// The settings of the last confirmed start-up dialog, kept in
// $XDG_CONFIG_HOME/tessary/settings (~/.config when unset) and offered the next
// time. The file is outside input: it is read bounded, line by line, and
// anything unknown, malformed or out of range is ignored, never an error.
#pragma once

#include <optional>
#include <string>

struct LastSettings {
  std::optional<int> width;
  std::optional<int> height;
  std::optional<bool> fullscreen;
  std::optional<bool> vsync;
};

// The file's path, or empty when neither $XDG_CONFIG_HOME nor $HOME names a
// folder (nothing is then remembered).
std::string LastSettingsPath();

// "width=1280\nheight=720\nfullscreen=0\nvsync=1\n" and the like.
LastSettings ParseLastSettings(const std::string& text);
std::string FormatLastSettings(const LastSettings& settings);

// Missing or unreadable files give no settings.
LastSettings ReadLastSettings(const std::string& path);
// Creates the folder when needed and replaces the file whole (a crash leaves
// the old file or the new one); false when it could not be written.
bool WriteLastSettings(const std::string& path, const LastSettings& settings);
