// Writes c4e scenes and c4o meshes. A file written here reads back through
// SceneLibrary / PolyMeshLoader to the same values, narrowed to float32.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scene/C4eDocument.h"

namespace c4e {

// Where the writer put each tag, by name: "magic", "tag 1" ... "tag 6",
// "material 0", "material 0 specular" (each channel: color, specular, normal,
// transparency, luminance, environment, reflection), "polyobject 0",
// "camera 0", "environment", "light 0". Tests damage files through these.
struct TagMark {
  std::string name;
  std::size_t offset = 0;
};

// The bytes of the scene. False (with a reason in `error`) only for what the
// format cannot carry: a string holding a zero byte, or a polyobject whose
// face uv list is not one per face. Values the loader rejects (missing
// targets, indices out of range) are written as given.
bool WriteC4e(const SceneDocument& scene, std::vector<std::uint8_t>& bytes, std::string* error = nullptr,
              std::vector<TagMark>* marks = nullptr);

// WriteC4e into a file at `path` (an ordinary path, not a data name).
bool WriteC4eFile(const std::string& path, const SceneDocument& scene, std::string* error = nullptr);

}  // namespace c4e

namespace c4o {

struct MeshDocument {
  std::vector<c4e::Vec3> vertices;
  std::vector<std::array<std::int32_t, 3>> faces;  // zero-based vertex indices
};

std::vector<std::uint8_t> WriteC4o(const MeshDocument& mesh);
bool WriteC4oFile(const std::string& path, const MeshDocument& mesh, std::string* error = nullptr);

}  // namespace c4o
