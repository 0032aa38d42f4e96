/*
 * Generates five short scenes and a sponge mesh from code and sets up a temporary folder to run
 * the show in. Frame starts a scene document with a target object, ambient light and a sun; the
 * functions named after scenes add materials, meshes and cameras, and Turning supplies the
 * animation keys. WriteSmallShow saves the documents. ShowFolder puts them beside links to the
 * other data files and makes the folder the process's current directory until its destructor runs.
 */
#include "support/SmallShow.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "scene/C4eWriter.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint64_t kOriginUid = 0x10;
// The last key of every scene's clock track: 1500 frames at 25 per second.
constexpr std::int32_t kLoopFrame = 1500;

c4e::Vec3 Sub(const c4e::Vec3& a, const c4e::Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
c4e::Vec3 Cross(const c4e::Vec3& a, const c4e::Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const c4e::Vec3& a, const c4e::Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Adds a triangle facing away from `inside` (clockwise seen from outside, the
// left-handed front face).
void AddFace(c4e::PolyObject& o, std::int32_t a, std::int32_t b, std::int32_t c, const c4e::Vec3& inside,
             const c4e::FaceUv& uv) {
  // The sign of n against the direction away from `inside` tells whether the triangle is
  // backwards. For a = (1,0,0), b = (1,1,0), c = (1,0,1) around the origin, n is (1,0,0) and the
  // product is 1, so the order stays. This needs a convex shape, with `inside` behind the face's
  // plane.
  const c4e::Vec3 n = Cross(Sub(o.vertices[b], o.vertices[a]), Sub(o.vertices[c], o.vertices[a]));
  const c4e::Vec3 centre{(o.vertices[a].x + o.vertices[b].x + o.vertices[c].x) / 3,
                         (o.vertices[a].y + o.vertices[b].y + o.vertices[c].y) / 3,
                         (o.vertices[a].z + o.vertices[b].z + o.vertices[c].z) / 3};
  c4e::FaceUv corners = uv;
  if (Dot(n, Sub(centre, inside)) < 0) {
    // The texture corners swap with the vertices, so each vertex keeps its point of the picture.
    std::swap(b, c);
    std::swap(corners.u[1], corners.u[2]);
    std::swap(corners.v[1], corners.v[2]);
  }
  o.faces.push_back({a, b, c});
  o.faceUvs.push_back(corners);
}

c4e::FaceUv Uv(double u0, double v0, double u1, double v1, double u2, double v2) {
  c4e::FaceUv uv;
  uv.u[0] = u0, uv.v[0] = v0, uv.u[1] = u1, uv.v[1] = v1, uv.u[2] = u2, uv.v[2] = v2;
  return uv;
}

// A latitude-longitude sphere around the object's origin, smooth.
void AddSphere(c4e::PolyObject& o, double radius, int rings = 12, int segments = 18) {
  // The object must have no vertices yet, as the indices below start at 0. Each ring repeats its
  // first point at the end, so that u can reach 1 there: the defaults make 13 x 19 = 247 vertices.
  o.smoothNormals = true;
  for (int i = 0; i <= rings; ++i) {
    const double lat = kPi * i / rings;
    for (int j = 0; j <= segments; ++j) {
      const double lon = 2 * kPi * j / segments;
      o.vertices.push_back(
          {radius * std::sin(lat) * std::cos(lon), radius * std::cos(lat), radius * std::sin(lat) * std::sin(lon)});
    }
  }
  const c4e::Vec3 centre{};
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < segments; ++j) {
      const int a = i * (segments + 1) + j, b = a + 1, c = a + segments + 1, d = c + 1;
      const double u0 = double(j) / segments, u1 = double(j + 1) / segments;
      const double v0 = double(i) / rings, v1 = double(i + 1) / rings;
      // At a pole the ring shrinks to one point, so one triangle of the square has no area and is
      // left out; the defaults give 2 x 11 x 18 = 396 faces.
      if (i != 0) AddFace(o, a, b, d, centre, Uv(u0, v0, u1, v0, u1, v1));
      if (i != rings - 1) AddFace(o, a, d, c, centre, Uv(u0, v0, u1, v1, u0, v1));
    }
  }
}

// An axis-aligned box with its centre at `centre` in object space.
void AddBox(c4e::PolyObject& o, const c4e::Vec3& centre, const c4e::Vec3& half) {
  // Starting from the current count lets several boxes share an object: the second box's corners
  // begin at 8.
  const std::int32_t base = static_cast<std::int32_t>(o.vertices.size());
  // The three bits of k choose the side on x, y and z: k = 5 is +x, -y, +z.
  for (int k = 0; k < 8; ++k) {
    o.vertices.push_back({centre.x + ((k & 1) ? half.x : -half.x), centre.y + ((k & 2) ? half.y : -half.y),
                          centre.z + ((k & 4) ? half.z : -half.z)});
  }
  // Each row goes round the edge of one side, so q[0] to q[2] is a diagonal that splits it into
  // two triangles. The direction round does not matter, since AddFace turns the faces outwards.
  const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& q : quads) {
    AddFace(o, base + q[0], base + q[1], base + q[2], centre, Uv(0, 1, 0, 0, 1, 0));
    AddFace(o, base + q[0], base + q[2], base + q[3], centre, Uv(0, 1, 1, 0, 1, 1));
  }
}

