/*
 * Opens the file, parses it into the caller's mesh and turns the first failure into a message box;
 * an empty message means success.
 */
#include "scene/PolyMeshLoader.h"

#include "platform/win32/MessageBox.h"
#include "scene/C4eFormat.h"
#include "scene/C4oReader.h"
#include "scene/DataFile.h"

bool PolyMeshLoader::Load(HWND owner, const std::wstring& name, PolyMesh* destination) {
  window = owner;
  fileName = name;
  mesh = destination;
  std::wstring message;
  DataFile file;
  if (mesh == nullptr) {
    message = c4o::kMsgOpenFile;
  } else if (!file.Open(fileName, c4o::kMaxMeshFileBytes)) {
    message = file.WithReason(c4o::kMsgOpenFile);
  } else if (const wchar_t* rejected = ReadC4oMesh(file.Data(), file.Size(), *mesh)) {
    message = rejected;
  }
  // Cleared on success and failure alike, so no pointer to the caller's mesh outlives the call.
  mesh = nullptr;
  if (message.empty()) return true;
  MessageBoxW(window, message.c_str(), fileName.c_str(), MB_OK | MB_ICONERROR);
  return false;
}
