// libFuzzer target: any bytes through the c4o reader; every face it accepts
// must index the vertices it read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "scene/C4oReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PolyMesh mesh;
  if (ReadC4oMesh(data, size, mesh) != nullptr) return 0;
  for (const PolyMeshFace& face : mesh.faces)
    for (std::int32_t index : face.index)
      if (index < 0 || static_cast<std::size_t>(index) >= mesh.vertices.size()) std::abort();
  return 0;
}
