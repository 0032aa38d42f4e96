/*
 * Walks the bytes of a c4e scene once, front to back, and fills the Scene from them. ReadC4eScene
 * makes a SceneReader, whose Read checks the header and then takes the records in file order:
 * materials, polyobjects, cameras, environment, lights. The order matters, because polyobjects
 * look up materials, and cameras and lights look up polyobjects, among those already stored. Apart
 * from the environment, a record is built on its own and moved into the scene only once complete.
 * The first failure ends the reading.
 */
#include "scene/C4eReader.h"

#include <memory>

#include "anim/InterpolationMode.h"
#include "scene/ByteReader.h"
#include "scene/C4eFormat.h"

using namespace c4e;

std::wstring RewriteReflectionName(const std::wstring& name) {
  const std::size_t dot = name.rfind(L'.');
  if (dot == std::wstring::npos) return name;
  // substr throws when its start lies past the end, so the start is capped: "x.a" has length 3 and
  // dot + 4 is 5, which gives "x.dds". A longer extension keeps its tail: "x.jpeg" becomes
  // "x.ddsg".
  return name.substr(0, dot + 1) + L"dds" + name.substr(std::min(name.size(), dot + 4));
}

namespace {

// Smallest encodings, for bounding counts by what the file can still hold.
constexpr std::size_t kMinStringBytes = 5;
// Seven channels, each a tag and a flag that is off: 4 + 4 + 5 + 35 = 48 bytes. These minimums
// must not exceed the smallest real record, or CanHold would refuse valid files.
constexpr std::size_t kMinMaterialBytes = 4 + 4 + kMinStringBytes + 7 * (4 + 1);
// Position, rotation and scale as nine float64, then the track flag: 73 bytes. Keys are bounded
// separately once their count is known.
constexpr std::size_t kTransformBytes = 9 * 8 + 1;
constexpr std::size_t kMinPolyObjectBytes = 4 + 4 + kMinStringBytes + 1 + 8 + 8 + kMinStringBytes + kTransformBytes;
constexpr std::size_t kMinCameraBytes = 4 + 4 + kMinStringBytes + 8 + 8 + kTransformBytes;
// The six float64 are the three colour parts, the intensity and the two parameters.
constexpr std::size_t kMinLightBytes = 4 + 4 + kMinStringBytes + 8 + 8 + 4 + 6 * 8 + kTransformBytes;
// Two int32 and nine float64: 8 + 72.
constexpr std::size_t kKeyBytes = 80;
// Frame, interpolation and vertex count; the positions are bounded frame by frame.
constexpr std::size_t kMinVertexFrameBytes = 12;
constexpr std::size_t kVectorBytes = 24;
constexpr std::size_t kFaceBytes = 12 + 48;  // indices, then (later) the face's uvs

class SceneReader {
 public:
  SceneReader(const std::uint8_t* data, std::size_t size, Scene& scene, const TextureLoader& loadTexture,
              std::vector<std::wstring>& messages)
      : in_(data, size), scene_(scene), loadTexture_(loadTexture), messages_(messages) {}

  bool Read() {
    std::int32_t magic[3] = {};
    for (std::int32_t& word : magic)
      if (!in_.ReadInt32(word)) return Fail(kMsgFileFormat);
    if (magic[0] != kMagic1 || magic[1] != kMagic2 || magic[2] != kMagic3) return Fail(kMsgFileFormat);

    if (!ExpectTag(kTagSceneName) || !in_.ReadString(scene_.name)) return Fail(kMsgSceneName);
    if (!ReadCount(kTagObjectCount, scene_.objectCount)) return Fail(kMsgObjectCount);
    if (!ReadCount(kTagPolyObjectCount, scene_.polyobjectCount)) return Fail(kMsgPolyObjectCount);
    if (!ReadCount(kTagCameraCount, scene_.cameraCount)) return Fail(kMsgCameraCount);
    if (!ReadCount(kTagLightCount, scene_.lightCount)) return Fail(kMsgLightCount);
    if (!ReadCount(kTagMaterialCount, scene_.materialCount)) return Fail(kMsgMaterialCount);

    // A count of zero or less passes CanHold and skips the loop, leaving the scene without
    // materials. With 480 bytes left, 10 materials pass and 11 are refused before one is read.
    if (!in_.CanHold(scene_.materialCount, kMinMaterialBytes)) return Fail(kMsgMaterials);
    // ReadMaterial queues its own messages, so calling Fail here would report the section twice.
    // The other record readers return false silently and leave the message to this method.
    for (std::int32_t i = 0; i < scene_.materialCount; ++i)
      if (!ReadMaterial()) return false;

    if (!in_.CanHold(scene_.polyobjectCount, kMinPolyObjectBytes)) return Fail(kMsgPolyObjects);
    for (std::int32_t i = 0; i < scene_.polyobjectCount; ++i)
      if (!ReadPolyObject()) return Fail(kMsgPolyObjects);

    // The explicit test is needed because CanHold accepts zero and negative counts.
    if (scene_.cameraCount <= 0 || !in_.CanHold(scene_.cameraCount, kMinCameraBytes)) return Fail(kMsgCameras);
    for (std::int32_t i = 0; i < scene_.cameraCount; ++i)
      if (!ReadCamera()) return Fail(kMsgCameras);

    if (!ReadEnvironment()) return Fail(kMsgEnvironment);

    if (scene_.lightCount <= 0 || scene_.lightCount > kMaxLights || !in_.CanHold(scene_.lightCount, kMinLightBytes))
      return Fail(kMsgLights);
    // Bytes after the last light are not looked at.
    for (std::int32_t i = 0; i < scene_.lightCount; ++i)
      if (!ReadLight()) return Fail(kMsgLights);
    return true;
  }

