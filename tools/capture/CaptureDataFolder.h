// The capture tool's data folder, found as the player finds its own: --data,
// $TESSARY_DATA, data/ under the current folder, data/ beside the program,
// the installed folder.
#pragma once

#include <optional>
#include <string>

// Makes the found folder the one "data\\" names stand for; false (with one
// line on standard error naming what was searched) when none is complete.
bool UseCaptureDataFolder(const std::optional<std::string>& given);
