#include "scene/PolyMeshLoader.h"

#include <vector>

#include "platform/win32/MessageBox.h"
#include "scene/C4eFormat.h"
#include "scene/C4oReader.h"
#include "scene/DataFile.h"

bool PolyMeshLoader::Load(HWND owner, const std::wstring& name, PolyMesh* destination) {
  window = owner;
  fileName = name;
  mesh = destination;
  const wchar_t* message = nullptr;
  std::vector<std::uint8_t> bytes;
  if (mesh == nullptr || !ReadDataFile(fileName, bytes))
    message = c4o::kMsgOpenFile;
  else
    message = ReadC4oMesh(bytes.data(), bytes.size(), *mesh);
  mesh = nullptr;
  if (message == nullptr) return true;
  MessageBoxW(window, message, fileName.c_str(), MB_OK | MB_ICONERROR);
  return false;
}