 private:
  bool Fail(const wchar_t* message) {
    messages_.emplace_back(message);
    return false;
  }

  bool ExpectTag(std::int32_t expected) {
    std::int32_t tag = 0;
    return in_.ReadInt32(tag) && tag == expected;
  }

  bool ReadCount(std::int32_t tag, std::int32_t& value) { return ExpectTag(tag) && in_.ReadInt32(value); }

  bool ReadVector(D3DXVECTOR3& v) { return in_.ReadFloat64(v.x) && in_.ReadFloat64(v.y) && in_.ReadFloat64(v.z); }

  // The file stores three components; the fourth comes from the caller, 1 for the environment
  // colour and 0 for the others.
  bool ReadColor(D3DXVECTOR4& c, float alpha) {
    c.w = alpha;
    return in_.ReadFloat64(c.x) && in_.ReadFloat64(c.y) && in_.ReadFloat64(c.z);
  }

  // The transform fields and the track block that close every object record.
  bool ReadTransform(SceneObject& object) {
    if (!ReadVector(object.position) || !ReadVector(object.rotation) || !ReadVector(object.scale)) return false;
    if (!in_.ReadFlag(object.hasTrack)) return false;
    if (!object.hasTrack) return true;
    // A key count of zero or less still attaches a track, with no keys in it, so hasTrack does not
    // promise a first key.
    auto track = std::make_unique<TransformTrack>();
    if (!in_.ReadInt32(track->keyCount) || !in_.CanHold(track->keyCount, kKeyBytes)) return false;
    for (std::int32_t k = 0; k < track->keyCount; ++k) {
      TransformKey key;
      if (!in_.ReadInt32(key.frame) || !in_.ReadInt32(key.interpolation) || !ReadVector(key.position) ||
          !ReadVector(key.rotation) || !ReadVector(key.scale))
        return false;
      key.time = KeyTimeFromFrame(key.frame);
      track->keys.push_back(key);
    }
    object.track = std::move(track);
    return true;
  }

  // A texture channel's file: its name, then the texture load. A failed load
  // gives the texture's own message before the section's.
  bool ReadTextureFile(MaterialTexture kind, const wchar_t* failurePrefix, std::wstring& file,
                       ID3D11ShaderResourceView*& view) {
    if (!in_.ReadString(file)) return Fail(kMsgMaterials);
    // Renamed before the load, so the loader, the failure message and the stored name all use the
    // .dds name.
    if (kind == MaterialTexture::Reflection) file = RewriteReflectionName(file);
    // Calling an empty std::function would throw, so a missing loader counts as a failed load.
    if (!loadTexture_ || !loadTexture_(kind, file, &view)) {
      messages_.push_back(failurePrefix + file);
      return Fail(kMsgMaterials);
    }
    return true;
  }

  // A channel: its tag, then its flag.
  bool ReadChannel(std::int32_t tag, bool& flag) { return ExpectTag(tag) && in_.ReadFlag(flag); }

