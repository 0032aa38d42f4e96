// Reads the bytes of a c4e file into a Scene, field by field in file order,
// with the format's checks. Textures are loaded through `loadTexture` right
// after their name is read, as the format requires. No GPU work happens here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3d11/D3D11.h"
#include "scene/Scene.h"

enum class MaterialTexture { Color, Normal, Luminance, Environment, Reflection };

// Loads one texture of a material by its name (without "data\\"); a cube map
// for Reflection, 2D otherwise. False when it cannot be loaded; `view` may stay
// null on success (no device).
using TextureLoader =
    std::function<bool(MaterialTexture kind, const std::wstring& name, ID3D11ShaderResourceView** view)>;

// Fills `scene` (which must be empty) from the file. On failure returns false
// with the messages to show, in order, in `messages` (one, or two after a
// texture failure), and `scene` holds what was read so far.
//
// Beyond the format's own tag checks, a file is rejected when: a read runs
// past the end (the message of the section being read), a count cannot fit in
// what is left of the file, a geometry polyobject names no existing material,
// a face index is not below the vertex count, a vertex frame's vertex count
// differs from the object's ("polyobjects"), there is no camera or a camera's
// target does not exist ("cameras"), there is no light, more than eight, or a
// light's target does not exist ("lights").
bool ReadC4eScene(const std::uint8_t* data, std::size_t size, Scene& scene, const TextureLoader& loadTexture,
                  std::vector<std::wstring>& messages);

// The reflection file rename: the (up to) three characters after the last
// "." become "dds"; a name without "." stays as it is.
std::wstring RewriteReflectionName(const std::wstring& name);
