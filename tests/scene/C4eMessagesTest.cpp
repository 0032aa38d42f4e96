// Every way a c4e file is rejected, as a table of small files made with the
// writer and then damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "scene/C4eReader.h"
#include "tests/scene/SceneFixtures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Marks = std::vector<c4e::TagMark>;

// Feeds damaged scene files to the reader and checks that each is refused with exactly the
// expected messages. A table entry starts from the minimal valid scene, may edit the document, has
// it written to bytes together with the offsets of its named tags, and may then damage those
// bytes. Either function may be null, which skips that step. The edit has to come before the
// writing and the damage after it, because the offsets exist only once the bytes do. Two further
// tests check that the undamaged fixture loads and that no shortened file does.
struct Case {
  std::string name;
  std::function<void(c4e::SceneDocument&)> edit;     // on the document before writing
  std::function<void(Bytes&, const Marks&)> damage;  // on the bytes after writing
  std::vector<std::wstring> messages;
};

// memcpy allows an offset that is not a multiple of four, which is usual here after strings and
// flag bytes. The vector must already hold four bytes from the offset on.
void PutInt32(Bytes& bytes, std::size_t offset, std::int32_t value) { std::memcpy(&bytes[offset], &value, 4); }

// Only the name of the mark is captured, by value: the table is built before any file is written,
// so the offset has to be looked up when the damage runs.
std::function<void(Bytes&, const Marks&)> WrongTag(const std::string& mark) {
  return [mark](Bytes& bytes, const Marks& marks) { PutInt32(bytes, fixtures::MarkOffset(marks, mark), 0x7777); };
}

// Cuts the file `keep` bytes after the named mark.
std::function<void(Bytes&, const Marks&)> CutAfter(const std::string& mark, std::size_t keep) {
  // `keep` counts from the start of the tag, so the tag's own four bytes are part of it. With "tag
  // 1" and 9, the tag, the string's leading number and one byte of the name remain, and its zero
  // byte is cut off.
  return [mark, keep](Bytes& bytes, const Marks& marks) { bytes.resize(fixtures::MarkOffset(marks, mark) + keep); };
}

// Switches on each channel that names a file. The test of the undamaged fixture loads this
// material and expects no message, so a BadTexture case fails through its one replaced name alone.
c4e::Material TexturedMaterial() {
  c4e::Material m;
  m.name = "skin";
  m.hasColor = true;
  m.color = {1, 0.5, 0.25};
  m.hasTexture = true;
  m.textureFile = "skin.png";
  m.hasNormalMap = true;
  m.normalFile = "skin_n.png";
  m.hasLuminance = true;
  m.luminanceFile = "skin_l.png";
  m.hasEnvironmentMap = true;
  m.environmentFile = "skin_e.png";
  m.hasReflection = true;
  m.reflectionFile = "sky.jpg";
  return m;
}

// The member pointer selects which file name to spoil. `name` is kept as a bare pointer until the
// test runs, so it has to be a string literal or live as long. Two messages are expected from
// these cases, the texture's own and then the section's; the reflection one shows the name after
// its rewriting to dds.
std::function<void(c4e::SceneDocument&)> BadTexture(std::string c4e::Material::*file, const char* name) {
  return [file, name](c4e::SceneDocument& doc) {
    c4e::Material m = TexturedMaterial();
    m.*file = name;
    doc.materials.push_back(m);
  };
}

// Object 0 is the null target, and object 1 is the one with geometry; it is also what the mark
// "polyobject 1" points to.
c4e::PolyObject& Cube(c4e::SceneDocument& doc) { return doc.polyobjects[1]; }