  // Every channel's tag and flag are in the file, but its fields only when the flag is set. Each
  // branch must consume exactly those fields, or the next ExpectTag reads from the wrong place.
  // Where ReadTextureFile fails, a plain false is returned because the messages are already
  // queued.
  bool ReadMaterial() {
    auto m = std::make_unique<Material>();
    if (!ExpectTag(kTagMaterial) || !in_.ReadInt32(m->number) || !in_.ReadString(m->name)) return Fail(kMsgMaterials);

    if (!ReadChannel(kTagColorChannel, m->hasColor)) return Fail(kMsgMaterials);
    if (m->hasColor) {
      if (!ReadColor(m->color, 0.0f) || !in_.ReadFloat64(m->brightness) || !in_.ReadFlag(m->hasTexture))
        return Fail(kMsgMaterials);
      if (m->hasTexture) {
        if (!ReadTextureFile(MaterialTexture::Color, kMsgColorTexture, m->textureFile, m->colorTexture)) return false;
        if (!in_.ReadInt32(m->textureMixMode) || !in_.ReadFloat64(m->textureMixStrength)) return Fail(kMsgMaterials);
      }
    }

    if (!ReadChannel(kTagSpecularChannel, m->hasSpecular)) return Fail(kMsgMaterials);
    if (m->hasSpecular && (!ReadColor(m->specularColor, 0.0f) || !in_.ReadFloat64(m->specularStrength) ||
                           !in_.ReadFloat64(m->specularWidth)))
      return Fail(kMsgMaterials);

    if (!ReadChannel(kTagNormalChannel, m->hasNormalMap)) return Fail(kMsgMaterials);
    if (m->hasNormalMap &&
        !ReadTextureFile(MaterialTexture::Normal, kMsgNormalTexture, m->normalFile, m->normalTexture))
      return false;

    if (!ReadChannel(kTagTransparencyChannel, m->isTransparent)) return Fail(kMsgMaterials);
    if (m->isTransparent && !in_.ReadFloat64(m->transparency)) return Fail(kMsgMaterials);

    if (!ReadChannel(kTagLuminanceChannel, m->hasLuminance)) return Fail(kMsgMaterials);
    if (m->hasLuminance &&
        !ReadTextureFile(MaterialTexture::Luminance, kMsgLuminanceTexture, m->luminanceFile, m->luminanceTexture))
      return false;

    if (!ReadChannel(kTagEnvironmentChannel, m->hasEnvironmentMap)) return Fail(kMsgMaterials);
    if (m->hasEnvironmentMap && !ReadTextureFile(MaterialTexture::Environment, kMsgEnvironmentTexture,
                                                 m->environmentFile, m->environmentTexture))
      return false;

    if (!ReadChannel(kTagReflectionChannel, m->hasReflection)) return Fail(kMsgMaterials);
    if (m->hasReflection && !ReadTextureFile(MaterialTexture::Reflection, kMsgReflectionTexture, m->reflectionFile,
                                             m->reflectionTexture))
      return false;

    scene_.materials.push_back(std::move(m));
    return true;
  }

  // Exact, case-sensitive comparison, so "Wood" does not find "wood".
  bool MaterialExists(const std::wstring& name) const {
    for (const auto& m : scene_.materials)
      if (m->name == name) return true;
    return false;
  }

  // The frames come before the object's own vertex count in the file, so their sizes cannot be
  // compared here; ReadGeometry does it once both are known.
  bool ReadVertexAnimation(PolyObject& p) {
    if (!in_.ReadFlag(p.hasVertexAnimation)) return false;
    if (!p.hasVertexAnimation) return true;
    if (!in_.ReadInt32(p.vertexKeyCount) || !in_.CanHold(p.vertexKeyCount, kMinVertexFrameBytes)) return false;
    for (std::int32_t k = 0; k < p.vertexKeyCount; ++k) {
      VertexKey key;
      if (!in_.ReadInt32(key.frame) || !in_.ReadInt32(key.interpolation) || !in_.ReadInt32(key.vertexCount) ||
          !in_.CanHold(key.vertexCount, kVectorBytes))
        return false;
      key.time = KeyTimeFromFrame(key.frame);
      // A negative count becomes zero positions; cast directly to size_t it would ask for an
      // enormous array.
      key.positions.resize(static_cast<std::size_t>(std::max(key.vertexCount, 0)));
      for (D3DXVECTOR3& v : key.positions)
        if (!ReadVector(v)) return false;
      p.vertexKeys.push_back(std::move(key));
    }
    return true;
  }

