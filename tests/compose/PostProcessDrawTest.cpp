// The post-process wrapper on the headless device: the words and the curve
// table it uploads, and what its modes draw (the plain draw's fade and flash,
// the downsample's box filter, the blur's kernel, the section looks).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <deque>
#include <vector>

#include "base/Timer.h"
#include "fx/SpriteGeometry.h"
#include "gfx/CurveTable.h"
#include "gfx/PostProcessShader.h"
#include "gfx/RenderTexture.h"
#include "gfx/TextureCache.h"
#include "platform/crt/Rand.h"
#include "tests/d3d11/D3D11TestSupport.h"
#include "tests/postprocess/PostProcessFixture.h"
#include "tools/capture/PngFile.h"

namespace {

using d3d11test::Float4;

// Draws full-target quads through the post-process shader into float textures, reads the pixels or
// the uploaded buffers back, and checks them against values worked out on the CPU. The usual path
// is Fill or Clear for the source, Plain for the record, Draw, then ReadFloat4 or ReadBytes. Two
// clocks are in play: the parameter words take the fixture's timer, while the curve table takes
// the record's elapsedMs, so tests of time-dependent looks set both to the same value. The curve
// table also consumes crt::rand, so a test that needs a repeatable table must seed right before
// Draw.
class PostProcessDrawTest : public PostProcessFixture {
 protected:
  // Fills a float texture texel by texel.
  void Fill(RenderTexture& target, const std::vector<Float4>& texels) {
    // The row pitch is that of a tightly packed array, so `texels` must hold width * height
    // entries, row 0 first; a shorter vector would be read past its end.
    context->UpdateSubresource(target.texture, 0, nullptr, texels.data(),
                               static_cast<UINT>(target.width * sizeof(Float4)), 0);
  }

  // Draws a quad over the whole of `target` with `record` (widths 0: the
  // target's), sampling `source`.
  void Draw(RenderTexture& target, ID3D11ShaderResourceView* source, PostProcessRecord record,
            ID3D11BlendState* blend = nullptr) {
    const float colour[4] = {0, 0, 0, 0};
    // The record is a by-value copy, so the caller's stays as it was. A zero screenWidth replaces
    // both widths, even a curveCount that was set; a test that wants its own curveCount has to set
    // screenWidth too.
    if (record.screenWidth == 0) record.screenWidth = record.curveCount = target.width;
    DrawQuad(target, source, record, colour, blend);
  }

  std::vector<std::uint8_t> ReadBytes(ID3D11Buffer* buffer, UINT size) {
    ID3D11Buffer* staging = nullptr;
    // The CPU can't read the shader's buffer directly, so its contents go through a staging
    // buffer. CopyResource demands equal sizes, hence `size` must be the buffer's full byte width
    // and not just the part of interest.
    D3D11_BUFFER_DESC desc{size, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0, 0};
    EXPECT_EQ(device->CreateBuffer(&desc, nullptr, &staging), S_OK);
    context->CopyResource(staging, buffer);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    std::vector<std::uint8_t> bytes(size);
    EXPECT_EQ(context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped), S_OK);
    // If mapping fails, the expectation above records it and the caller gets `size` zero bytes, so
    // its own memcpy out of the vector stays in bounds.
    if (mapped.pData) std::memcpy(bytes.data(), mapped.pData, size);
    context->Unmap(staging, 0);
    staging->Release();
    return bytes;
  }

  static PostProcessRecord Plain(int mode, bool textured, bool fading = false, float fade = 0.0f, bool flag = false) {
    // Everything not passed in starts at zero, including the widths, which Draw takes as the
    // request to use the target's.
    PostProcessRecord r{};
    r.mode = mode;
    r.textured = textured;
    r.fading = fading;
    r.fadeValue = fade;
    r.shaderFlag = flag;
    return r;
  }

