// Loads c4e scenes from the data folder and keeps them, in load order, until
// shutdown. A rejected file is reported with message boxes captioned with the
// file name and adds nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/d3d11/D3D11.h"
#include "platform/win32/WinTypes.h"
#include "scene/Scene.h"

class TextureCache;

struct SceneLibrary {
  std::vector<std::unique_ptr<Scene>> scenes;  // load order: the sections' indices
  ID3D11Device* device = nullptr;              // borrowed
  ID3D11DeviceContext* context = nullptr;      // borrowed
  TextureCache* textureCache = nullptr;        // borrowed; null: every texture fails to load
  Scene* currentScene = nullptr;               // the scene the running load builds
  HWND window = nullptr;                       // owner of the message boxes
  std::wstring fileName;                       // the running load's file, the caption

  // Reads "data\\" + name ("alien.c4e"), prepares it for drawing and appends
  // it. False after the messages of the rejection; nothing is appended then.
  bool Load(const std::wstring& name);

  // Destroys every scene (buffers, tracks, keys); texture views stay with the
  // cache.
  void Shutdown();
};
