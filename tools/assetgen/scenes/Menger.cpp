// The swarm's mesh: a level-1 Menger sponge, one unit across and centred on
// the origin: 20 of the 27 sub-cubes (all but the centre and the six face
// centres), with only the faces that can be seen, so the tunnels are open.
// Every square has its own four corners: the swarm smooths normals over
// shared vertices, and unshared ones keep the edges crisp.
#include "tools/assetgen/scenes/Geometry.h"
#include "tools/assetgen/scenes/Scenes.h"

namespace assetgen::scenes {
namespace {

bool Solid(int x, int y, int z) {
  if (x < 0 || y < 0 || z < 0 || x > 2 || y > 2 || z > 2) return false;
  const int centred = (x == 1) + (y == 1) + (z == 1);
  return centred < 2;
}

}  // namespace

c4o::MeshDocument BuildMengerL1() {
  Mesh mesh;
  constexpr double kCell = 1.0 / 3.0;
  const int axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y)
      for (int z = 0; z < 3; ++z) {
        if (!Solid(x, y, z)) continue;
        const Vec3 lo{x * kCell - 0.5, y * kCell - 0.5, z * kCell - 0.5};
        for (int a = 0; a < 3; ++a)
          for (int side = -1; side <= 1; side += 2) {
            if (Solid(x + side * axes[a][0], y + side * axes[a][1], z + side * axes[a][2])) continue;
            const int b = (a + 1) % 3, c = (a + 2) % 3;
            const Vec3 n{axes[a][0] * 1.0 * side, axes[a][1] * 1.0 * side, axes[a][2] * 1.0 * side};
            const Vec3 du = Vec3{axes[b][0] * 1.0, axes[b][1] * 1.0, axes[b][2] * 1.0} * kCell;
            const Vec3 dv = Vec3{axes[c][0] * 1.0, axes[c][1] * 1.0, axes[c][2] * 1.0} * kCell;
            const Vec3 o = lo + (side > 0 ? n * kCell : Vec3{});
            const std::int32_t p0 = mesh.AddVertex(o), p1 = mesh.AddVertex(o + du), p2 = mesh.AddVertex(o + du + dv),
                               p3 = mesh.AddVertex(o + dv);
            mesh.AddQuad(p0, p1, p2, p3, {}, {1, 0}, {1, 1}, {0, 1}, n);
          }
      }
  c4o::MeshDocument doc;
  doc.vertices = mesh.vertices;
  doc.faces = mesh.faces;
  return doc;
}

}  // namespace assetgen::scenes
