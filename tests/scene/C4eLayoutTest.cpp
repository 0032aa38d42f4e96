// The layout read from bytes assembled by hand, field by field, so that the
// reader is checked against the format itself and not only against the writer.
#include <gtest/gtest.h>

#include <cstring>

#include "scene/ByteReader.h"
#include "scene/ByteWriter.h"
#include "scene/C4eReader.h"
#include "tests/scene/SceneFixtures.h"

namespace {

// Checks the scene reader against bytes laid down one field at a time, so that a mistake shared by
// the scene writer and the reader cannot hide. Small helpers put vectors and odd strings into one
// buffer, fixtures::Read turns that buffer into a Scene, and the main test compares the fields
// with the literals that were written. The order of the writes is the format itself: a call moved
// or dropped shifts whatever comes after it. The other tests each pin one rule, on absent
// materials, reflection names, string ends and counts.
void Vec(ByteWriter& w, double x, double y, double z) {
  w.Float64(x);
  w.Float64(y);
  w.Float64(z);
}

// A string whose leading int32 disagrees with its text.
void OddString(ByteWriter& w, const char* text, std::int32_t claimed) {
  // The two callers pass 1000 for a five-character name and -3 for "plain"; both still read back
  // whole, so the reader has to go by the zero byte and not by this number.
  w.Int32(claimed);
  w.Raw(text, std::strlen(text) + 1);
}

// Writes the sections in the order the reader expects: magic, name, counts, materials,
// polyobjects, cameras, environment, lights. The test below repeats these values as literals, so a
// change here needs the same change there.
std::vector<std::uint8_t> HandMadeScene() {
  ByteWriter w;
  w.Int32(0x1337), w.Int32(0xDEAD), w.Int32(0xBEEF);
  w.Int32(1), OddString(w, "hand\xE9", 1000);
  w.Int32(2), w.Int32(99);  // object count: stored, not used
  w.Int32(3), w.Int32(2);   // polyobjects
  w.Int32(4), w.Int32(1);   // cameras
  w.Int32(6), w.Int32(1);   // the light count comes before the material count
  w.Int32(5), w.Int32(1);   // materials

  // Material without colour: no hasTexture byte, the next int32 is 0x1002.
  w.Int32(0x1000), w.Int32(7), OddString(w, "plain", -3);
  w.Int32(0x1001), w.Raw("\x00", 1);
  // The flag byte is 5 rather than 1 to show that it is tested for non-zero. The colour, strength
  // and width are present only because the flag is set.
  w.Int32(0x1002), w.Raw("\x05", 1), Vec(w, 0.5, 0.25, 1.0), w.Float64(0.75), w.Float64(0.2);
  w.Int32(0x1003), w.Flag(false);
  w.Int32(0x1004), w.Flag(true), w.Float64(0.4);
  w.Int32(0x1005), w.Flag(false);
  w.Int32(0x1006), w.Flag(false);
  w.Int32(0x1007), w.Flag(false);

  // A null object with "none": no uv scales, and it ends right after its track.
  w.Int32(0x100), w.Int32(1), w.String("pivot"), w.Flag(true), w.Id64(0xAAAAAAAAAAAAAAAAull), w.Id64(0);
  w.String("none");
  // Position, rotation and scale, in that order, nine doubles or 72 bytes.
  Vec(w, 1, 2, 3), Vec(w, 0.1, 0.2, 0.3), Vec(w, 1, 1, 1);
  w.Flag(true), w.Int32(2);
  // A key is frame, interpolation, position, rotation and scale: 4 + 4 + 72 = 80 bytes.
  w.Int32(0), w.Int32(2), Vec(w, 0, 0, 0), Vec(w, 0, 0, 0), Vec(w, 1, 1, 1);
  w.Int32(25), w.Int32(1), Vec(w, 10, 0, 0), Vec(w, 0, 0, 0), Vec(w, 2, 2, 2);

  // A triangle without a name, child of the pivot.
  w.Int32(0x100), w.Int32(2), w.String(""), w.Flag(false), w.Id64(0xB), w.Id64(0xAAAAAAAAAAAAAAAAull);
  // Any material name but "none" is followed by the two uv scales, and it has to name a material
  // of the scene, here the one written above.
  w.String("plain"), w.Float64(2.0), w.Float64(3.0);
  Vec(w, 0, 0, 0), Vec(w, 0, 0, 0), Vec(w, 1, 1, 1);
  w.Flag(false);  // no track
  w.Flag(false);  // no vertex animation
  w.Flag(true);   // smooth normals
  w.Int32(3), Vec(w, 0, 0, 0), Vec(w, 0, 1, 0), Vec(w, 1, 0, 0);
  w.Int32(1), w.Int32(0), w.Int32(1), w.Int32(2);
  // One u, v pair per corner, with no count of their own: corner 1 gets u 0.25 and v 1, corner 2
  // gets u 0.75 and v 0.
  w.Float64(0), w.Float64(0.5), w.Float64(0.25), w.Float64(1), w.Float64(0.75), w.Float64(0);

  // Unlike a polyobject, a camera has no null flag between its name and its uid; the second id is
  // the target, here the triangle.
  w.Int32(0x200), w.Int32(3), w.String("cam"), w.Id64(0xC), w.Id64(0xB);
  Vec(w, 0, 0, -10), Vec(w, 0, 0, 0.5), Vec(w, 1, 1, 1), w.Flag(false);

  w.Int32(0x300), Vec(w, 0.2, 0.3, 0.4), w.Float64(0.6);

  w.Int32(0x301), w.Int32(4), w.String("lamp"), w.Id64(0xD), w.Id64(0xAAAAAAAAAAAAAAAAull), w.Int32(2);
  Vec(w, 1, 0.9, 0.8), w.Float64(1.5), w.Float64(0.7), w.Float64(0.1);
  Vec(w, 5, 6, 7), Vec(w, 0, 0, 0), Vec(w, 1, 1, 1), w.Flag(false);
  w.Raw("trailing bytes are never read", 29);
  return w.Take();
}

TEST(C4eLayout, ReadsAHandMadeFileFieldByField) {
  const std::vector<std::uint8_t> bytes = HandMadeScene();
  Scene scene;
  std::vector<std::wstring> messages;
  ASSERT_TRUE(fixtures::Read(bytes, scene, messages)) << (messages.empty() ? "" : std::string(messages[0].begin(), messages[0].end()));

  EXPECT_EQ(scene.name, std::wstring(L"hand") + wchar_t(0xFFE9));  // bytes above 0x7F sign-extend
  // Two polyobjects, a camera and a light are in the file, so 99 shows that the stored number is
  // neither checked nor recomputed.
  EXPECT_EQ(scene.objectCount, 99);
  ASSERT_EQ(scene.materials.size(), 1u);
  const Material& m = *scene.materials[0];
  EXPECT_EQ(m.number, 7);
  EXPECT_EQ(m.name, L"plain");
  EXPECT_FALSE(m.hasColor);
  EXPECT_FALSE(m.hasTexture);
  EXPECT_TRUE(m.hasSpecular);  // any non-zero byte is true
  EXPECT_EQ(m.specularColor, D3DXVECTOR4(0.5f, 0.25f, 1.0f, 0.0f));
  EXPECT_EQ(m.specularStrength, 0.75f);
  EXPECT_EQ(m.specularWidth, 0.2f);
  EXPECT_TRUE(m.isTransparent);
  EXPECT_EQ(m.transparency, 0.4f);

  ASSERT_EQ(scene.polyobjects.size(), 2u);
  const PolyObject& pivot = *scene.polyobjects[0];
  EXPECT_TRUE(pivot.isNull);
  EXPECT_EQ(pivot.uid, 0xAAAAAAAAAAAAAAAAull);
  EXPECT_EQ(pivot.materialName, L"none");
  // The file holds no scales for a "none" object, so the field has to be zero and not left unset.
  EXPECT_EQ(pivot.uvScaleU, 0.0f);
  EXPECT_EQ(pivot.position, D3DXVECTOR3(1, 2, 3));
  ASSERT_TRUE(pivot.hasTrack && pivot.track);
  ASSERT_EQ(pivot.track->keys.size(), 2u);
  EXPECT_EQ(pivot.track->keys[1].frame, 25);
  // 40 time units per frame: 25 * 40 = 1000.
  EXPECT_EQ(pivot.track->keys[1].time, 1000);
  EXPECT_EQ(pivot.track->keys[1].interpolation, 1);
  EXPECT_EQ(pivot.track->keys[1].scale, D3DXVECTOR3(2, 2, 2));
  EXPECT_EQ(pivot.track->position, D3DXVECTOR3());  // current values start at zero

  const PolyObject& tri = *scene.polyobjects[1];
  EXPECT_TRUE(tri.name.empty());
  EXPECT_EQ(tri.parentUid, 0xAAAAAAAAAAAAAAAAull);
  EXPECT_EQ(tri.uvScaleU, 2.0f);
  EXPECT_EQ(tri.uvScaleV, 3.0f);
  EXPECT_TRUE(tri.smoothNormals);
  EXPECT_EQ(tri.vertexCount, 3);
  EXPECT_EQ(tri.vertices[1].position, D3DXVECTOR3(0, 1, 0));
  ASSERT_EQ(tri.faceCount, 1);
  EXPECT_EQ(tri.faces[0].index[2], 2);
  EXPECT_EQ(tri.faceUVs[0].u[1], 0.25f);
  EXPECT_EQ(tri.faceUVs[0].v[1], 1.0f);
  EXPECT_EQ(tri.faceUVs[0].u[2], 0.75f);

  ASSERT_EQ(scene.cameras.size(), 1u);
  EXPECT_EQ(scene.cameras[0]->targetUid, 0xBu);
  EXPECT_EQ(scene.cameras[0]->rotation.z, 0.5f);
  EXPECT_EQ(scene.environment.environmentColor, D3DXVECTOR4(0.2f, 0.3f, 0.4f, 1.0f));
  EXPECT_EQ(scene.environment.environmentStrength, 0.6f);
  ASSERT_EQ(scene.lights.size(), 1u);
  const SceneLight& lamp = *scene.lights[0];
  EXPECT_EQ(lamp.lightType, 2);
  EXPECT_EQ(lamp.color, D3DXVECTOR4(1.0f, 0.9f, 0.8f, 0.0f));
  EXPECT_EQ(lamp.intensity, 1.5f);
  EXPECT_EQ(lamp.lightParamA, 0.7f);
  EXPECT_EQ(lamp.lightParamB, 0.1f);
  EXPECT_EQ(lamp.position, D3DXVECTOR3(5, 6, 7));
  // No field written above carries this value; it is filled in on loading.
  EXPECT_EQ(lamp.attenuation, D3DXVECTOR3(1.0f, 0.001f, 0.001f));
}

// The cube has to go along with the materials, since geometry whose material is missing is
// rejected. The null object stays because the camera and the light need an existing target.
TEST(C4eLayout, MaterialCountZeroGoesStraightToThePolyobjects) {
  c4e::SceneDocument doc = fixtures::MinimalScene();
  doc.materials.clear();
  doc.polyobjects.resize(1);  // the null target only
  Scene scene;
  std::vector<std::wstring> messages;
  EXPECT_TRUE(fixtures::Read(fixtures::Bytes(doc), scene, messages));
  EXPECT_TRUE(scene.materials.empty());
  EXPECT_EQ(scene.polyobjects.size(), 1u);
}

// The three characters after the last dot are replaced, or as many as there are. That is why
// "sky.jpeg" keeps its g, and why a name without a dot is unchanged.
TEST(C4eLayout, ReflectionNamesAreRewrittenToDds) {
  const std::pair<const wchar_t*, const wchar_t*> names[] = {
      {L"sky.jpg", L"sky.dds"}, {L"sky.jpeg", L"sky.ddsg"}, {L"sky", L"sky"}, {L"a.b.png", L"a.b.dds"},
      {L"x.", L"x.dds"},        {L"x.j", L"x.dds"},         {L".hdr", L".dds"}};
  for (const auto& [in, out] : names) EXPECT_EQ(RewriteReflectionName(in), out) << in;
}

TEST(C4eLayout, StringsEndAtTheFirstZeroByteAndMustHaveOne) {
  ByteWriter w;
  w.Int32(0);
  // The length is given by hand because strlen would stop after "abc".
  w.Raw("abc\0def\0", 8);
  const auto bytes = w.Take();
  ByteReader in(bytes.data(), bytes.size());
  std::wstring text;
  ASSERT_TRUE(in.ReadString(text));
  EXPECT_EQ(text, L"abc");
  // Of 12 bytes, 4 went to the leading number and 4 to "abc" with its zero, which leaves "def"
  // with its own.
  EXPECT_EQ(in.Remaining(), 4u);
  ByteReader unterminated(bytes.data() + 4, 3);
  EXPECT_FALSE(unterminated.ReadString(text));
}

TEST(C4eLayout, CountsAreBoundedByTheBytesLeft) {
  const std::uint8_t bytes[48] = {};
  ByteReader in(bytes, sizeof bytes);
  EXPECT_TRUE(in.CanHold(2, 24));
  EXPECT_FALSE(in.CanHold(3, 24));
  EXPECT_TRUE(in.CanHold(-5, 24));
  // The product must not be formed in 32 bits: there it would wrap to -1000 and seem to fit in 48
  // bytes. The negative count above passes because it asks for no bytes at all.
  EXPECT_FALSE(in.CanHold(0x7FFFFFFF, 1000));
}

}  // namespace
