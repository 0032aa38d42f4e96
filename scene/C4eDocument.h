// A c4e scene as the writer takes it: every field of the file, in double
// precision, without anything the loader derives. The content generator
// builds one of these per scene and hands it to WriteC4e (C4eWriter.h).
//
// What the values mean when the scene plays (see also data/c4e_PS.hlsl):
// - Positions and scales are scene units, left-handed (x right, y up, z into
//   the screen). Rotations are radians; an object turns by roll about z, then
//   pitch about x, then yaw about y, with yaw = -rotation.x, pitch =
//   -rotation.y, roll = -rotation.z. A scale of 0 (the loader's default) makes
//   an object vanish: write 1, 1, 1.
// - Key frames are frame numbers at 25 frames per second (frame f plays at
//   f x 40 ms). Interpolation: 1 smooth (ease in and out), 2 linear, 3 step;
//   it applies to the segment that starts at the key. Tracks start at frame 0;
//   past the last key the last key holds.
// - The scene loops at the latest last key of any track or vertex animation,
//   and every loop makes the next camera (file order) active.
// - A camera looks from its position at its target polyobject's position
//   (that object's own position field, parents ignored); its rotation only
//   rolls the picture, through the up vector (0, 1, 0) x rotation. The field
//   of view is the program's (pi/4 vertical).
// - A light points from its position at its target polyobject's position. The
//   first light also casts the shadow map: it looks from its position at the
//   unit direction vector taken as a point (so a point within one unit of the
//   origin), with a 45-degree square frustum from 1 to 200 units and up
//   (0, 1, 0): it must not look straight up or down, and what should cast a
//   shadow must be named and lie within 200 units of it.
// - Every scene needs at least one camera and between one and eight lights,
//   every camera and light target must exist, and every geometry polyobject
//   must name an existing material.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "scene/C4eFormat.h"

namespace c4e {

struct Vec3 {
  double x = 0.0, y = 0.0, z = 0.0;
};

// Interpolation codes of keys and vertex frames.
constexpr std::int32_t kSmooth = 1;
constexpr std::int32_t kLinear = 2;
constexpr std::int32_t kStep = 3;

struct Key {
  std::int32_t frame = 0;
  std::int32_t interpolation = kSmooth;
  Vec3 position;
  Vec3 rotation;
  Vec3 scale{1.0, 1.0, 1.0};
};

struct Track {
  bool present = false;  // hasTrack; the keys are written only when present
  std::vector<Key> keys;
};

// One frame of a vertex animation: a position for every vertex of the object.
struct VertexFrame {
  std::int32_t frame = 0;
  std::int32_t interpolation = kSmooth;
  std::vector<Vec3> positions;
};

// u and v of the three corners of one face, unscaled.
struct FaceUv {
  double u[3] = {0.0, 0.0, 0.0};
  double v[3] = {0.0, 0.0, 0.0};
};

// Light types, mix modes and their parameters are the scene shader's; see the
// table at the top of data/c4e_PS.hlsl and in scene/SceneShading.h.
struct Material {
  std::int32_t number = 0;
  std::string name;
  bool hasColor = false;  // without colour there is no colour texture either
  Vec3 color;
  double brightness = 1.0;
  bool hasTexture = false;
  std::string textureFile;  // file name inside data/
  std::int32_t textureMixMode = 0;
  double textureMixStrength = 1.0;
  bool hasSpecular = false;
  Vec3 specularColor;
  double specularStrength = 0.0;
  double specularWidth = 0.0;  // 0 sharp .. 1 wide
  bool hasNormalMap = false;
  std::string normalFile;  // tangent-space normal map
  bool isTransparent = false;
  double transparency = 0.0;  // 0 opaque .. 1 invisible; a colour texture's alpha scales the opacity
  bool hasLuminance = false;
  std::string luminanceFile;  // emissive map
  bool hasEnvironmentMap = false;
  std::string environmentFile;  // 2D map looked up by the reflected direction
  bool hasReflection = false;
  std::string reflectionFile;  // loaded as a DDS cube: "x.jpg" loads "x.dds"
};

struct PolyObject {
  std::int32_t number = 0;
  std::string name;  // an empty name casts no shadow
  bool isNull = false;  // no geometry: a parent or a target only
  std::uint64_t uid = 0;
  std::uint64_t parentUid = 0;  // 0: no parent
  std::string materialName = kNoMaterial;  // "none": no material, no uv scales
  double uvScaleU = 1.0;  // multipliers of u and v; written only with a material
  double uvScaleV = 1.0;
  Vec3 position;
  Vec3 rotation;
  Vec3 scale{1.0, 1.0, 1.0};
  Track track;
  // Geometry, written only when isNull is false.
  bool hasVertexAnimation = false;
  std::vector<VertexFrame> vertexFrames;
  bool smoothNormals = false;
  std::vector<Vec3> vertices;
  std::vector<std::array<std::int32_t, 3>> faces;  // zero-based vertex indices
  std::vector<FaceUv> faceUvs;                     // one per face
};

struct Camera {
  std::int32_t number = 0;
  std::string name;
  std::uint64_t uid = 0;
  std::uint64_t targetUid = 0;  // the polyobject it looks at
  Vec3 position;
  Vec3 rotation;  // only rolls the picture
  Vec3 scale{1.0, 1.0, 1.0};
  Track track;
};

struct Environment {
  Vec3 color;  // ambient light colour
  double strength = 0.0;
};

struct Light {
  std::int32_t number = 0;
  std::string name;
  std::uint64_t uid = 0;
  std::uint64_t targetUid = 0;  // the polyobject it points at
  std::int32_t lightType = 0;
  Vec3 color;
  double intensity = 1.0;
  double lightParamA = 0.0;
  double lightParamB = 0.0;
  Vec3 position;
  Vec3 rotation;
  Vec3 scale{1.0, 1.0, 1.0};
  Track track;
};

struct SceneDocument {
  std::string name;
  // Stored in the file and never used; -1 writes the number of polyobjects,
  // cameras and lights.
  std::int32_t objectCount = -1;
  std::vector<Material> materials;
  std::vector<PolyObject> polyobjects;
  std::vector<Camera> cameras;
  Environment environment;
  std::vector<Light> lights;
};

}  // namespace c4e
