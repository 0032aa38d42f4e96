/*
 * Serialises scenes and bare meshes into bytes through ByteWriter, and puts those bytes into
 * files. For a scene, WriteC4e runs one SceneWriter, which emits magic words and tagged counts,
 * then materials, polyobjects, cameras, the environment and lights. Records carry no lengths or
 * offsets, so the order of the write calls is itself the layout, and a reader has to consume the
 * fields in the same sequence. A record that cannot be written returns false up through Write,
 * with the reason in the error string. Both file functions end in WriteBytesToFile.
 */
#include "scene/C4eWriter.h"

#include <fstream>

#include "scene/ByteWriter.h"
#include "scene/C4eFormat.h"

namespace c4e {
namespace {

class SceneWriter {
 public:
  SceneWriter(std::vector<TagMark>* marks, std::string* error) : marks_(marks), error_(error) {}

  bool Write(const SceneDocument& scene) {
    Mark("magic");
    out_.Int32(kMagic1);
    out_.Int32(kMagic2);
    out_.Int32(kMagic3);
    Tag("tag 1", kTagSceneName);
    if (!Text(scene.name)) return false;
    const auto count = [](const auto& list) { return static_cast<std::int32_t>(list.size()); };
    // A negative objectCount asks for the sum of the lists: -1 with 2 polyobjects, 1 camera and 3
    // lights writes 6. Zero or more is written as given, even if it disagrees with the lists.
    const std::int32_t objectCount =
        scene.objectCount >= 0 ? scene.objectCount
                               : count(scene.polyobjects) + count(scene.cameras) + count(scene.lights);
    Tag("tag 2", kTagObjectCount);
    out_.Int32(objectCount);
    Tag("tag 3", kTagPolyObjectCount);
    out_.Int32(count(scene.polyobjects));
    Tag("tag 4", kTagCameraCount);
    out_.Int32(count(scene.cameras));
    // The light count goes out before the material count, so the tags named 6 and 5 stand in that
    // order in the stream.
    Tag("tag 6", kTagLightCount);
    out_.Int32(count(scene.lights));
    Tag("tag 5", kTagMaterialCount);
    out_.Int32(count(scene.materials));

    // Marks are named by list position, not by the record's own number field, so they stay unique
    // when numbers repeat.
    for (std::size_t i = 0; i < scene.materials.size(); ++i)
      if (!WriteMaterial(scene.materials[i], "material " + std::to_string(i))) return false;
    for (std::size_t i = 0; i < scene.polyobjects.size(); ++i)
      if (!WritePolyObject(scene.polyobjects[i], "polyobject " + std::to_string(i))) return false;
    for (std::size_t i = 0; i < scene.cameras.size(); ++i)
      if (!WriteCamera(scene.cameras[i], "camera " + std::to_string(i))) return false;
    // The environment has neither a count nor a flag: it is written for every scene that gets this
    // far, between the cameras and the lights.
    Tag("environment", kTagEnvironment);
    Vector(scene.environment.color);
    out_.Float64(scene.environment.strength);
    for (std::size_t i = 0; i < scene.lights.size(); ++i)
      if (!WriteLight(scene.lights[i], "light " + std::to_string(i))) return false;
    return true;
  }

  std::vector<std::uint8_t> Take() { return out_.Take(); }

 private:
  // Takes the size before the tag is appended, so the offset is that of the tag's first byte:
  // "magic" is at 0 and "tag 1" at 12, after three four-byte words.
  void Mark(const std::string& name) {
    if (marks_) marks_->push_back({name, out_.Size()});
  }
  void Tag(const std::string& name, std::int32_t tag) {
    Mark(name);
    out_.Int32(tag);
  }
  bool Fail(const std::string& why) {
    if (error_) *error_ = why;
    return false;
  }
  // The check comes before the string is written, but the record's tag and earlier fields are
  // already in out_. A false result must therefore end the whole write, which is why callers pass
  // it straight up.
  bool Text(const std::string& text) {
    if (text.find('\0') != std::string::npos) return Fail("a string holds a zero byte");
    out_.String(text);
    return true;
  }
  void Vector(const Vec3& v) {
    out_.Float64(v.x);
    out_.Float64(v.y);
    out_.Float64(v.z);
  }
  // A texture channel: tag, flag, and the file name when the flag is set.
  bool FileChannel(const std::string& mark, std::int32_t tag, bool present, const std::string& file) {
    Tag(mark, tag);
    out_.Flag(present);
    // With the flag clear, the name is neither written nor checked, and the channel counts as a
    // success.
    return !present || Text(file);
  }
  // The flag separates an absent track from an empty one: absent ends after the flag, while a
  // present track without keys still writes a count of 0.
  void WriteTransform(const Vec3& position, const Vec3& rotation, const Vec3& scale, const Track& track) {
    Vector(position);
    Vector(rotation);
    Vector(scale);
    out_.Flag(track.present);
    if (!track.present) return;
    out_.Int32(static_cast<std::int32_t>(track.keys.size()));
    for (const Key& key : track.keys) {
      out_.Int32(key.frame);
      out_.Int32(key.interpolation);
      Vector(key.position);
      Vector(key.rotation);
      Vector(key.scale);
    }
  }

