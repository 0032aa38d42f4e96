/*
 * Builds scene documents in memory, turns them into file bytes and reads those bytes back into a
 * Scene without needing a device. The richer document starts from the minimal one and changes its
 * entries by index, so the order in which the minimal scene adds its objects matters to it and to
 * the tests.
 */
#include "tests/scene/SceneFixtures.h"

#include <stdexcept>

#include "scene/C4eReader.h"
#include "scene/SceneShading.h"

namespace fixtures {

std::vector<c4e::FaceUv> QuadUvs() {
  c4e::FaceUv a, b;
  a.u[0] = 0, a.v[0] = 1, a.u[1] = 0, a.v[1] = 0, a.u[2] = 1, a.v[2] = 0;
  b.u[0] = 0, b.v[0] = 1, b.u[1] = 1, b.v[1] = 0, b.u[2] = 1, b.v[2] = 1;
  return {a, b};
}

void AddCube(c4e::PolyObject& object, float half) {
  const double h = half;
  object.vertices = {{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h},
                     {-h, -h, h},  {-h, h, h},  {h, h, h},  {h, -h, h}};
  // Clockwise seen from outside (left-handed front faces).
  const std::int32_t quads[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {4, 5, 1, 0},
                                    {3, 2, 6, 7}, {1, 5, 6, 2}, {4, 0, 3, 7}};
  // Faces and uvs are replaced together and stay parallel, 12 of each. Vertex frames already in
  // the object are left alone, so frames have to be made after this call.
  object.faces.clear();
  object.faceUvs.clear();
  for (const auto& q : quads) {
    // Both triangles start at the quad's first corner, matching the two entries of QuadUvs: the
    // quad {7, 6, 5, 4} becomes (7, 6, 5) and (7, 5, 4).
    object.faces.push_back({q[0], q[1], q[2]});
    object.faces.push_back({q[0], q[2], q[3]});
    for (const c4e::FaceUv& uv : QuadUvs()) object.faceUvs.push_back(uv);
  }
}

c4e::SceneDocument MinimalScene() {
  c4e::SceneDocument scene;
  scene.name = "minimal";
  c4e::Material steel;
  steel.name = "steel";
  steel.hasColor = true;
  steel.color = {0.6, 0.6, 0.7};
  scene.materials.push_back(steel);

  // The null target goes in first, which makes the cube polyobjects[1]; tests rely on that index.
  c4e::PolyObject target;
  target.name = "target";
  target.isNull = true;
  target.uid = kTargetUid;
  scene.polyobjects.push_back(target);

  c4e::PolyObject cube;
  cube.name = "cube";
  cube.uid = kCubeUid;
  cube.materialName = "steel";
  AddCube(cube);
  scene.polyobjects.push_back(cube);

  c4e::Camera camera;
  camera.name = "camera";
  camera.uid = 0x3333;
  camera.targetUid = kTargetUid;
  camera.position = {0, 0, -5};
  scene.cameras.push_back(camera);

  scene.environment.color = {0.1, 0.1, 0.2};
  scene.environment.strength = 0.5;

  c4e::Light light;
  light.name = "sun";
  light.uid = 0x4444;
  light.targetUid = kTargetUid;
  light.color = {1, 1, 1};
  light.position = {5, 10, -5};
  scene.lights.push_back(light);
  return scene;
}

c4e::SceneDocument RichScene() {
  c4e::SceneDocument doc = fixtures::MinimalScene();
  doc.name = "rich scene";
  doc.objectCount = 42;
  c4e::Material glass;
  glass.number = 3;
  glass.name = "glass";
  glass.hasColor = true;
  glass.color = {0.1, 0.2, 0.3};
  glass.brightness = 1.25;
  glass.hasTexture = true;
  glass.textureFile = "glass.png";
  glass.textureMixMode = 2;
  glass.textureMixStrength = 0.333333333333;
  glass.hasSpecular = true;
  glass.specularColor = {1, 0.9, 0.8};
  glass.specularStrength = 0.7;
  glass.specularWidth = 0.35;
  glass.hasNormalMap = true;
  glass.normalFile = "glass_n.png";
  glass.isTransparent = true;
  glass.transparency = 0.6;
  glass.hasLuminance = true;
  glass.luminanceFile = "glow.png";
  glass.hasEnvironmentMap = true;
  glass.environmentFile = "env.jpg";
  glass.hasReflection = true;
  glass.reflectionFile = "cube.jpg";
  doc.materials.push_back(glass);

  // This reference ends its use before the pane is added, because push_back may move the vector's
  // elements.
  c4e::PolyObject& cube = doc.polyobjects[1];
  cube.number = 9;
  cube.parentUid = fixtures::kTargetUid;
  cube.uvScaleU = 2.5;
  cube.uvScaleV = 0.1;
  cube.position = {1.1, 2.2, 3.3};
  cube.rotation = {0.4, 0.5, 0.6};
  cube.scale = {1, 2, 3};
  cube.smoothNormals = true;
  cube.track.present = true;
  // The last key, frame 75, is later than the vertex frames and the other tracks reach, so it sets
  // the scene's duration: 75 * 40 = 3000 ms.
  cube.track.keys = {{0, 1, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {50, 2, {1, 2, 3}, {0.1, 0.2, 0.3}, {2, 2, 2}},
                     {75, 3, {-1, -2, -3}, {3, 2, 1}, {0.5, 0.5, 0.5}}};
  cube.hasVertexAnimation = true;
  for (int f = 0; f < 3; ++f) {
    c4e::VertexFrame frame;
    frame.frame = f * 20;
    frame.interpolation = f == 1 ? 2 : 1;
    // One position for each cube vertex. Frame 0 is the cube's own shape; each later one is wider
    // in x and shifted towards negative z. For f = 2, at frame 40, the corner (0.5, 0.5, 0.5)
    // becomes (1.5, 0.5, -1.5).
    for (const auto& v : cube.vertices) frame.positions.push_back({v.x * (1 + f), v.y, v.z - f});
    cube.vertexFrames.push_back(frame);
  }

  c4e::PolyObject pane;
  pane.name = "pane";
  pane.uid = 0x5555;
  pane.materialName = "glass";
  fixtures::AddCube(pane, 2.0f);
  doc.polyobjects.push_back(pane);

  // A copy, not a reference, so adding it to the same vector is sound. It keeps the first camera's
  // position and aims at the pane instead of the null target.
  c4e::Camera second = doc.cameras[0];
  second.name = "second";
  second.uid = 0x6666;
  second.targetUid = 0x5555;
  second.rotation = {0, 0, 0.25};
  second.track.present = true;
  second.track.keys = {{0, 2, {0, 1, -9}, {0, 0, 0}, {1, 1, 1}}};
  doc.cameras.push_back(second);

  c4e::Light& sun = doc.lights[0];
  sun.number = 5;
  sun.lightType = c4e::kLightDistant;
  sun.intensity = 2.0;
  sun.lightParamA = 0.3;
  sun.lightParamB = 0.9;
  // Copied after the sun's values are set, so the spot takes over its target, intensity and both
  // parameters; only the name, type and track differ.
  c4e::Light spot = sun;
  spot.name = "spot";
  spot.lightType = c4e::kLightSpot;
  spot.track.present = true;
  spot.track.keys = {{0, 1, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}}, {10, 1, {2, 2, 2}, {0, 0, 0}, {1, 1, 1}}};
  doc.lights.push_back(spot);
  return doc;
}

std::vector<std::uint8_t> Bytes(const c4e::SceneDocument& scene, std::vector<c4e::TagMark>* marks) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  // Throwing ends the test at the scene that could not be written, instead of handing empty or
  // partial bytes to the reader.
  if (!c4e::WriteC4e(scene, bytes, &error, marks)) throw std::runtime_error(error);
  return bytes;
}

// Returns the first mark of that name when several share it; an unknown name throws, so no made-up
// offset can reach a test.
std::size_t MarkOffset(const std::vector<c4e::TagMark>& marks, const std::string& name) {
  for (const auto& mark : marks)
    if (mark.name == name) return mark.offset;
  throw std::runtime_error("no mark " + name);
}

bool Read(const std::vector<std::uint8_t>& bytes, Scene& scene, std::vector<std::wstring>& messages) {
  const TextureLoader loader = [](MaterialTexture, const std::wstring& name, ID3D11ShaderResourceView** view) {
    *view = nullptr;
    // rfind from position 0 matches at the start only: "bad.png" fails, "notbad.png" succeeds.
    // Success leaves the view null, so scenes with textures can be read without picture files.
    return name.rfind(L"bad", 0) != 0;
  };
  return ReadC4eScene(bytes.data(), bytes.size(), scene, loader, messages);
}

}  // namespace fixtures
