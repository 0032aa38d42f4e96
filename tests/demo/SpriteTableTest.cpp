// The show's sprite table and render-texture sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "demo/RenderTextureSizes.h"
#include "demo/SpriteTable.h"
#include "fx/SpriteSchedule.h"

namespace {

// Finds a table entry by its member name. An unknown name marks the test as failed without
// stopping it, and the first entry is returned so that the caller still has a valid reference.
const SpriteSpec& Spec(const char* member) {
  for (const SpriteSpec& spec : ShowSpriteSpecs()) {
    if (std::strcmp(spec.name, member) == 0) return spec;
  }
  ADD_FAILURE() << member;
  return ShowSpriteSpecs()[0];
}

std::vector<FadeKey> Keys(const char* member) {
  const auto keys = Spec(member).fadeKeys;
  return {keys.begin(), keys.end()};
}

// DemoGraphics creates its sprite members in this order, one table entry after
// the other: an entry moved in the table changes the order they are made in.
TEST(SpriteTable, CreationOrder) {
  const char* order[] = {"compositeSprite", "glowBlendSprite", "glowDownSprite",
                         "backgroundSprite", "radialSprite", "introSprite1", "introSprite2",
                         "dirtSprite", "greetsSprite", "partSprite", "flashSprite"};
  // Fatal on a mismatch, since the loop below indexes the table by the length of the expected
  // list.
  ASSERT_EQ(ShowSpriteSpecs().size(), std::size(order));
  for (size_t i = 0; i < std::size(order); ++i)
    EXPECT_STREQ(ShowSpriteSpecs()[i].name, order[i]);
  // The loading sprite has a spec of its own outside the table, so it is not in the order above.
  EXPECT_EQ(std::wstring(LoadingSpriteSpec().picture), L"loading.jpg");
}

// The schedule examples: what each overlay shows at a given millisecond.
TEST(SpriteTable, OverlayValuesAtKnownTimes) {
  struct Case {
    const char* member;
    std::int64_t t;
    bool due;
    float value;
  };
  // A key still holds at its last millisecond: radialSprite fades from 1.1 over the 500 ms up to
  // 110300, giving 0.66 at 110000 and 0 at 110300, and at 110301 it is no longer due. Values above
  // 1, such as 1.5 and 2.5, are expected as they are, not clamped.
  const Case cases[] = {
      {"radialSprite", 0, true, 1.0f},        {"radialSprite", 41000, true, 1.1f},
      {"radialSprite", 14170, true, 1.1f},    {"radialSprite", 110300, true, 0.0f},
      {"radialSprite", 110301, false, 0.0f},  {"flashSprite", 48900, true, 1.5f},
      {"flashSprite", 130100, true, 0.3f},    {"flashSprite", 132000, true, 0.6f},
      {"flashSprite", 135000, true, 1.5f},    {"flashSprite", 135500, false, 0.0f},
      {"introSprite1", 6885, true, 2.5f},     {"introSprite1", 8135, true, 0.0f},
      {"introSprite2", 11565, true, 1.25f},   {"dirtSprite", 27000, true, 0.5f},
      {"dirtSprite", 75000, true, 0.7f},      {"greetsSprite", 129800, true, 1.1f},
      {"partSprite", 89000, true, 0.75f},     {"partSprite", 96001, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " at " + std::to_string(c.t));
    const std::vector<FadeKey> keys = Keys(c.member);
    const FadeKey* key = FindFadeKey(keys, c.t);
    // No key means the sprite is not drawn at that time. The value column of such rows is not
    // read.
    ASSERT_EQ(key != nullptr, c.due);
    if (key) {
      EXPECT_NEAR(FadeKeyValue(*key, c.t), c.value, 1e-4);
    }
  }
}

TEST(SpriteTable, InitialStateOfEachSprite) {
  struct Case {
    const char* member;
    const wchar_t* picture;
    SpriteTarget target;
    bool fading;
    float fadeValue;
    bool shaderFlag;
  };
  // The fade value is checked even where fading is off: backgroundSprite starts at 1 without
  // fading. glowDownSprite alone has the quarter target, which gives it the size of the glow
  // textures.
  const Case cases[] = {
      {"compositeSprite", L"", SpriteTarget::Full, false, 0.0f, false},
      {"glowBlendSprite", L"", SpriteTarget::Full, true, 0.75f, false},
      {"glowDownSprite", L"", SpriteTarget::Quarter, false, 0.0f, false},
      {"backgroundSprite", L"milkyred.jpg", SpriteTarget::Full, false, 1.0f, false},
      {"radialSprite", L"radial.png", SpriteTarget::Full, true, 1.0f, true},
      {"introSprite1", L"IntroOver1.png", SpriteTarget::Full, true, 1.0f, true},
      {"introSprite2", L"IntroOver2.png", SpriteTarget::Full, true, 1.0f, true},
      {"dirtSprite", L"dirt-overlay.png", SpriteTarget::Full, true, 1.0f, true},
      {"greetsSprite", L"greets.png", SpriteTarget::Full, true, 1.0f, true},
      {"partSprite", L"PartOver1.png", SpriteTarget::Full, true, 1.0f, true},
      {"flashSprite", L"", SpriteTarget::Full, true, 1.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    const SpriteSpec& spec = Spec(c.member);
    EXPECT_EQ(std::wstring(spec.picture), c.picture);
    EXPECT_EQ(spec.target, c.target);
    EXPECT_EQ(spec.fading, c.fading);
    // Exact comparison works because 0, 0.75 and 1 have exact float forms.
    EXPECT_EQ(spec.fadeValue, c.fadeValue);
    EXPECT_EQ(spec.shaderFlag, c.shaderFlag);
  }
}

TEST(RenderTextureSizes, HalvesAndQuartersTruncate) {
  struct Case {
    int w, h;
    TargetSize half, quarter;
  };
  // Each side is divided on its own and rounded down: 767 gives 383 and 191, not 384 and 192. For
  // 3 x 2 the quarter is 0 x 0, so the sizes are not raised to a minimum of one.
  for (const Case c : {Case{1280, 720, {640, 360}, {320, 180}}, Case{1366, 768, {683, 384}, {341, 192}},
                       Case{1366, 767, {683, 383}, {341, 191}}, Case{3, 2, {1, 1}, {0, 0}}}) {
    SCOPED_TRACE(c.w);
    const auto sizes = RenderTextureSizes(c.w, c.h);
    // The order is that of the texture members: two scene, two half, two glow, then the shadow
    // texture at full size.
    const TargetSize expected[] = {{c.w, c.h}, {c.w, c.h}, c.half, c.half,
                                   c.quarter,  c.quarter,  {c.w, c.h}};
    // The expected list has seven entries, so it must grow along with kRenderTextureCount or this
    // loop would read past its end.
    for (int i = 0; i < kRenderTextureCount; ++i) {
      EXPECT_EQ(sizes[i].width, expected[i].width) << i;
      EXPECT_EQ(sizes[i].height, expected[i].height) << i;
    }
    // QuarterTarget must agree with the glow entries of the list, as the quarter sprite is
    // expected to match those textures exactly.
    EXPECT_EQ(QuarterTarget(c.w, c.h).width, c.quarter.width);
    EXPECT_EQ(QuarterTarget(c.w, c.h).height, c.quarter.height);
  }
}

}  // namespace