  bool ReadGeometry(PolyObject& p) {
    if (!ReadVertexAnimation(p) || !in_.ReadFlag(p.smoothNormals)) return false;
    if (!in_.ReadInt32(p.vertexCount) || !in_.CanHold(p.vertexCount, kVectorBytes)) return false;
    p.vertices.resize(static_cast<std::size_t>(std::max(p.vertexCount, 0)));
    for (MeshVertex& v : p.vertices)
      if (!ReadVector(v.position)) return false;
    // Every vertex frame must move exactly the object's vertices.
    for (const VertexKey& key : p.vertexKeys)
      if (key.positions.size() != p.vertices.size()) return false;

    // kFaceBytes includes the uvs that follow all the indices, so this one check covers both
    // arrays resized below.
    if (!in_.ReadInt32(p.faceCount) || !in_.CanHold(p.faceCount, kFaceBytes)) return false;
    const std::size_t faceTotal = static_cast<std::size_t>(std::max(p.faceCount, 0));
    p.faces.resize(faceTotal);
    // Checked while reading, so that stored indices can address the vertices directly: with 8
    // vertices, 0 to 7 pass. An object without vertices can therefore have no faces.
    for (MeshFace& face : p.faces)
      for (std::int32_t& index : face.index)
        if (!in_.ReadInt32(index) || index < 0 || index >= p.vertexCount) return false;
    // The uvs form a second block after the indices of all faces, as u, v pairs for corners 0, 1
    // and 2.
    p.faceUVs.resize(faceTotal);
    for (FaceUV& uv : p.faceUVs)
      for (int c = 0; c < 3; ++c)
        if (!in_.ReadFloat64(uv.u[c]) || !in_.ReadFloat64(uv.v[c])) return false;
    return true;
  }

  bool ReadPolyObject() {
    auto p = std::make_unique<PolyObject>();
    if (!ExpectTag(kTagPolyObject) || !in_.ReadInt32(p->number) || !in_.ReadString(p->name) ||
        !in_.ReadFlag(p->isNull) || !in_.ReadId64(p->uid) || !in_.ReadId64(p->parentUid) ||
        !in_.ReadString(p->materialName))
      return false;
    // Geometry is drawn with its material: it has to exist.
    if (!p->isNull && !MaterialExists(p->materialName)) return false;
    // The test is on the name alone: a null object naming a material, even one that does not
    // exist, still carries both scales. Leaving them unread would shift every later field by 16
    // bytes.
    if (p->materialName != L"none" && (!in_.ReadFloat64(p->uvScaleU) || !in_.ReadFloat64(p->uvScaleV)))
      return false;
    if (!ReadTransform(*p)) return false;
    // A null object's record ends with its transform.
    if (!p->isNull && !ReadGeometry(*p)) return false;
    scene_.polyobjects.push_back(std::move(p));
    return true;
  }

  bool ReadCamera() {
    auto c = std::make_unique<SceneCamera>();
    if (!ExpectTag(kTagCamera) || !in_.ReadInt32(c->number) || !in_.ReadString(c->name) ||
        !in_.ReadId64(c->uid) || !in_.ReadId64(c->targetUid) || !ReadTransform(*c))
      return false;
    // Only polyobjects can be targets, and all of them have been read by now, so one missing here
    // is missing from the file.
    if (scene_.FindPolyObject(c->targetUid) == nullptr) return false;
    scene_.cameras.push_back(std::move(c));
    return true;
  }

  // Read straight into the scene, so a failure partway leaves the values read up to then.
  bool ReadEnvironment() {
    SceneEnvironment& e = scene_.environment;
    return ExpectTag(kTagEnvironment) && ReadColor(e.environmentColor, 1.0f) && in_.ReadFloat64(e.environmentStrength);
  }

  bool ReadLight() {
    auto l = std::make_unique<SceneLight>();
    if (!ExpectTag(kTagLight) || !in_.ReadInt32(l->number) || !in_.ReadString(l->name) || !in_.ReadId64(l->uid) ||
        !in_.ReadId64(l->targetUid) || !in_.ReadInt32(l->lightType) || !ReadColor(l->color, 0.0f) ||
        !in_.ReadFloat64(l->intensity) || !in_.ReadFloat64(l->lightParamA) || !in_.ReadFloat64(l->lightParamB) ||
        !ReadTransform(*l))
      return false;
    // Same rule as for cameras; a null polyobject will do as a target.
    if (scene_.FindPolyObject(l->targetUid) == nullptr) return false;
    scene_.lights.push_back(std::move(l));
    return true;
  }

  ByteReader in_;
  Scene& scene_;
  const TextureLoader& loadTexture_;
  std::vector<std::wstring>& messages_;
};

}  // namespace

// The bytes are read in place and must stay valid until this returns; names and numbers are copied
// out of them.
bool ReadC4eScene(const std::uint8_t* data, std::size_t size, Scene& scene, const TextureLoader& loadTexture,
                  std::vector<std::wstring>& messages) {
  return SceneReader(data, size, scene, loadTexture, messages).Read();
}
