// Helpers for writing a scene document: objects with fresh uids, materials,
// cameras and lights, tracks sampled from motion functions, and the same
// transform the scene loader builds (so that a null can follow a parented
// object in world space, for cameras and lights whose aim ignores parents).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "scene/C4eDocument.h"
#include "scene/SceneShading.h"
#include "tools/assetgen/scenes/Geometry.h"

namespace assetgen::scenes {

// Milliseconds to key frames (25 a second).
constexpr int FrameAt(int ms) { return ms / 40; }

struct Pose {
  Vec3 position;
  Vec3 rotation;
  Vec3 scale{1.0, 1.0, 1.0};
};
inline Pose At(Vec3 position, Vec3 rotation = {}) {
  Pose p;
  p.position = position;
  p.rotation = rotation;
  return p;
}

// A track of keys every `step` frames from frame 0 to `lastFrame` (always
// including it), each the pose of `motion` at that frame, blended linearly:
// dense samples of a smooth motion play as that motion.
c4e::Track SampledTrack(int lastFrame, int step, const std::function<Pose(double frame)>& motion);
// A track of the given keys (frames ascending, the first at 0).
c4e::Track KeyTrack(std::initializer_list<c4e::Key> keys);
c4e::Key KeyAt(int frame, Vec3 position, Vec3 rotation = {}, Vec3 scale = {1, 1, 1},
               std::int32_t interpolation = c4e::kSmooth);

// The point `local` of an object after the loader's transform of `pose`
// (scale, then roll about z, pitch about x, yaw about y with yaw = -rotation.x,
// pitch = -rotation.y, roll = -rotation.z, then translation).
Vec3 TransformPoint(const Pose& pose, Vec3 local);
// The rotation angles of a pose whose local x, y and z axes land on `right`,
// `up` and `forward` (orthonormal, left-handed as the scenes are). Yaw and
// roll come out in (-pi, pi], pitch in [-pi/2, pi/2].
Vec3 RotationOfAxes(Vec3 right, Vec3 up, Vec3 forward);
// One pose for an object at `local` under a parent at `parent` (rotations and
// translations composed; both scales must be 1): what a parented object would
// do, for an object that has to stand at the top level.
Pose Composed(const Pose& local, const Pose& parent);

// Deterministic pseudo-random numbers (a 64-bit LCG with a mixed output).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  double Next();  // 0 <= x < 1
  double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

 private:
  std::uint64_t state_;
};

// Smooth value noise in 3D, -1..1, deterministic.
double Noise3(Vec3 p, std::uint32_t seed);

class SceneBuilder {
 public:
  explicit SceneBuilder(std::string name) { doc.name = std::move(name); }

  // Adds a geometry object (smooth or flat normals) and returns its uid.
  std::uint64_t AddMesh(const std::string& name, const std::string& material, const Mesh& mesh, bool smooth,
                        const Pose& pose = {}, std::uint64_t parent = 0, double uvScale = 1.0);
  std::uint64_t AddNull(const std::string& name, const Pose& pose = {}, std::uint64_t parent = 0);
  c4e::PolyObject& Object(std::uint64_t uid);
  void AddCamera(const std::string& name, std::uint64_t target, const Pose& pose, c4e::Track track = {});
  void AddLight(const std::string& name, std::int32_t type, std::uint64_t target, Vec3 color, double intensity,
                Vec3 position, double paramA = 0.0, double paramB = 0.0, c4e::Track track = {});
  c4e::Material& AddMaterial(const std::string& name, Vec3 color, double brightness = 1.0);

  c4e::SceneDocument doc;

 private:
  c4e::PolyObject& NewObject(const std::string& name, const Pose& pose, std::uint64_t parent);
  std::uint64_t nextUid_ = 0x7E55A0000001ull;
};

// Material channels, chained on a material.
void WithTexture(c4e::Material& m, const std::string& file, std::int32_t mixMode = c4e::kMixMultiply,
                 double strength = 1.0);
void WithSpecular(c4e::Material& m, Vec3 color, double strength, double width);
void WithNormalMap(c4e::Material& m, const std::string& file);
void WithLuminance(c4e::Material& m, const std::string& file);
void WithEnvironmentMap(c4e::Material& m, const std::string& file);  // latitude-longitude
void WithReflection(c4e::Material& m, const std::string& file);      // "x.jpg" loads the cube "x.dds"
void WithTransparency(c4e::Material& m, double transparency);

}  // namespace assetgen::scenes
