// Reading a whole file of the data folder ("data\\" + name) into memory. The
// name goes through the platform's path rule, which refuses names that could
// reach outside data/; a refused name reads as a missing file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool ReadDataFile(const std::wstring& name, std::vector<std::uint8_t>& bytes);
