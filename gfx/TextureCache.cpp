/*
 * Turns a picture name into an index: a name already on the list gives its old index, otherwise
 * the file is loaded and its view appended. The 2D and cube paths share the list helpers but keep
 * separate lists, so one name can have an unrelated index in each. A failed load adds nothing, so
 * asking again tries the file again. The device must be set before the first load.
 */
#include "gfx/TextureCache.h"

#include "platform/d3dx/D3DX11Texture.h"

namespace {

int FindEntry(const std::vector<TextureEntry*>& list, const std::wstring& name) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]->name == name) return static_cast<int>(i);
  return -1;
}

// Takes over the caller's reference to the view, which ClearList releases. Entries are added only
// at the end, so earlier indices do not move.
int Append(std::vector<TextureEntry*>& list, const std::wstring& name, ID3D11ShaderResourceView* view) {
  list.push_back(new TextureEntry{name, view});
  return static_cast<int>(list.size()) - 1;
}

ID3D11ShaderResourceView* ViewAt(const std::vector<TextureEntry*>& list, unsigned int index) {
  return index < list.size() ? list[index]->view : nullptr;
}

void ClearList(std::vector<TextureEntry*>& list) {
  // Testing before decrementing lets an unsigned counter stop at zero: two entries are visited as
  // 1, then 0, and an empty list not at all.
  for (std::size_t i = list.size(); i-- > 0;) {
    if (list[i]->view != nullptr) list[i]->view->Release();
    delete list[i];
  }
  list.clear();
  list.shrink_to_fit();
}

// A cube map: the texture as it is in the file, then a cube view of all its levels.
ID3D11ShaderResourceView* LoadCubeView(ID3D11Device* device, const std::wstring& path) {
  D3DX11_IMAGE_LOAD_INFO info;
  // Direct3D makes a cube view only of a texture created with this flag.
  info.MiscFlags = D3D11_RESOURCE_MISC_TEXTURECUBE;
  info.Format = DXGI_FORMAT_FROM_FILE;
  ID3D11Resource* resource = nullptr;
  if (FAILED(D3DX11CreateTextureFromFileW(device, path.c_str(), &info, nullptr, &resource, nullptr))) return nullptr;

  ID3D11Texture2D* texture = nullptr;
  if (FAILED(resource->QueryInterface(IID_ID3D11Texture2D, reinterpret_cast<void**>(&texture)))) {
    resource->Release();
    return nullptr;
  }
  D3D11_TEXTURE2D_DESC desc = {};
  texture->GetDesc(&desc);
  // Gives back the reference QueryInterface added; resource still holds the texture for the view
  // made below.
  texture->Release();

  D3D11_SHADER_RESOURCE_VIEW_DESC viewDesc = {};
  viewDesc.Format = desc.Format;
  viewDesc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURECUBE;
  viewDesc.TextureCube.MostDetailedMip = 0;
  viewDesc.TextureCube.MipLevels = desc.MipLevels;
  ID3D11ShaderResourceView* view = nullptr;
  const HRESULT hr = device->CreateShaderResourceView(resource, &viewDesc, &view);
  resource->Release();  // the view keeps the texture
  return SUCCEEDED(hr) ? view : nullptr;
}

}  // namespace

std::wstring TextureFilePath(const std::wstring& name) { return L"data\\" + name; }

int TextureCache::LoadTexture(const std::wstring& name) {
  if (name.empty()) return -1;
  const int found = FindEntry(textures, name);
  if (found >= 0) return found;
  const std::wstring path = TextureFilePath(name);
  ID3D11ShaderResourceView* view = nullptr;
  if (FAILED(D3DX11CreateShaderResourceViewFromFileW(device, path.c_str(), nullptr, nullptr, &view, nullptr)))
    return -1;
  return Append(textures, name, view);
}

// A null pointer has to be caught here, since a std::wstring cannot be built from one.
int TextureCache::LoadTexture(const wchar_t* name) { return name != nullptr ? LoadTexture(std::wstring(name)) : -1; }

ID3D11ShaderResourceView* TextureCache::GetTexture(unsigned int index) const { return ViewAt(textures, index); }

int TextureCache::LoadCubeTexture(const std::wstring& name) {
  if (name.empty()) return -1;
  const int found = FindEntry(cubeTextures, name);
  if (found >= 0) return found;
  ID3D11ShaderResourceView* view = LoadCubeView(device, TextureFilePath(name));
  if (view == nullptr) return -1;
  return Append(cubeTextures, name, view);
}

int TextureCache::LoadCubeTexture(const wchar_t* name) {
  return name != nullptr ? LoadCubeTexture(std::wstring(name)) : -1;
}

ID3D11ShaderResourceView* TextureCache::GetCubeTexture(unsigned int index) const { return ViewAt(cubeTextures, index); }

void TextureCache::Shutdown() {
  ClearList(textures);
  ClearList(cubeTextures);
}
