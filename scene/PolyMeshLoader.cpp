#include "scene/PolyMeshLoader.h"

#include "platform/win32/MessageBox.h"
#include "scene/C4eFormat.h"
#include "scene/C4oReader.h"
#include "scene/DataFile.h"

bool PolyMeshLoader::Load(HWND owner, const std::wstring& name, PolyMesh* destination) {
  window = owner;
  fileName = name;
  mesh = destination;
  const wchar_t* message = nullptr;
  DataFile file;
  if (mesh == nullptr || !file.Open(fileName))
    message = c4o::kMsgOpenFile;
  else
    message = ReadC4oMesh(file.Data(), file.Size(), *mesh);
  mesh = nullptr;
  if (message == nullptr) return true;
  MessageBoxW(window, message, fileName.c_str(), MB_OK | MB_ICONERROR);
  return false;
}