  // Each channel writes its tag and flag even when it is off, and only the values behind the flag
  // are left out. A reader can thus expect the same sequence of tags for every material.
  bool WriteMaterial(const Material& m, const std::string& mark) {
    Tag(mark, kTagMaterial);
    out_.Int32(m.number);
    if (!Text(m.name)) return false;
    Tag(mark + " color", kTagColorChannel);
    out_.Flag(m.hasColor);
    if (m.hasColor) {
      Vector(m.color);
      out_.Float64(m.brightness);
      // The texture flag exists only inside the colour channel.
      out_.Flag(m.hasTexture);
      if (m.hasTexture) {
        if (!Text(m.textureFile)) return false;
        out_.Int32(m.textureMixMode);
        out_.Float64(m.textureMixStrength);
      }
    }
    Tag(mark + " specular", kTagSpecularChannel);
    out_.Flag(m.hasSpecular);
    if (m.hasSpecular) {
      Vector(m.specularColor);
      out_.Float64(m.specularStrength);
      out_.Float64(m.specularWidth);
    }
    if (!FileChannel(mark + " normal", kTagNormalChannel, m.hasNormalMap, m.normalFile)) return false;
    Tag(mark + " transparency", kTagTransparencyChannel);
    out_.Flag(m.isTransparent);
    if (m.isTransparent) out_.Float64(m.transparency);
    // The && chain runs left to right, which fixes the order of the three channels in the stream
    // and stops at the first name that Text refuses.
    return FileChannel(mark + " luminance", kTagLuminanceChannel, m.hasLuminance, m.luminanceFile) &&
           FileChannel(mark + " environment", kTagEnvironmentChannel, m.hasEnvironmentMap, m.environmentFile) &&
           FileChannel(mark + " reflection", kTagReflectionChannel, m.hasReflection, m.reflectionFile);
  }

  bool WritePolyObject(const PolyObject& p, const std::string& mark) {
    // No uv count is written, so the face count has to stand for both lists: 12 faces need exactly
    // 12 records. Null objects are exempt because they write no geometry.
    if (!p.isNull && p.faceUvs.size() != p.faces.size())
      return Fail("polyobject '" + p.name + "' needs one face uv record per face");
    Tag(mark, kTagPolyObject);
    out_.Int32(p.number);
    if (!Text(p.name)) return false;
    out_.Flag(p.isNull);
    out_.Id64(p.uid);
    out_.Id64(p.parentUid);
    if (!Text(p.materialName)) return false;
    // No flag announces the uv scale. Its presence follows from the material name just written, so
    // a reader has to compare that name with kNoMaterial before reading on.
    if (p.materialName != kNoMaterial) {
      out_.Float64(p.uvScaleU);
      out_.Float64(p.uvScaleV);
    }
    WriteTransform(p.position, p.rotation, p.scale, p.track);
    // A null object's record ends with its transform, without even a zero vertex or face count.
    if (p.isNull) return true;
    out_.Flag(p.hasVertexAnimation);
    if (p.hasVertexAnimation) {
      out_.Int32(static_cast<std::int32_t>(p.vertexFrames.size()));
      for (const VertexFrame& frame : p.vertexFrames) {
        out_.Int32(frame.frame);
        out_.Int32(frame.interpolation);
        // Each frame carries its own position count, which is not compared with the object's
        // vertex count here.
        out_.Int32(static_cast<std::int32_t>(frame.positions.size()));
        for (const Vec3& v : frame.positions) Vector(v);
      }
    }
    out_.Flag(p.smoothNormals);
    out_.Int32(static_cast<std::int32_t>(p.vertices.size()));
    for (const Vec3& v : p.vertices) Vector(v);
    out_.Int32(static_cast<std::int32_t>(p.faces.size()));
    for (const auto& face : p.faces)
      for (std::int32_t index : face) out_.Int32(index);
    // Corners are interleaved as u0 v0 u1 v1 u2 v2, so one face takes six float64 values, or 48
    // bytes.
    for (const FaceUv& uv : p.faceUvs)
      for (int c = 0; c < 3; ++c) {
        out_.Float64(uv.u[c]);
        out_.Float64(uv.v[c]);
      }
    return true;
  }