  // Source alpha over the target: result = source * a + target * (1 - a). Over black this leaves
  // source * a, which makes the expected fades easy to work out. The state goes into `owned`, so
  // the callers don't release it.
  ID3D11BlendState* AlphaBlend() {
    D3D11_BLEND_DESC desc = d3d11test::BlendDesc(TRUE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA);
    ID3D11BlendState* state = nullptr;
    EXPECT_EQ(device->CreateBlendState(&desc, &state), S_OK);
    owned.push_back(state);
    return state;
  }

};

TEST_F(PostProcessDrawTest, UploadsTheParameterWordsWithItsOwnClock) {
  timer.elapsedMs = 0x1'0000'1234;  // only the low 32 bits travel
  RenderTexture& target = Texture(64, 32);
  PostProcessRecord r = Plain(11, true, true, 0.75f, true);
  r.screenWidth = 64;
  r.curveCount = 64;
  // Deliberately different from the timer: had the words taken the record's clock, word 8 would
  // read 77 instead of 0x1234.
  r.elapsedMs = 77;
  Draw(target, nullptr, r);
  // Twelve 4-byte words. Constant buffers come in multiples of 16 bytes, so the nine words up to
  // the clock (36 bytes) round up to 48, and the last three must be zero.
  const std::vector<std::uint8_t> bytes = ReadBytes(shader.paramsBuffer, 48);
  std::int32_t words[12];
  std::memcpy(words, bytes.data(), 48);
  float fade;
  // Word 3 carries the bits of a float, so it is copied rather than converted; read as an integer,
  // 0.75 would be 0x3F400000.
  std::memcpy(&fade, &words[3], 4);
  EXPECT_EQ(words[0], 11);
  EXPECT_EQ(words[1], 1);
  EXPECT_EQ(words[2], 1);
  EXPECT_EQ(fade, 0.75f);
  EXPECT_EQ(words[4], 1);
  EXPECT_EQ(words[5], 0);
  EXPECT_EQ(words[6], 64);
  EXPECT_EQ(words[7], 64);
  EXPECT_EQ(words[8], 0x1234);
  for (int i = 9; i < 12; ++i) EXPECT_EQ(words[i], 0) << i;
}

TEST_F(PostProcessDrawTest, UploadsTheCurveTableOfThisDraw) {
  RenderTexture& target = Texture(40, 8);
  PostProcessRecord r = Plain(0, false);
  r.screenWidth = r.curveCount = 40;
  r.elapsedMs = 1500;
  crt::srand(1337);
  Draw(target, nullptr, r);
  std::vector<CurveEntry> expected(kCurveTableEntries);
  // The table depends on the random sequence, so the same seed has to be set again for the
  // reference to get the numbers the draw got. Any extra crt::rand call between seed and draw
  // would make the two differ.
  crt::srand(1337);
  ComputeCurveTable(expected.data(), 40, 1500);
  const std::vector<std::uint8_t> bytes = ReadBytes(shader.curveBuffer, kCurveTableBytes);
  std::vector<CurveEntry> uploaded(kCurveTableEntries);
  std::memcpy(uploaded.data(), bytes.data(), kCurveTableBytes);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(uploaded[i].x, expected[i].x) << i;
    EXPECT_EQ(uploaded[i].w, expected[i].w) << i;
  }
  // Two tables of zeros would pass the comparison above; this one demands real values that fall
  // from the first column to the last.
  EXPECT_GT(uploaded[0].x, uploaded[39].x);
}

TEST_F(PostProcessDrawTest, AWidthBeyondTheTableIsClamped) {
  RenderTexture& target = Texture(16, 4);
  PostProcessRecord r = Plain(11, false);
  r.screenWidth = r.curveCount = 6000;
  r.elapsedMs = 2000;
  crt::srand(9);
  Draw(target, nullptr, r);
  // 4096 values drawn, no more.
  crt::srand(9);
  for (int i = 0; i < 4096; ++i) crt::rand();
  const int next = crt::rand();
  crt::srand(9);
  Draw(target, nullptr, r);
  crt::srand(9);
  for (int i = 0; i < 4096; ++i) crt::rand();
  EXPECT_EQ(crt::rand(), next);
}