c4e::Material Colour(const std::string& name, c4e::Vec3 colour, const std::string& texture = "") {
  c4e::Material m;
  m.name = name;
  m.hasColor = true;
  m.color = colour;
  m.hasSpecular = true;
  m.specularColor = {1, 1, 1};
  m.specularStrength = 0.6;
  m.specularWidth = 0.3;
  if (!texture.empty()) {
    m.hasTexture = true;
    m.textureFile = texture;
  }
  return m;
}

// The material is tied by name: `material` has to match a Colour name in the same scene. The mesh
// is still empty and is added by the caller.
c4e::PolyObject Geometry(const std::string& name, std::uint64_t uid, const std::string& material,
                         c4e::Vec3 position = {}) {
  c4e::PolyObject o;
  o.name = name;
  o.uid = uid;
  o.materialName = material;
  o.position = position;
  return o;
}

// A track from frame 0 to the loop frame: the scene's clock wraps there.
c4e::Track Turning(c4e::Vec3 position, double turns, c4e::Vec3 move = {}) {
  c4e::Track track;
  track.present = true;
  c4e::Key first;
  first.frame = 0;
  first.interpolation = c4e::kLinear;
  first.position = position;
  c4e::Key last = first;
  last.frame = kLoopFrame;
  last.position = {position.x + move.x, position.y + move.y, position.z + move.z};
  // Turns to radians: 8 turns are about 50.27 at frame 1500, or one turn in 187.5 frames.
  last.rotation = {2 * kPi * turns, 0, 0};
  track.keys = {first, last};
  return track;
}

// The scene's frame: a null target at the origin, the ambient light, a sun.
c4e::SceneDocument Frame(const std::string& name, c4e::Vec3 sun, c4e::Vec3 sunColour) {
  // Uids must not clash inside one scene: the origin has 0x10, the sun 0x20, meshes start at 0x30
  // and cameras at 0x100. Scenes may repeat them, being separate documents.
  c4e::SceneDocument scene;
  scene.name = name;
  c4e::PolyObject origin;
  origin.name = "origin";
  origin.isNull = true;
  origin.uid = kOriginUid;
  scene.polyobjects.push_back(origin);
  scene.environment.color = {0.15, 0.1, 0.12};
  scene.environment.strength = 0.6;
  c4e::Light light;
  light.name = "sun";
  light.uid = 0x20;
  light.targetUid = kOriginUid;
  light.color = sunColour;
  light.intensity = 1.2;
  light.position = sun;
  scene.lights.push_back(light);
  return scene;
}

void AddCamera(c4e::SceneDocument& scene, c4e::Vec3 position, c4e::Vec3 drift = {}, double roll = 0) {
  c4e::Camera camera;
  // Read before the push, so numbers start at 0: the third camera is number 2 with uid 0x102.
  camera.number = static_cast<std::int32_t>(scene.cameras.size());
  camera.name = "camera " + std::to_string(camera.number);
  camera.uid = 0x100 + static_cast<std::uint64_t>(camera.number);
  camera.targetUid = kOriginUid;
  camera.position = position;
  camera.rotation = {0, 0, roll};
  camera.track = Turning(position, 0, drift);
  // With zero turns Turning leaves the key rotations at zero; both keys take the camera's own, so
  // a roll holds for the whole track.
  camera.track.keys[1].rotation = camera.rotation;
  camera.track.keys[0].rotation = camera.rotation;
  scene.cameras.push_back(camera);
}