  bool WriteCamera(const Camera& c, const std::string& mark) {
    Tag(mark, kTagCamera);
    out_.Int32(c.number);
    if (!Text(c.name)) return false;
    out_.Id64(c.uid);
    out_.Id64(c.targetUid);
    WriteTransform(c.position, c.rotation, c.scale, c.track);
    return true;
  }

  bool WriteLight(const Light& l, const std::string& mark) {
    Tag(mark, kTagLight);
    out_.Int32(l.number);
    if (!Text(l.name)) return false;
    out_.Id64(l.uid);
    out_.Id64(l.targetUid);
    out_.Int32(l.lightType);
    Vector(l.color);
    out_.Float64(l.intensity);
    out_.Float64(l.lightParamA);
    out_.Float64(l.lightParamB);
    WriteTransform(l.position, l.rotation, l.scale, l.track);
    return true;
  }

  ByteWriter out_;
  // Both pointers are borrowed and may be null; Mark and Fail test them before use.
  std::vector<TagMark>* marks_;
  std::string* error_;
};

}  // namespace

bool WriteC4e(const SceneDocument& scene, std::vector<std::uint8_t>& bytes, std::string* error,
              std::vector<TagMark>* marks) {
  // Clearing first keeps offsets of an earlier call out of the list. After a failure it holds the
  // tags reached up to that point.
  if (marks) marks->clear();
  SceneWriter writer(marks, error);
  if (!writer.Write(scene)) return false;
  // Assigned only after the whole scene has been written, so a failure leaves the caller's bytes
  // as they were.
  bytes = writer.Take();
  return true;
}

}  // namespace c4e

namespace {

bool WriteBytesToFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
  // Opening truncates: the old contents are gone even if the write below fails.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the stream's buffer, and a failure there sets the stream state tested next.
  // Left to the destructor, that error would go unnoticed.
  if (file) file.close();
  if (!file) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace

bool c4e::WriteC4eFile(const std::string& path, const SceneDocument& scene, std::string* error) {
  std::vector<std::uint8_t> bytes;
  // The && keeps the file untouched when the scene cannot be serialised, since the path is opened
  // only after WriteC4e succeeds.
  return WriteC4e(scene, bytes, error) && WriteBytesToFile(path, bytes, error);
}

namespace c4o {

// Indices are written unchecked, though ReadC4oMesh rejects any outside the vertex list. A single
// triangle takes 108 bytes: 16 for magic and tag, 4 + 72 for the vertices, 4 + 12 for the face.
std::vector<std::uint8_t> WriteC4o(const MeshDocument& mesh) {
  ByteWriter out;
  out.Int32(kMagic1);
  out.Int32(kMagic2);
  out.Int32(kMagic3);
  out.Int32(kTagPolyObject);
  out.Int32(static_cast<std::int32_t>(mesh.vertices.size()));
  for (const c4e::Vec3& v : mesh.vertices) {
    out.Float64(v.x);
    out.Float64(v.y);
    out.Float64(v.z);
  }
  out.Int32(static_cast<std::int32_t>(mesh.faces.size()));
  for (const auto& face : mesh.faces)
    for (std::int32_t index : face) out.Int32(index);
  return out.Take();
}

bool WriteC4oFile(const std::string& path, const MeshDocument& mesh, std::string* error) {
  return WriteBytesToFile(path, WriteC4o(mesh), error);
}

}  // namespace c4o