TEST_F(PostProcessDrawTest, PlainDrawFlashAndFade) {
  RenderTexture& target = Texture(16, 16);
  RenderTexture& source = Texture(16, 16);
  const FLOAT black[4] = {0, 0, 0, 1};
  const FLOAT picture[4] = {0.2f, 0.4f, 0.6f, 1.0f};
  source.Clear(context, nullptr, picture);
  ID3D11BlendState* alpha = AlphaBlend();
  struct Case {
    const char* what;
    PostProcessRecord record;
    bool blended;
    Float4 expected;
  };
  // Over black, half fade turns 0.2 into 0.2 * 0.5 = 0.1. The flash has no texture and yields
  // white times its fade, capped at 1: uncapped, the float target would keep 1.5. The overlay
  // expects 2 * picture + 0.35 per channel, so 0.2 becomes 0.75 and 0.6 becomes 1.55, beyond what
  // an 8-bit target could hold.
  const Case cases[] = {
      {"opaque copy", Plain(0, true), false, {0.2f, 0.4f, 0.6f, 1.0f}},
      {"textured at half fade", Plain(0, true, true, 0.5f), true, {0.1f, 0.2f, 0.3f}},
      {"flash at half", Plain(0, false, true, 0.5f), true, {0.5f, 0.5f, 0.5f}},
      {"flash above 1 is full white", Plain(0, false, true, 1.5f), true, {1.0f, 1.0f, 1.0f}},
      {"overlay burns above 1", Plain(0, true, true, 2.0f, true), true, {0.75f, 1.15f, 1.55f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Blending reads what is already in the target, so the previous case has to be wiped first.
    target.Clear(context, nullptr, black);
    Draw(target, source.shaderResourceView, c.record, c.blended ? alpha : nullptr);
    const std::vector<Float4> pixels = ReadFloat4(target.texture);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(pixels[8 * 16 + 8][k], c.expected[k], 2e-3) << k;
    // The blended cases leave their expected alpha unset, so alpha is compared for the opaque copy
    // alone.
    if (!c.blended) {
      EXPECT_NEAR(pixels[0][3], c.expected[3], 1e-4);
    }
  }
}

// The linear filter with the clamp sampler's edge rule, at a point in texels.
float Linear(const std::vector<Float4>& texels, int width, int height, float x, float y, int channel) {
  // Texel centres lie at half-integers: x = 0.5 becomes 0 and hits texel 0 exactly, while x = 1.25
  // becomes 0.75, a quarter of texel 0 and three quarters of texel 1.
  const float fx = x - 0.5f, fy = y - 0.5f;
  // Floor, not a plain cast, because the position can be negative at the edge: x = 0.125 gives
  // -0.375, thus texel -1 with weight 0.625 for texel 0, and both clamp to texel 0. Truncation to
  // 0 would leave a negative weight and extrapolate.
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - x0, ty = fy - y0;
  auto at = [&](int i, int j) {
    return texels[std::clamp(j, 0, height - 1) * width + std::clamp(i, 0, width - 1)][channel];
  };
  const float top = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx;
  const float bottom = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx;
  return top * (1 - ty) + bottom * ty;
}

// The downsample at the sizes the show draws it: a quarter (the glow's first
// pass; the taps land on texel centres, a box filter) and the same size
// (section 6's copy; 1/8, 3/4, 1/8 of the neighbours along each axis).
TEST_F(PostProcessDrawTest, DownsampleIsTheMeanOfFourByFourTapsOverEachPixel) {
  struct Case {
    int source, target;
  };
  for (const Case c : {Case{8, 2}, Case{6, 6}}) {
    SCOPED_TRACE(c.source);
    RenderTexture& source = Texture(c.source, c.source);
    RenderTexture& target = Texture(c.target, c.target);
    std::vector<Float4> texels(c.source * c.source);
    // Red rises along x, green along y and blue is a checkerboard, so swapped axes or misplaced
    // taps change the mean. The values stay at 0.2 or below to keep the highlight handling out of
    // the result.
    for (int y = 0; y < c.source; ++y) {
      for (int x = 0; x < c.source; ++x)
        texels[y * c.source + x] = {0.01f * x + ((x + y) % 3 == 0 ? 0.1f : 0.0f), 0.02f * y,
                                    (x + y) % 2 ? 0.2f : 0.0f, 1.0f};
    }
    Fill(source, texels);
    Draw(target, source.shaderResourceView, Plain(13, true));
    const std::vector<Float4> out = ReadFloat4(target.texture);
    const float footprint = static_cast<float>(c.source) / c.target;
    for (int py = 0; py < c.target; ++py) {
      for (int px = 0; px < c.target; ++px) {
        Float4 mean{};
        for (int j = 0; j < 4; ++j) {
          for (int i = 0; i < 4; ++i) {
            // From 8 to 2 the footprint is 4, and pixel 0 taps x = 0.5, 1.5, 2.5 and 3.5, all
            // texel centres. At equal size the taps are 0.125, 0.375, 0.625 and 0.875; the own
            // texel weighs (0.625 + 0.875 + 0.875 + 0.625) / 4 = 3/4, each neighbour 1/8.
            const float x = (px + 0.5f + ((i + 0.5f) / 4.0f - 0.5f)) * footprint;
            const float y = (py + 0.5f + ((j + 0.5f) / 4.0f - 0.5f)) * footprint;
            for (int k = 0; k < 3; ++k) mean[k] += Linear(texels, c.source, c.source, x, y, k) / 16.0f;
          }
        }
        // Dark texels: no highlight lift, no bright-pass alpha.
        const Float4& o = out[py * c.target + px];
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(o[k], mean[k], 1e-4) << px << py << k;
        EXPECT_NEAR(o[3], 0.0f, 1e-4);
      }
    }
  }
}

TEST_F(PostProcessDrawTest, BlurPassesSpreadAlongTheirAxisOnly) {
  RenderTexture& source = Texture(21, 21);
  RenderTexture& target = Texture(21, 21);
  std::vector<Float4> texels(21 * 21, Float4{0, 0, 0, 0});
  // One white texel on black makes the output the kernel itself. It sits in the middle, with ten
  // texels on every side for the kernel to spread into.
  texels[10 * 21 + 10] = {1, 1, 1, 1};
  Fill(source, texels);
  for (int mode : {9, 10}) {
    SCOPED_TRACE(mode);
    Draw(target, source.shaderResourceView, Plain(mode, true));
    const std::vector<Float4> out = ReadFloat4(target.texture);
    float along = 0.0f, across = 0.0f;
    for (int i = 0; i < 21; ++i) {
      along += mode == 9 ? out[10 * 21 + i][0] : out[i * 21 + 10][0];
      // The centre texel lies on both lines, so it is left out of the sum that must be zero.
      if (i != 10) across += mode == 9 ? out[i * 21 + 10][0] : out[10 * 21 + i][0];
    }
    EXPECT_NEAR(along, 1.0f, 1e-3);  // the kernel keeps the energy
    EXPECT_NEAR(across, 0.0f, 1e-6);
    const float centre = out[10 * 21 + 10][0];
    const float next = mode == 9 ? out[10 * 21 + 11][0] : out[11 * 21 + 10][0];
    const float prev = mode == 9 ? out[10 * 21 + 9][0] : out[9 * 21 + 10][0];
    EXPECT_NEAR(next, prev, 1e-5);
    EXPECT_GT(centre, next);
    EXPECT_GT(next, 0.1f);
  }
}

TEST_F(PostProcessDrawTest, SectionLooksAreDistinctAndNoneACopy) {
  const int size = 48;
  RenderTexture& source = Texture(size, size);
  RenderTexture& target = Texture(size, size);
  std::vector<Float4> texels(size * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const bool spot = (x - 30) * (x - 30) + (y - 18) * (y - 18) < 36;
      texels[y * size + x] = {x / float(size), 0.3f + 0.4f * y / float(size), spot ? 1.0f : 0.15f, 1.0f};
    }
  }
  Fill(source, texels);
  timer.elapsedMs = 70000;
  std::vector<std::vector<Float4>> looks;
  const int modes[] = {0, 4, 6, 8, 11, 15, 16};
  for (int mode : modes) {
    PostProcessRecord r = Plain(mode, true);
    r.elapsedMs = 70000;
    // Reseeding per mode gives every look the same random numbers, so differences between looks
    // come from the mode and not from the curve table's noise.
    crt::srand(5);
    Draw(target, source.shaderResourceView, r);
    looks.push_back(ReadFloat4(target.texture));
  }
  for (size_t a = 0; a < looks.size(); ++a) {
    for (const Float4& p : looks[a]) {
      for (int k = 0; k < 4; ++k) ASSERT_TRUE(std::isfinite(p[k])) << modes[a];
    }
    // Pairs with b < a visit each combination once, 21 for seven modes. `looks` and `modes` share
    // their index, so a new mode needs only an entry in the array.
    for (size_t b = 0; b < a; ++b) {
      double diff = 0.0;
      for (size_t i = 0; i < looks[a].size(); ++i) {
        for (int k = 0; k < 3; ++k) diff += std::fabs(looks[a][i][k] - looks[b][i][k]);
      }
      EXPECT_GT(diff / (looks[a].size() * 3), 0.01) << "modes " << modes[a] << " and " << modes[b];
    }
  }
  // Mode 0 is the plain copy the others are compared with.
  for (size_t i = 0; i < texels.size(); ++i) {
    // An assertion, so a broken copy stops at its first wrong channel instead of reporting up to
    // 48 * 48 * 3 = 6912 of them.
    for (int k = 0; k < 3; ++k) ASSERT_NEAR(looks[0][i][k], texels[i][k], 1e-4);
  }
}

// Every look over a real picture of the show, written as PNG next to the build
// for a person to judge (<build>/looks/mode_N.png). None may blow the picture
// out or black it: the mean level stays within a sane band of the plain copy.
TEST_F(PostProcessDrawTest, LooksOverTheSkyPicture) {
  if (!std::filesystem::exists("data/milkyred.jpg")) GTEST_SKIP() << "no milkyred.jpg generated";
  TextureCache cache;
  cache.device = device;
  const int index = cache.LoadTexture(L"milkyred.jpg");
  ASSERT_GE(index, 0);
  const int width = 320, height = 180;
  RenderTexture& picture = Texture(width, height);
  RenderTexture& target = Texture(width, height);
  // The picture is first resampled to the target's size, so every look then reads a source of the
  // same dimensions as its output.
  Draw(picture, cache.GetTexture(static_cast<unsigned>(index)), Plain(0, true));
  const std::filesystem::path folder = TESSARY_LOOKS_DIR;
  std::filesystem::create_directories(folder);
  double plainMean = 0.0;
  // Mode 0 must come first: it sets plainMean, against which the later modes are judged.
  for (int mode : {0, 4, 6, 8, 11, 13, 15, 16}) {
    SCOPED_TRACE(mode);
    PostProcessRecord r = Plain(mode, true);
    r.elapsedMs = 70000;
    timer.elapsedMs = 70000;
    Draw(target, picture.shaderResourceView, r);
    const std::vector<Float4> pixels = ReadFloat4(target.texture);
    RgbImage image;
    image.width = width;
    image.height = height;
    double mean = 0.0;
    for (const Float4& p : pixels) {
      for (int k = 0; k < 3; ++k) {
        // Looks may leave the 0 to 1 range, and 1.55 * 255 would not fit a byte. The mean is taken
        // from the clamped values, so it describes the picture as written.
        const float v = p[k] < 0.0f ? 0.0f : (p[k] > 1.0f ? 1.0f : p[k]);
        image.rgb.push_back(static_cast<std::uint8_t>(v * 255.0f + 0.5f));
        mean += v;
      }
    }
    mean /= static_cast<double>(pixels.size() * 3);
    if (mode == 0) plainMean = mean;
    EXPECT_GT(mean, plainMean * 0.4);
    EXPECT_LT(mean, plainMean * 2.0 + 0.05);
    EXPECT_TRUE(WritePng((folder / ("mode_" + std::to_string(mode) + ".png")).string(), image));
  }
  cache.Shutdown();
}

}  // namespace

