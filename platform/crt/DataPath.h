// The program names every file "data\\" + name, as on Windows. This is the one
// place that turns such a name into a path under the data folder ("data"
// under the working directory unless the program chose another), and it
// refuses anything that could reach outside data/: absolute names, drive
// letters and ".." components. A refused name behaves as a missing file, so
// the caller's own message appears.
#pragma once

#include <fstream>
#include <optional>
#include <string>

namespace platform {

// The folder that "data\\" stands for: "data" (relative to the working
// directory) until set. An empty folder restores that.
void SetDataFolder(const std::string& folder);
const std::string& DataFolder();

// "data\\scenes\\a.c4e" -> "<data folder>/scenes/a.c4e". Both separators are
// accepted.
// std::nullopt for a refused name (also: empty, not under "data\\", a NUL or a
// character beyond what a file name in UTF-8 can hold).
std::optional<std::string> ResolveDataPath(const std::wstring& name);
std::optional<std::string> ResolveDataPath(const wchar_t* name);

// Opens a resolved name for binary reading; false when refused or missing.
bool OpenDataFile(const std::wstring& name, std::ifstream& stream);

}  // namespace platform
