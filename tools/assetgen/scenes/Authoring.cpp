/*
 * Builds scene documents in memory: it makes animation tracks, does the rotation arithmetic behind
 * them, supplies repeatable noise, and appends objects, cameras, lights and materials to one
 * document. Poses from a motion function become keys through KeyAt, and the resulting track is
 * attached to an object or handed to a camera or light. TransformPoint and RotationOfAxes are
 * inverses in their angle convention, and Composed relies on both agreeing. The builder's entries
 * refer to each other by uid or material name, so a target or parent has to be added first to have
 * a uid to pass on.
 */
#include "tools/assetgen/scenes/Authoring.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen::scenes {

c4e::Key KeyAt(int frame, Vec3 position, Vec3 rotation, Vec3 scale, std::int32_t interpolation) {
  c4e::Key key;
  key.frame = frame;
  key.interpolation = interpolation;
  key.position = position;
  key.rotation = rotation;
  key.scale = scale;
  return key;
}

// The keys are stored just as given, neither sorted nor checked.
c4e::Track KeyTrack(std::initializer_list<c4e::Key> keys) {
  c4e::Track track;
  track.present = true;
  track.keys = keys;
  return track;
}

// Angles are stored exactly as the motion returns them. A motion whose angles jump from pi to -pi
// needs them unwrapped afterwards, as TurningTrack does, or the linear blend turns the long way
// back. The step must be positive for the loop to reach its end.
c4e::Track SampledTrack(int lastFrame, int step, const std::function<Pose(double frame)>& motion) {
  c4e::Track track;
  track.present = true;
  for (int f = 0;; f += step) {
    // The clamp puts a key exactly on the last frame when the step does not divide it: with
    // lastFrame 10 and step 4 the keys fall at 0, 4, 8 and 10.
    if (f > lastFrame) f = lastFrame;
    const Pose p = motion(f);
    track.keys.push_back(KeyAt(f, p.position, p.rotation, p.scale, c4e::kLinear));
    if (f == lastFrame) break;
  }
  return track;
}

Vec3 TransformPoint(const Pose& pose, Vec3 local) {
  Vec3 p{local.x * pose.scale.x, local.y * pose.scale.y, local.z * pose.scale.z};
  // The stored angles are negated, so a rotation.x of pi/2 gives a yaw of -pi/2 and carries local
  // (0, 0, 1) to (-1, 0, 0).
  const double roll = -pose.rotation.z, pitch = -pose.rotation.y, yaw = -pose.rotation.x;
  // Row vectors: p x Rz(roll) x Rx(pitch) x Ry(yaw), as D3DX builds them.
  p = {p.x * std::cos(roll) - p.y * std::sin(roll), p.x * std::sin(roll) + p.y * std::cos(roll), p.z};
  p = {p.x, p.y * std::cos(pitch) - p.z * std::sin(pitch), p.y * std::sin(pitch) + p.z * std::cos(pitch)};
  p = {p.x * std::cos(yaw) + p.z * std::sin(yaw), p.y, -p.x * std::sin(yaw) + p.z * std::cos(yaw)};
  return p + pose.position;
}

Vec3 RotationOfAxes(Vec3 right, Vec3 up, Vec3 forward) {
  // The loader's matrix is Rz(roll) Rx(pitch) Ry(yaw) with row vectors; its
  // rows are the images of the local axes: forward = (cp sy, -sp, cp cy),
  // and the y components of right and up are (sr cp, cr cp).
  const double pitch = std::asin(std::clamp(-forward.y, -1.0, 1.0));
  // Both arguments carry the factor cos(pitch), which asin's range keeps from being negative, so
  // atan2 cancels it; the roll below works the same way.
  const double yaw = std::atan2(forward.x, forward.z);
  const double roll = std::atan2(right.y, up.y);
  return {-yaw, -pitch, -roll};
}

Pose Composed(const Pose& local, const Pose& parent) {
  // Position and scale are dropped here because axes are directions: only the two turns may act on
  // them, the local one first.
  const Pose turn = At({}, local.rotation), parentTurn = At({}, parent.rotation);
  const auto axis = [&](Vec3 v) { return TransformPoint(parentTurn, TransformPoint(turn, v)); };
  return At(TransformPoint(parent, local.position), RotationOfAxes(axis({1, 0, 0}), axis({0, 1, 0}), axis({0, 0, 1})));
}

double Random::Next() {
  // Unsigned overflow is the modulus of the generator. The shifts and multiply below touch only
  // the copy, so the sequence of states stays a plain LCG.
  state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
  std::uint64_t x = state_;
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 33;
  // Keeping the top 53 bits fits a double exactly, and dividing by 2^53 keeps the result below 1.
  return static_cast<double>(x >> 11) / 9007199254740992.0;
}

namespace {

// The casts to unsigned make negative coordinates wrap in a defined way, so a lattice point hashes
// alike on every run.
double Lattice(int x, int y, int z, std::uint32_t seed) {
  std::uint32_t h = seed * 0x27D4EB2Du;
  h ^= static_cast<std::uint32_t>(x) * 0x8DA6B343u;
  h ^= static_cast<std::uint32_t>(y) * 0xD8163841u;
  h ^= static_cast<std::uint32_t>(z) * 0xCB1AB31Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  // The low 24 bits run from 0 to 16777215, which the division maps to 0..2 and the subtraction to
  // -1..1.
  return static_cast<double>(h & 0xFFFFFF) / 8388607.5 - 1.0;
}

// The slope is zero at 0 and 1, so neighbouring noise cells meet without a crease.
double Fade(double t) { return t * t * (3.0 - 2.0 * t); }

}  // namespace

