// Writes the seed corpus of the scene fuzzers: small valid files of both
// formats, made with the project's writers.
//   scene_fuzz_seeds c4e DIR | c4o DIR
#include <cstdio>
#include <fstream>
#include <string>

#include "scene/C4eWriter.h"
#include "tests/scene/SceneFixtures.h"

namespace {

// Binary mode keeps Windows from expanding newline bytes. The directory must already exist, since
// opening a stream does not create it.
bool Save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace

// Returns 2 for wrong arguments, 1 when a file could not be saved and 0 on success.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: scene_fuzz_seeds c4e|c4o DIR\n");
    return 2;
  }
  const std::string kind = argv[1], dir = argv[2];
  // Once a save fails, the && skips the remaining ones.
  bool ok = true;
  if (kind == "c4e") {
    c4e::SceneDocument minimal = fixtures::MinimalScene();
    ok = ok && Save(dir + "/minimal.c4e", fixtures::Bytes(minimal));
    ok = ok && Save(dir + "/rich.c4e", fixtures::Bytes(fixtures::RichScene()));
    // Changes the scene already saved as minimal.c4e, so this must come after that save. Both
    // frames reuse the object's own vertices, which keeps their counts equal to the mesh's.
    minimal.polyobjects[1].smoothNormals = true;
    minimal.polyobjects[1].hasVertexAnimation = true;
    minimal.polyobjects[1].vertexFrames = {{0, 1, minimal.polyobjects[1].vertices},
                                           {5, 7, minimal.polyobjects[1].vertices}};
    ok = ok && Save(dir + "/morph.c4e", fixtures::Bytes(minimal));
  } else if (kind == "c4o") {
    c4o::MeshDocument mesh;
    mesh.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    mesh.faces = {{0, 1, 2}, {0, 2, 3}};
    ok = ok && Save(dir + "/quad.c4o", c4o::WriteC4o(mesh));
    // A valid file without vertices or faces gives the fuzzer the smallest accepted shape.
    ok = ok && Save(dir + "/empty.c4o", c4o::WriteC4o(c4o::MeshDocument{}));
  } else {
    return 2;
  }
  return ok ? 0 : 1;
}
