// Writing a whole output file so that a failure is never silent: every write
// is checked (short writes resumed, ENOSPC and EFBIG reported), and so is the
// final close. A file that could not be written whole is removed, so no
// truncated frame is left to look like a good one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// False with "<path>: <reason>" in `error`.
bool WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);