// The glitch is an accent: at the crest of its breathing (sin t = 1) a few
// bands tear, but no row of the picture moves by more than a few pixels, at
// the show's widths alike. Each row's shift is found by matching it against
// the source's columns of random bars (green: the ghost lives in red).
TEST_F(PostProcessDrawTest, GlitchTearsAFewBandsByAFewPixelsAtAnyWidth) {
  // Also the margin left out on both sides: with x from 60 to width - 61, x + s stays within 0 and
  // width - 1 for every shift tried.
  constexpr int kSearch = 60;
  for (const int width : {1280, 1920}) {
    SCOPED_TRACE(width);
    const int height = 64;
    RenderTexture& source = Texture(width, height);
    RenderTexture& target = Texture(width, height);
    std::vector<float> bars(static_cast<size_t>(width));
    crt::srand(3);
    // Random bars make a wrong shift disagree in about half the columns. Neither level is zero,
    // since the match below divides by them.
    for (float& b : bars) b = crt::rand() % 2 == 0 ? 0.2f : 0.8f;
    std::vector<Float4> texels(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) texels[y * width + x] = {0.5f, bars[x], 0.5f, 1.0f};
    }
    Fill(source, texels);
    int largest = 0;
    int torn = 0;
    // Crests of sin(t) inside the glitch's stretch of the show.
    for (const int ms : {70686, 76969}) {
      PostProcessRecord r = Plain(11, true);
      r.elapsedMs = ms;
      timer.elapsedMs = ms;
      crt::srand(static_cast<unsigned>(ms));
      Draw(target, source.shaderResourceView, r);
      const std::vector<Float4> pixels = ReadFloat4(target.texture);
      for (int y = 0; y < height; ++y) {
        const Float4* line = &pixels[static_cast<size_t>(y * width)];
        int best = 0;
        double bestError = 1e30;
        for (int s = -kSearch; s <= kSearch; ++s) {
          double error = 0.0, scale = 0.0;
          // At the right shift the ratio is the same in every column and equals the row's
          // darkening, so the error drops to about zero. At a wrong one, ratios of 1/4, 1 and 4
          // mix, and no single scale fits.
          for (int x = kSearch; x < width - kSearch; ++x) scale += line[x][1] / bars[x + s];
          scale /= width - 2 * kSearch;  // the scan line's darkening
          for (int x = kSearch; x < width - kSearch; ++x) error += std::fabs(line[x][1] - scale * bars[x + s]);
          if (error < bestError) bestError = error, best = s;
        }
        largest = std::max(largest, std::abs(best));
        // Counts rows over both crests, at most 2 * 64 per width; smaller shifts are not counted
        // as tears.
        if (std::abs(best) >= 4) ++torn;
      }
    }
    // The limit is in pixels and equal for both widths, so a shift that grows with the width shows
    // up: 10 pixels at 1280 would be 15 at 1920.
    EXPECT_LE(largest, 10);
    EXPECT_GT(torn, 0) << "the glitch still tears at its crest";
  }
}
