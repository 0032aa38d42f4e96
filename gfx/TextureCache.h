// Loads each picture of the program once by name and hands out its
// shader-resource view by index. Two lists: 2D textures (LoadTexture,
// GetTexture) and cube maps (LoadCubeTexture, GetCubeTexture). Names are kept
// exactly as requested, without "data\\", and compared exactly (case and
// length); an index stays valid until Shutdown, which is the only time entries
// go away. A picture that does not load is not an error: the caller gets -1
// and draws without it.
#pragma once

#include <string>
#include <vector>

#include "platform/d3d11/D3D11.h"

struct TextureEntry {
  std::wstring name;
  ID3D11ShaderResourceView* view = nullptr;  // owned
};

// The file the cache opens for `name`: "data\\" + name, as given.
std::wstring TextureFilePath(const std::wstring& name);

class TextureCache {
 public:
  ID3D11Device* device = nullptr;           // borrowed; set right after creation
  std::vector<TextureEntry*> textures;      // the 2D list
  std::vector<TextureEntry*> cubeTextures;  // the cube list

  // Index of the 2D picture `name` ("data\\" + name on disk), loading it the
  // first time; -1 for an empty name or a picture that does not load.
  int LoadTexture(const std::wstring& name);
  int LoadTexture(const wchar_t* name);
  // The view at `index`, or null when the index is not below the list size
  // (so GetTexture(-1), a huge unsigned index, is null).
  ID3D11ShaderResourceView* GetTexture(unsigned int index) const;

  // As LoadTexture, for DDS cube maps on the cube list.
  int LoadCubeTexture(const std::wstring& name);
  int LoadCubeTexture(const wchar_t* name);
  ID3D11ShaderResourceView* GetCubeTexture(unsigned int index) const;

  // For each list from its last entry to its first: release the view, destroy
  // the entry; then empty both lists. Safe to call again.
  void Shutdown();
};