c4e::SceneDocument Jupiter() {
  c4e::SceneDocument s = Frame("jupiter", {-30, 10, -20}, {1.0, 0.9, 0.8});
  s.materials = {Colour("bands", {0.9, 0.55, 0.3}, "gasgiant.jpg"), Colour("rock", {0.6, 0.6, 0.65})};
  c4e::PolyObject planet = Geometry("planet", 0x30, "bands");
  AddSphere(planet, 3.0, 16, 24);
  planet.track = Turning({}, 0.5);
  c4e::PolyObject moon = Geometry("moon", 0x31, "rock", {5.5, 0.5, 0});
  AddSphere(moon, 0.6);
  moon.parentUid = 0x30;
  // The parent goes in first: Scene::Update would give a child ahead of it the parent's matrix of
  // the previous frame.
  s.polyobjects.push_back(planet);
  s.polyobjects.push_back(moon);
  // Seven distinct shots, each drifting.
  const c4e::Vec3 eyes[7] = {{0, 2, -14}, {12, 0.3, -6}, {6, 1, -5}, {-8, 6, -9},
                             {0, -9, -7}, {-12, -2, 4}, {3, 3, -10}};
  for (int i = 0; i < 7; ++i) AddCamera(s, eyes[i], {1.5, 0.5, 1}, i == 3 ? 0.4 : 0.0);
  return s;
}

c4e::SceneDocument Greeble() {
  c4e::SceneDocument s = Frame("greeble", {10, 20, -15}, {0.8, 0.85, 1.0});
  s.materials = {Colour("metal", {0.45, 0.5, 0.55}, "metalpanels.jpg"), Colour("lights", {1.0, 0.6, 0.2})};
  c4e::PolyObject hull = Geometry("hull", 0x30, "metal");
  for (int x = -3; x <= 3; ++x) {
    for (int z = -3; z <= 3; ++z) {
      const double h = 0.3 + 0.25 * ((x * 7 + z * 13 + 50) % 5);
      AddBox(hull, {x * 2.0, h - 2.0, z * 2.0}, {0.8, h, 0.8});
    }
  }
  c4e::PolyObject beacon = Geometry("beacon", 0x31, "lights", {0, 1.5, 0});
  AddBox(beacon, {}, {0.3, 0.3, 0.3});
  // The keys hold positions as well, so the beacon's place is given again; without it they would
  // be written at the origin.
  beacon.track = Turning({0, 1.5, 0}, 8);
  s.polyobjects.push_back(hull);
  s.polyobjects.push_back(beacon);
  AddCamera(s, {-10, 5, -12}, {20, 0, 4});
  AddCamera(s, {8, 3, -8});
  return s;
}

c4e::SceneDocument Blob() {
  c4e::SceneDocument s = Frame("blob", {8, 12, -8}, {1.0, 0.95, 0.9});
  s.materials = {Colour("skin", {0.8, 0.25, 0.3}, "blobskin.jpg"), Colour("floor", {0.7, 0.7, 0.7}, "floor.jpg")};
  c4e::PolyObject floor = Geometry("floor", 0x30, "floor");
  AddBox(floor, {0, -2.2, 0}, {8, 0.2, 8});
  // The two posts reach down to y = -2, which is the top of the slab (-2.2 + 0.2).
  AddBox(floor, {-4, 0, 4}, {0.4, 2, 0.4});
  AddBox(floor, {4, 0, 4}, {0.4, 2, 0.4});
  c4e::PolyObject blob = Geometry("blob", 0x31, "skin");
  AddSphere(blob, 1.5);
  blob.track = Turning({0, 0, 0}, 3);
  s.polyobjects.push_back(floor);
  s.polyobjects.push_back(blob);
  AddCamera(s, {0, 12, -2});
  AddCamera(s, {-6, 4, -10}, {4, 0, 0});
  return s;
}

c4e::SceneDocument Alien() {
  c4e::SceneDocument s = Frame("alien", {-5, 8, -10}, {0.6, 1.0, 0.7});
  s.materials = {Colour("skin", {0.3, 0.8, 0.5}, "alienskin.jpg"), Colour("membrane", {0.5, 0.9, 1.0})};
  s.materials[1].isTransparent = true;
  s.materials[1].transparency = 0.6;
  c4e::PolyObject body = Geometry("body", 0x30, "skin");
  AddSphere(body, 1.2);
  body.track = Turning({}, 2);
  c4e::PolyObject membrane = Geometry("membrane", 0x31, "membrane");
  // Larger than the body (2.0 against 1.2) and centred on it, so the transparent shell encloses
  // it.
  AddSphere(membrane, 2.0);
  membrane.parentUid = 0x30;
  s.polyobjects.push_back(body);
  s.polyobjects.push_back(membrane);
  AddCamera(s, {0, 1, -8});
  return s;
}

