/*
 * Searches for a data folder and passes it to the platform layer; a failed search prints its
 * problem and returns before SetDataFolder.
 */
#include "tools/capture/CaptureDataFolder.h"

#include <cstdio>

#include "app/DataFolder.h"
#include "platform/crt/DataPath.h"

bool UseCaptureDataFolder(const std::optional<std::string>& given) {
  const DataFolderChoice data = ChooseDataFolder(SearchForThisProgram(given));
  if (!data.ok) {
    std::fprintf(stderr, "capture: %s\n", data.problem.c_str());
    return false;
  }
  platform::SetDataFolder(data.folder);
  return true;
}
