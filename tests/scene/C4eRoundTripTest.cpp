// What the writer writes reads back to the same scene.
#include <gtest/gtest.h>

#include "scene/C4eReader.h"
#include "tests/scene/SceneFixtures.h"

namespace {

// Writes a rich scene document to bytes, reads it back and compares it field by field, which ties
// the scene writer and the reader together. The document holds doubles and narrow strings while
// the loaded scene holds floats and wide strings, so the small helpers convert the expected side
// first and the comparison can then be exact. Tracks and transforms have shared checks because
// polyobjects, cameras and lights all carry them. A last test covers documents that the writer has
// to refuse.
D3DXVECTOR3 F(const c4e::Vec3& v) {
  return D3DXVECTOR3(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}
// Converts char by char with no code page, the same plain widening the reader is held to.
std::wstring W(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// The ASSERTs in here leave only this function; the calling test goes on with its next check.
void ExpectTrack(const c4e::Track& written, const SceneObject& read) {
  EXPECT_EQ(read.hasTrack, written.present);
  // Without a track the file holds just the flag, so there is no key to compare and read.track may
  // be null.
  if (!written.present) return;
  ASSERT_TRUE(read.track);
  ASSERT_EQ(read.track->keys.size(), written.keys.size());
  EXPECT_EQ(read.track->keyCount, static_cast<std::int32_t>(written.keys.size()));
  for (std::size_t k = 0; k < written.keys.size(); ++k) {
    const TransformKey& key = read.track->keys[k];
    EXPECT_EQ(key.frame, written.keys[k].frame);
    // The reader derives the time from the frame, 40 units each: frame 3 would give 120.
    EXPECT_EQ(key.time, written.keys[k].frame * 40);
    EXPECT_EQ(key.interpolation, written.keys[k].interpolation);
    EXPECT_EQ(key.position, F(written.keys[k].position));
    EXPECT_EQ(key.rotation, F(written.keys[k].rotation));
    EXPECT_EQ(key.scale, F(written.keys[k].scale));
  }
}

void ExpectTransform(const c4e::Vec3& p, const c4e::Vec3& r, const c4e::Vec3& s, const SceneObject& read) {
  EXPECT_EQ(read.position, F(p));
  EXPECT_EQ(read.rotation, F(r));
  EXPECT_EQ(read.scale, F(s));
}

TEST(C4eRoundTrip, EveryFieldReadsBackNarrowedToFloat) {
  const c4e::SceneDocument doc = fixtures::RichScene();
  Scene scene;
  std::vector<std::wstring> messages;
  ASSERT_TRUE(fixtures::Read(fixtures::Bytes(doc), scene, messages));

  EXPECT_EQ(scene.name, W(doc.name));
  // These counts are literals and not taken from the document, so a change to RichScene has to be
  // made here too.
  EXPECT_EQ(scene.objectCount, 42);
  EXPECT_EQ(scene.materialCount, 2);
  EXPECT_EQ(scene.polyobjectCount, 3);
  EXPECT_EQ(scene.cameraCount, 2);
  EXPECT_EQ(scene.lightCount, 2);

  // Sizes are asserted before each loop, since the loop indexes the loaded vector by the
  // document's size.
  ASSERT_EQ(scene.materials.size(), doc.materials.size());
  for (std::size_t i = 0; i < doc.materials.size(); ++i) {
    const c4e::Material& w = doc.materials[i];
    const Material& r = *scene.materials[i];
    EXPECT_EQ(r.number, w.number);
    EXPECT_EQ(r.name, W(w.name));
    EXPECT_EQ(r.hasColor, w.hasColor);
    // The texture flag is stored inside the colour channel, so it can be compared only when there
    // is a colour.
    if (w.hasColor) {
      EXPECT_EQ(r.color, D3DXVECTOR4(F(w.color), 0.0f));
      EXPECT_EQ(r.brightness, static_cast<float>(w.brightness));
      EXPECT_EQ(r.hasTexture, w.hasTexture);
    }
    // For the same reason a document material with a texture needs a colour as well, or these
    // fields could not come back.
    if (w.hasTexture) {
      EXPECT_EQ(r.textureFile, W(w.textureFile));
      EXPECT_EQ(r.textureMixMode, w.textureMixMode);
      EXPECT_EQ(r.textureMixStrength, static_cast<float>(w.textureMixStrength));
    }
    EXPECT_EQ(r.hasSpecular, w.hasSpecular);
    if (w.hasSpecular) {
      EXPECT_EQ(r.specularColor, D3DXVECTOR4(F(w.specularColor), 0.0f));
      EXPECT_EQ(r.specularStrength, static_cast<float>(w.specularStrength));
      EXPECT_EQ(r.specularWidth, static_cast<float>(w.specularWidth));
    }
    EXPECT_EQ(r.hasNormalMap, w.hasNormalMap);
    // A channel that is switched off has to read back as an empty name, even if the document still
    // holds one; the transparency below falls back to zero in the same way.
    EXPECT_EQ(r.normalFile, w.hasNormalMap ? W(w.normalFile) : L"");
    EXPECT_EQ(r.isTransparent, w.isTransparent);
    EXPECT_EQ(r.transparency, w.isTransparent ? static_cast<float>(w.transparency) : 0.0f);
    EXPECT_EQ(r.luminanceFile, w.hasLuminance ? W(w.luminanceFile) : L"");
    EXPECT_EQ(r.environmentFile, w.hasEnvironmentMap ? W(w.environmentFile) : L"");
    EXPECT_EQ(r.hasReflection, w.hasReflection);
  }
  // The reflection name is checked by a literal, because the reader changes its extension and it
  // cannot equal the name written.
  EXPECT_EQ(scene.materials[1]->reflectionFile, L"cube.dds");

  ASSERT_EQ(scene.polyobjects.size(), doc.polyobjects.size());
  for (std::size_t i = 0; i < doc.polyobjects.size(); ++i) {
    const c4e::PolyObject& w = doc.polyobjects[i];
    const PolyObject& r = *scene.polyobjects[i];
    // Adds the object's name to a failure, including those reported from the shared helpers.
    SCOPED_TRACE(w.name);
    EXPECT_EQ(r.number, w.number);
    EXPECT_EQ(r.name, W(w.name));
    EXPECT_EQ(r.isNull, w.isNull);
    EXPECT_EQ(r.uid, w.uid);
    EXPECT_EQ(r.parentUid, w.parentUid);
    EXPECT_EQ(r.materialName, W(w.materialName));
    // For "none" the scales are not in the file, so whatever the document holds there is lost and
    // zero comes back.
    EXPECT_EQ(r.uvScaleU, w.materialName == "none" ? 0.0f : static_cast<float>(w.uvScaleU));
    EXPECT_EQ(r.uvScaleV, w.materialName == "none" ? 0.0f : static_cast<float>(w.uvScaleV));
    ExpectTransform(w.position, w.rotation, w.scale, r);
    ExpectTrack(w.track, r);
    // The record of a null object ends with its track; what follows exists for geometry only.
    if (w.isNull) continue;
    EXPECT_EQ(r.smoothNormals, w.smoothNormals);
    EXPECT_EQ(r.hasVertexAnimation, w.hasVertexAnimation);
    // Compared without regard to the animation flag, so a document without vertex animation must
    // have no frames either.
    ASSERT_EQ(r.vertexKeys.size(), w.vertexFrames.size());
    for (std::size_t k = 0; k < w.vertexFrames.size(); ++k) {
      EXPECT_EQ(r.vertexKeys[k].frame, w.vertexFrames[k].frame);
      EXPECT_EQ(r.vertexKeys[k].time, w.vertexFrames[k].frame * 40);
      EXPECT_EQ(r.vertexKeys[k].interpolation, w.vertexFrames[k].interpolation);
      ASSERT_EQ(r.vertexKeys[k].positions.size(), w.vertexFrames[k].positions.size());
      for (std::size_t j = 0; j < w.vertexFrames[k].positions.size(); ++j)
        EXPECT_EQ(r.vertexKeys[k].positions[j], F(w.vertexFrames[k].positions[j]));
    }
    ASSERT_EQ(r.vertices.size(), w.vertices.size());
    for (std::size_t j = 0; j < w.vertices.size(); ++j) EXPECT_EQ(r.vertices[j].position, F(w.vertices[j]));
    ASSERT_EQ(r.faces.size(), w.faces.size());
    // Faces and their uvs are parallel lists: entry f of one belongs to entry f of the other,
    // corner by corner.
    for (std::size_t f = 0; f < w.faces.size(); ++f)
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(r.faces[f].index[c], w.faces[f][c]);
        EXPECT_EQ(r.faceUVs[f].u[c], static_cast<float>(w.faceUvs[f].u[c]));
        EXPECT_EQ(r.faceUVs[f].v[c], static_cast<float>(w.faceUvs[f].v[c]));
      }
  }

  ASSERT_EQ(scene.cameras.size(), doc.cameras.size());
  for (std::size_t i = 0; i < doc.cameras.size(); ++i) {
    const c4e::Camera& w = doc.cameras[i];
    const SceneCamera& r = *scene.cameras[i];
    EXPECT_EQ(r.name, W(w.name));
    EXPECT_EQ(r.uid, w.uid);
    EXPECT_EQ(r.targetUid, w.targetUid);
    ExpectTransform(w.position, w.rotation, w.scale, r);
    ExpectTrack(w.track, r);
  }
  // The fourth component is not stored. The environment colour gets 1 there, while material and
  // light colours get 0.
  EXPECT_EQ(scene.environment.environmentColor, D3DXVECTOR4(F(doc.environment.color), 1.0f));
  EXPECT_EQ(scene.environment.environmentStrength, static_cast<float>(doc.environment.strength));
  ASSERT_EQ(scene.lights.size(), doc.lights.size());
  for (std::size_t i = 0; i < doc.lights.size(); ++i) {
    const c4e::Light& w = doc.lights[i];
    const SceneLight& r = *scene.lights[i];
    EXPECT_EQ(r.number, w.number);
    EXPECT_EQ(r.name, W(w.name));
    EXPECT_EQ(r.uid, w.uid);
    EXPECT_EQ(r.targetUid, w.targetUid);
    EXPECT_EQ(r.lightType, w.lightType);
    EXPECT_EQ(r.color, D3DXVECTOR4(F(w.color), 0.0f));
    EXPECT_EQ(r.intensity, static_cast<float>(w.intensity));
    EXPECT_EQ(r.lightParamA, static_cast<float>(w.lightParamA));
    EXPECT_EQ(r.lightParamB, static_cast<float>(w.lightParamB));
    ExpectTransform(w.position, w.rotation, w.scale, r);
    ExpectTrack(w.track, r);
  }
}

TEST(C4eRoundTrip, TheWriterRefusesWhatTheFormatCannotCarry) {
  c4e::SceneDocument doc = fixtures::MinimalScene();
  std::vector<std::uint8_t> bytes;
  std::string error;
  // The explicit length keeps the zero inside the string. Strings end at their first zero byte, so
  // after "a" the reader would take the "b" for the start of the next field.
  doc.name = std::string("a\0b", 3);
  EXPECT_FALSE(c4e::WriteC4e(doc, bytes, &error));
  EXPECT_FALSE(error.empty());
  // Starts again from a valid document, so that the second refusal has a single cause.
  doc = fixtures::MinimalScene();
  // The file has no separate uv count; the reader takes one set per face, so a missing set would
  // shift everything behind it.
  doc.polyobjects[1].faceUvs.pop_back();
  EXPECT_FALSE(c4e::WriteC4e(doc, bytes, &error));
}

}  // namespace
