// Content families (music, pictures, scenes) register themselves here; the
// assetgen main runs them. A family writes its files into the output folder
// deterministically: the same inputs give byte-identical files.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Family {
  std::string name;  // "music", "pictures", "scenes"
  // Writes every file of the family into `outDir`; false on failure (after a
  // message on standard error).
  std::function<bool(const std::string& outDir)> generate;
  // Review options of the family: "--spectrogram" with its argument, say.
  // Returns 1 when the option was handled, 0 when it is not the family's, -1 on
  // failure.
  std::function<int(const std::string& option, const std::string& value, const std::string& outDir)> option;
};

// Registers a family at static-initialisation time; see ASSETGEN_FAMILY.
bool RegisterFamily(Family family);
std::vector<Family>& Families();

}  // namespace assetgen