// The entries follow the order of the file. Reading stops at the first fault, so the expected text
// names the section in which the fault is met, and later sections add nothing.
std::vector<Case> Cases() {
  std::vector<Case> cases = {
      {"magic", nullptr, [](Bytes& b, const Marks&) { PutInt32(b, 4, 0xBEEF); }, {L"file format"}},
      {"empty file", nullptr, [](Bytes& b, const Marks&) { b.clear(); }, {L"file format"}},
      {"c4o magic order", nullptr,
       [](Bytes& b, const Marks&) {
         // The same three magic numbers in the order a c4o mesh has them; a scene begins with
         // 0x1337.
         PutInt32(b, 0, 0xDEAD), PutInt32(b, 4, 0xBEEF), PutInt32(b, 8, 0x1337);
       },
       {L"file format"}},
      {"tag 1", nullptr, WrongTag("tag 1"), {L"scene name"}},
      {"tag 2", nullptr, WrongTag("tag 2"), {L"object count"}},
      {"tag 3", nullptr, WrongTag("tag 3"), {L"polyobject count"}},
      {"tag 4", nullptr, WrongTag("tag 4"), {L"camera count"}},
      {"tag 6", nullptr, WrongTag("tag 6"), {L"light count"}},
      {"tag 5", nullptr, WrongTag("tag 5"), {L"material count"}},
      {"material count before light count", nullptr,
       [](Bytes& b, const Marks& marks) {
         // Both blocks are a tag and a count, 8 bytes each, so the swap moves nothing else and
         // only the order is at fault.
         const std::size_t six = fixtures::MarkOffset(marks, "tag 6"), five = fixtures::MarkOffset(marks, "tag 5");
         // A copy is needed because the next line overwrites this block before it is written to
         // its new place.
         Bytes block6(b.begin() + six, b.begin() + six + 8);
         std::copy(b.begin() + five, b.begin() + five + 8, b.begin() + six);
         std::copy(block6.begin(), block6.end(), b.begin() + five);
       },
       {L"light count"}},
      {"name without its zero byte", nullptr, CutAfter("tag 1", 9), {L"scene name"}},
      {"material tag", nullptr, WrongTag("material 0"), {L"materials"}},
      {"color channel tag", nullptr, WrongTag("material 0 color"), {L"materials"}},
      {"specular channel tag", nullptr, WrongTag("material 0 specular"), {L"materials"}},
      {"normal channel tag", nullptr, WrongTag("material 0 normal"), {L"materials"}},
      {"transparency channel tag", nullptr, WrongTag("material 0 transparency"), {L"materials"}},
      {"luminance channel tag", nullptr, WrongTag("material 0 luminance"), {L"materials"}},
      {"environment channel tag", nullptr, WrongTag("material 0 environment"), {L"materials"}},
      {"reflection channel tag", nullptr, WrongTag("material 0 reflection"), {L"materials"}},
      {"short material", nullptr, CutAfter("material 0 color", 10), {L"materials"}},
      {"colour texture", BadTexture(&c4e::Material::textureFile, "bad.png"), nullptr,
       {L"couldn't load texture: bad.png", L"materials"}},
      {"normal map", BadTexture(&c4e::Material::normalFile, "bad_n.png"), nullptr,
       {L"couldn't load normal texture: bad_n.png", L"materials"}},
      {"luminance map", BadTexture(&c4e::Material::luminanceFile, "bad_l.png"), nullptr,
       {L"couldn't load luminance texture: bad_l.png", L"materials"}},
      {"environment map", BadTexture(&c4e::Material::environmentFile, "bad_e.png"), nullptr,
       {L"couldn't load environment texture: bad_e.png", L"materials"}},
      {"reflection cube", BadTexture(&c4e::Material::reflectionFile, "bad.jpeg"), nullptr,
       {L"couldn't load reflection texture: bad.ddsg", L"materials"}},
      {"polyobject tag", nullptr, WrongTag("polyobject 1"), {L"polyobjects"}},
      {"short polyobject", nullptr, CutAfter("polyobject 1", 300), {L"polyobjects"}},
      {"short face uvs", nullptr, [](Bytes& b, const Marks& m) { b.resize(fixtures::MarkOffset(m, "camera 0") - 4); },
       {L"polyobjects"}},
      {"geometry without its material", [](c4e::SceneDocument& d) { Cube(d).materialName = "gold"; }, nullptr,
       {L"polyobjects"}},
      {"geometry named none", [](c4e::SceneDocument& d) { Cube(d).materialName = "none"; }, nullptr,
       {L"polyobjects"}},
      {"face index past the vertices", [](c4e::SceneDocument& d) { Cube(d).faces[3][1] = 8; }, nullptr,
       {L"polyobjects"}},
      {"negative face index", [](c4e::SceneDocument& d) { Cube(d).faces[0][0] = -1; }, nullptr, {L"polyobjects"}},
      {"vertex frame of another size",
       [](c4e::SceneDocument& d) {
         // The first frame fits the cube's eight vertices and the second has only seven, so a
         // check of the first frame alone would miss it.
         Cube(d).hasVertexAnimation = true;
         Cube(d).vertexFrames = {{0, 1, std::vector<c4e::Vec3>(8)}, {10, 1, std::vector<c4e::Vec3>(7)}};
       },
       nullptr, {L"polyobjects"}},
      {"vertex count beyond the file",
       nullptr,
       [](Bytes& b, const Marks& m) {
         // The vertex count of the cube: after the record's fixed part and the
         // vertex-animation flag and the smoothing flag.
         const std::size_t at = fixtures::MarkOffset(m, "polyobject 1") + 4 + 4 + (4 + 4 + 1) + 1 + 8 + 8 +
                                (4 + 5 + 1) + 16 + 72 + 1 + 1 + 1;
         // The offset adds up to 135 bytes. It counts on a four-letter object name, a five-letter
         // material name and an absent track, so a change to any of these in the fixture moves the
         // field. The new count is positive, and only a comparison with the bytes left can refuse
         // it.
         PutInt32(b, at, 0x7FFFFFFF);
       },
       {L"polyobjects"}},
      {"key count beyond the file",
       [](c4e::SceneDocument& d) {
         // The key count is written only for a track that is present, so without this the damage
         // would hit other fields.
         Cube(d).track.present = true;
         Cube(d).track.keys.resize(1);
       },
       [](Bytes& b, const Marks& m) {
         const std::size_t at =
             fixtures::MarkOffset(m, "polyobject 1") + 4 + 4 + (4 + 4 + 1) + 1 + 8 + 8 + (4 + 5 + 1) + 16 + 72 + 1;
         // A key takes 80 bytes, and 0x40000000 * 80 wraps to 0 in 32 bits, so a bound worked out
         // in that width would let this count through.
         PutInt32(b, at, 0x40000000);
       },
       {L"polyobjects"}},
      {"polyobject count beyond the file", [](c4e::SceneDocument& d) { d.objectCount = 0; },
       [](Bytes& b, const Marks& m) { PutInt32(b, fixtures::MarkOffset(m, "tag 3") + 4, 0x7FFFFFFF); },
       {L"polyobjects"}},
      {"camera tag", nullptr, WrongTag("camera 0"), {L"cameras"}},
      {"short camera", nullptr, CutAfter("camera 0", 40), {L"cameras"}},
      {"no camera", [](c4e::SceneDocument& d) { d.cameras.clear(); }, nullptr, {L"cameras"}},
      {"camera target missing", [](c4e::SceneDocument& d) { d.cameras[0].targetUid = 0x9999; }, nullptr,
       {L"cameras"}},
      {"environment tag", nullptr, WrongTag("environment"), {L"environment"}},
      {"short environment", nullptr, CutAfter("environment", 20), {L"environment"}},
      {"light tag", nullptr, WrongTag("light 0"), {L"lights"}},
      {"short light", nullptr, CutAfter("light 0", 100), {L"lights"}},
      {"no light", [](c4e::SceneDocument& d) { d.lights.clear(); }, nullptr, {L"lights"}},
      {"nine lights", [](c4e::SceneDocument& d) { d.lights.resize(9, d.lights[0]); }, nullptr, {L"lights"}},
      {"light target missing", [](c4e::SceneDocument& d) { d.lights[0].targetUid = 0x9999; }, nullptr,
       {L"lights"}},
  };
  return cases;
}

