// Loads a c4o mesh file from the data folder into a PolyMesh, reporting a
// rejected file with a message box captioned with the file name.
#pragma once

#include <string>

#include "platform/win32/WinTypes.h"
#include "scene/PolyMesh.h"

struct PolyMeshLoader {
  HWND window = nullptr;
  std::wstring fileName;
  PolyMesh* mesh = nullptr;  // borrowed during Load only

  bool Load(HWND owner, const std::wstring& name, PolyMesh* destination);
};