c4e::SceneDocument Balls() {
  c4e::SceneDocument s = Frame("balls", {5, 10, -12}, {1.0, 1.0, 1.0});
  s.materials = {Colour("chrome", {0.8, 0.8, 0.85}), Colour("glow", {1.0, 0.4, 0.2}, "plasma.jpg")};
  c4e::PolyObject hub = Geometry("hub", 0x30, "chrome");
  AddSphere(hub, 0.8);
  hub.track = Turning({}, 4);
  s.polyobjects.push_back(hub);
  for (int i = 0; i < 3; ++i) {
    // The balls are a third of a turn apart: i = 1 is at about (-1.25, 0.3, 2.17). As children of
    // the hub they circle with its track.
    const double a = 2 * kPi * i / 3;
    c4e::PolyObject ball = Geometry("ball " + std::to_string(i), 0x31 + i, i == 1 ? "glow" : "chrome",
                                    {2.5 * std::cos(a), 0.3 * i, 2.5 * std::sin(a)});
    AddSphere(ball, 0.5);
    ball.parentUid = 0x30;
    s.polyobjects.push_back(ball);
  }
  AddCamera(s, {0, 2, -9});
  return s;
}

// A level-1 Menger sponge one unit across: the 20 sub-cubes, all faces.
c4o::MeshDocument Menger() {
  c4e::PolyObject sponge;
  const double third = 1.0 / 3.0;
  for (int x = -1; x <= 1; ++x) {
    for (int y = -1; y <= 1; ++y) {
      for (int z = -1; z <= 1; ++z) {
        // Skips the centre cube (three zeros) and the six face centres (two zeros): 27 - 7 = 20.
        if ((x == 0) + (y == 0) + (z == 0) >= 2) continue;
        // The outer centres are at 1/3 and the half size is 1/6, so the sponge spans -0.5 to 0.5.
        AddBox(sponge, {x * third, y * third, z * third}, {third / 2, third / 2, third / 2});
      }
    }
  }
  c4o::MeshDocument mesh;
  mesh.vertices = sponge.vertices;
  mesh.faces = sponge.faces;
  return mesh;
}

}  // namespace

bool WriteSmallShow(const fs::path& dataDir, std::string* error) {
  const std::pair<const char*, c4e::SceneDocument> scenes[] = {
      {"alien.c4e", Alien()}, {"balls.c4e", Balls()}, {"jupiter.c4e", Jupiter()},
      {"blob.c4e", Blob()},   {"greeble.c4e", Greeble()},
  };
  for (const auto& [file, scene] : scenes) {
    if (!c4e::WriteC4eFile((dataDir / file).string(), scene, error)) return false;
  }
  return c4o::WriteC4oFile((dataDir / "mengerL1.c4o").string(), Menger(), error);
}

ShowFolder::ShowFolder(const std::string& name) {
  home_ = fs::current_path();
  // The process ID and the name keep folders of tests running side by side apart; a leftover under
  // the same path is deleted first.
  path_ = fs::temp_directory_path() / ("tessary-sections-" + std::to_string(::getpid()) + "-" + name);
  std::error_code ec;
  fs::remove_all(path_, ec);
  fs::create_directories(path_ / "data", ec);
  if (ec) {
    error_ = "cannot create " + path_.string() + ": " + ec.message();
    return;
  }
  // Shaders and pictures as the build made them; scenes and mesh our own.
  for (const auto& entry : fs::directory_iterator(home_ / "data")) {
    const fs::path ext = entry.path().extension();
    // Links to scenes or the mesh could send WriteSmallShow's writes through to the build's own
    // files.
    if (ext == ".c4e" || ext == ".c4o" || !entry.is_regular_file()) continue;
    fs::create_symlink(entry.path(), path_ / "data" / entry.path().filename(), ec);
    if (ec) {
      error_ = "cannot link " + entry.path().string() + ": " + ec.message();
      return;
    }
  }
  if (!WriteSmallShow(path_ / "data", &error_)) return;
  fs::current_path(path_, ec);
  if (ec) {
    error_ = "cannot enter " + path_.string();
    return;
  }
  ready_ = true;
}

ShowFolder::~ShowFolder() {
  std::error_code ec;
  // Leave the folder before deleting it. remove_all deletes the links, not the files behind them.
  fs::current_path(home_, ec);
  fs::remove_all(path_, ec);
}