double Noise3(Vec3 p, std::uint32_t seed) {
  // Floor, not truncation, keeps the fraction in 0..1 below zero: -0.3 lies in cell -1 at fraction
  // 0.7.
  const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y)),
            z = static_cast<int>(std::floor(p.z));
  const double fx = Fade(p.x - x), fy = Fade(p.y - y), fz = Fade(p.z - z);
  double c[2][2];
  for (int j = 0; j < 2; ++j)
    for (int k = 0; k < 2; ++k) {
      const double a = Lattice(x, y + j, z + k, seed), b = Lattice(x + 1, y + j, z + k, seed);
      // Blended along x; j picks the y side and k the z side. Each later blend also stays between
      // its inputs, so the noise keeps the lattice's range.
      c[j][k] = a + (b - a) * fx;
    }
  const double lo = c[0][0] + (c[1][0] - c[0][0]) * fy, hi = c[0][1] + (c[1][1] - c[0][1]) * fy;
  return lo + (hi - lo) * fz;
}

// Objects, cameras and lights draw uids from one counter, so no two share one. Hold on to the uid,
// not the reference, across later additions, since push_back may move the elements.
c4e::PolyObject& SceneBuilder::NewObject(const std::string& name, const Pose& pose, std::uint64_t parent) {
  c4e::PolyObject o;
  o.number = static_cast<std::int32_t>(doc.polyobjects.size());
  o.name = name;
  o.uid = nextUid_++;
  o.parentUid = parent;
  o.position = pose.position;
  o.rotation = pose.rotation;
  o.scale = pose.scale;
  doc.polyobjects.push_back(std::move(o));
  return doc.polyobjects.back();
}

std::uint64_t SceneBuilder::AddMesh(const std::string& name, const std::string& material, const Mesh& mesh,
                                    bool smooth, const Pose& pose, std::uint64_t parent, double uvScale) {
  c4e::PolyObject& o = NewObject(name, pose, parent);
  o.materialName = material;
  o.uvScaleU = uvScale;
  o.uvScaleV = uvScale;
  o.smoothNormals = smooth;
  o.vertices = mesh.vertices;
  o.faces = mesh.faces;
  o.faceUvs = mesh.faceUvs;
  return o.uid;
}

std::uint64_t SceneBuilder::AddNull(const std::string& name, const Pose& pose, std::uint64_t parent) {
  c4e::PolyObject& o = NewObject(name, pose, parent);
  o.isNull = true;
  return o.uid;
}

// Searches the polyobjects only, so the uid of a camera or light throws.
c4e::PolyObject& SceneBuilder::Object(std::uint64_t uid) {
  for (auto& o : doc.polyobjects)
    if (o.uid == uid) return o;
  throw std::logic_error("no polyobject with that uid");
}

void SceneBuilder::AddCamera(const std::string& name, std::uint64_t target, const Pose& pose, c4e::Track track) {
  c4e::Camera c;
  c.number = static_cast<std::int32_t>(doc.cameras.size());
  c.name = name;
  c.uid = nextUid_++;
  c.targetUid = target;
  c.position = pose.position;
  c.rotation = pose.rotation;
  c.scale = pose.scale;
  c.track = std::move(track);
  doc.cameras.push_back(std::move(c));
}

void SceneBuilder::AddLight(const std::string& name, std::int32_t type, std::uint64_t target, Vec3 color,
                            double intensity, Vec3 position, double paramA, double paramB, c4e::Track track) {
  c4e::Light l;
  l.number = static_cast<std::int32_t>(doc.lights.size());
  l.name = name;
  l.uid = nextUid_++;
  l.targetUid = target;
  l.lightType = type;
  l.color = color;
  l.intensity = intensity;
  l.lightParamA = paramA;
  l.lightParamB = paramB;
  l.position = position;
  l.track = std::move(track);
  doc.lights.push_back(std::move(l));
}

// Fill in the channels through the returned reference before adding another material, which may
// move this one.
c4e::Material& SceneBuilder::AddMaterial(const std::string& name, Vec3 color, double brightness) {
  c4e::Material m;
  m.number = static_cast<std::int32_t>(doc.materials.size());
  m.name = name;
  m.hasColor = true;
  m.color = color;
  m.brightness = brightness;
  doc.materials.push_back(std::move(m));
  return doc.materials.back();
}

// Each channel helper raises its flag along with its values; calling one again on the same
// material replaces that channel.
void WithTexture(c4e::Material& m, const std::string& file, std::int32_t mixMode, double strength) {
  m.hasTexture = true;
  m.textureFile = file;
  m.textureMixMode = mixMode;
  m.textureMixStrength = strength;
}

void WithSpecular(c4e::Material& m, Vec3 color, double strength, double width) {
  m.hasSpecular = true;
  m.specularColor = color;
  m.specularStrength = strength;
  m.specularWidth = width;
}

void WithNormalMap(c4e::Material& m, const std::string& file) {
  m.hasNormalMap = true;
  m.normalFile = file;
}

void WithLuminance(c4e::Material& m, const std::string& file) {
  m.hasLuminance = true;
  m.luminanceFile = file;
}

void WithEnvironmentMap(c4e::Material& m, const std::string& file) {
  m.hasEnvironmentMap = true;
  m.environmentFile = file;
}

void WithReflection(c4e::Material& m, const std::string& file) {
  m.hasReflection = true;
  m.reflectionFile = file;
}

void WithTransparency(c4e::Material& m, double transparency) {
  m.isTransparent = true;
  m.transparency = transparency;
}

}  // namespace assetgen::scenes