class C4eMessages : public testing::TestWithParam<Case> {};

TEST_P(C4eMessages, RejectsWithTheSectionsMessage) {
  const Case& c = GetParam();
  c4e::SceneDocument doc = fixtures::MinimalScene();
  if (c.edit) c.edit(doc);
  Marks marks;
  // The marks come from the edited document, so the offsets stay right when an edit has changed
  // the length of a record.
  Bytes bytes = fixtures::Bytes(doc, &marks);
  if (c.damage) c.damage(bytes, marks);
  Scene scene;
  std::vector<std::wstring> messages;
  EXPECT_FALSE(fixtures::Read(bytes, scene, messages));
  // The whole list is compared: a second message after the right one fails the test as well.
  EXPECT_EQ(messages, c.messages);
}

INSTANTIATE_TEST_SUITE_P(Table, C4eMessages, testing::ValuesIn(Cases()), [](const auto& info) {
  std::string name = info.param.name;
  // Test names may not hold spaces, so "tag 1" becomes "tag_1". Two case names that differ only in
  // such characters would collide.
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

TEST(C4eMessages, TheUndamagedFixtureLoadsAndEightLightsAreAllowed) {
  c4e::SceneDocument doc = fixtures::MinimalScene();
  // Eight is the largest number accepted, next to the "nine lights" case above. The copies share
  // one uid, which does not stop the loading.
  doc.lights.resize(8, doc.lights[0]);
  doc.materials.push_back(TexturedMaterial());
  Scene scene;
  std::vector<std::wstring> messages;
  EXPECT_TRUE(fixtures::Read(fixtures::Bytes(doc), scene, messages));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(scene.lights.size(), 8u);
}

// The loop runs from an empty file to one that lacks only its last byte. It relies on the reader
// needing the minimal scene to its very end, so unread bytes added there by the writer would make
// the longest cuts load.
TEST(C4eMessages, EveryTruncationIsRejectedWithoutACrash) {
  const Bytes whole = fixtures::Bytes(fixtures::MinimalScene());
  for (std::size_t size = 0; size < whole.size(); ++size) {
    // A separate vector of exactly this size, so that the buffer really ends at the cut.
    Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    Scene scene;
    std::vector<std::wstring> messages;
    EXPECT_FALSE(fixtures::Read(cut, scene, messages)) << size;
    EXPECT_EQ(messages.size(), 1u) << size;
  }
}

}  // namespace
