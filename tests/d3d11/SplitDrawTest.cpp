// The split draw: an instanced draw spread over worker contexts and merged by
// depth gives the very pixels and depth of the one draw, ties going to the
// instance drawn first; draws whose result would depend on more than depth
// are refused; and the merge carries every 24-bit depth through unchanged.
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "platform/d3d11/D3D11Context.h"
#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/SplitDraw.h"
#include "platform/d3d11/SplitDrawer.h"
#include "platform/d3d11/SplitTargets.h"
#include "tests/d3d11/D3D11TestSupport.h"

namespace d3d11test {
namespace {

constexpr UINT kWidth = 64, kHeight = 48;
constexpr int kInstances = 900;
constexpr int kWorkers = 3;  // parts of 225: [0, 225) on the device's context, then 3 workers

struct Instance {
  float x, y, size, z, tilt;
  float r, g, b, a;
};
static_assert(sizeof(Instance) == 36);

ShaderSpec InstanceVertexShader() {
  ShaderSpec s;
  s.glsl = R"(#version 450
layout(location = 0) in vec2 inCorner;
layout(location = 1) in vec4 inPlace;
layout(location = 2) in float inTilt;
layout(location = 3) in vec4 inColor;
layout(location = 16) out vec4 vColor;
void main() {
  gl_Position = vec4(inCorner * inPlace.z + inPlace.xy, inPlace.w + inTilt * inCorner.x, 1.0);
  vColor = inColor;
}
)";
  s.inputs = {Input("POSITION", 0, 0, 2), Input("INSTANCEPOS", 0, 1, 4), Input("INSTANCETILT", 0, 2, 1),
              Input("INSTANCECOL", 0, 3)};
  s.outputs = {Varying("COLOR", 0)};
  return s;
}

class SplitDrawTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    SetRaster(RasterDesc(D3D11_CULL_NONE));
    SetDepth(DepthDesc(TRUE, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_COMPARISON_LESS));
    const ShaderSpec vs = InstanceVertexShader();
    ID3D11InputLayout* layout = Layout(
        {{"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
         {"INSTANCEPOS", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, 0, D3D11_INPUT_PER_INSTANCE_DATA, 1},
         {"INSTANCETILT", 0, DXGI_FORMAT_R32_FLOAT, 1, 16, D3D11_INPUT_PER_INSTANCE_DATA, 1},
         {"INSTANCECOL", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, 20, D3D11_INPUT_PER_INSTANCE_DATA, 1}},
        vs);
    const float corners[] = {-1, 1, 1, 1, -1, -1, 1, -1};
    const std::uint32_t indices[] = {0, 1, 2, 1, 3, 2};
    cornerBuffer = Buffer(sizeof corners, D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, corners);
    indexBuffer = Buffer(sizeof indices, D3D11_USAGE_IMMUTABLE, D3D11_BIND_INDEX_BUFFER, indices);
    instanceBuffer = Buffer(UINT(sizeof(Instance) * kInstances), D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER,
                            nullptr);
    context->IASetInputLayout(layout);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->VSSetShader(VertexShader(vs), nullptr, 0);
    context->PSSetShader(PixelShader(ColorPixelShader()), nullptr, 0);
  }

  // Random squares on a few depth levels (many exact ties), some level with
  // the background and some tilted; the four instances at 10, 300, 500 and
  // 850 are pairs of equal squares in front of everything, one of each pair
  // in an earlier part than the other.
  std::vector<Instance> Field() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Instance> field(kInstances);
    for (int n = 0; n < kInstances; ++n) {
      Instance& i = field[size_t(n)];
      i.x = unit(random) * 2.2f - 1.1f;
      i.y = unit(random) * 2.2f - 1.1f;
      i.size = 0.05f + 0.3f * unit(random);
      i.z = 0.1f + 0.2f * float(random() % 4);  // 0.1, 0.3, 0.5 (the background's), 0.7
      i.tilt = random() % 3 == 0 ? 0.2f * unit(random) : 0.0f;
      i.r = float(n) / kInstances;
      i.g = 1.0f - i.r;
      i.b = float(n % 7) / 7.0f;
      i.a = 1.0f;
    }
    const auto front = [&](int n, float x, float z) {
      field[size_t(n)] = {x, 0.0f, 0.3f, z, 0.0f, float(n) / kInstances, 0.5f, 0.5f, 1.0f};
    };
    front(10, -0.5f, 0.05f);
    front(500, -0.5f, 0.05f);  // the same square at the same depth: 10 must win
    front(300, 0.5f, 0.02f);
    front(850, 0.5f, 0.02f);  // 300 must win
    return field;
  }

  // Clears, draws a background square at depth 0.5 over the middle, then
  // the instances: split when `workers` > 0 (and expects the split taken).
  void Draw(const Target& t, const std::vector<Instance>& field, int workers, bool stencilUnread = false,
            UINT instancesPerFlush = 100) {
    Bind(t);
    const Float4 clear{0.1f, 0.2f, 0.3f, 1.0f};
    context->ClearRenderTargetView(t.view, clear.data());
    context->ClearDepthStencilView(t.depthView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
    Instance background{0.0f, 0.0f, 0.6f, 0.5f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    Upload(&background, 1);
    context->DrawIndexedInstanced(6, 1, 0, 0, 0);
    Upload(field.data(), int(field.size()));
    if (workers == 0) {
      context->DrawIndexedInstanced(6, UINT(field.size()), 0, 0, 0);
      return;
    }
    d3d11::SplitDraw split;
    split.indexCountPerInstance = 6;
    split.instanceCount = UINT(field.size());
    split.instancesPerFlush = instancesPerFlush;
    split.workers = workers;
    split.stencilUnread = stencilUnread;
    EXPECT_EQ(d3d11::SplitRefusal(context, split), nullptr);
    EXPECT_TRUE(d3d11::DrawIndexedInstancedSplit(context, split));
  }

  void Upload(const Instance* data, int count) {
    D3D11_MAPPED_SUBRESOURCE m{};
    ASSERT_EQ(context->Map(instanceBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &m), S_OK);
    std::memcpy(m.pData, data, sizeof(Instance) * size_t(count));
    context->Unmap(instanceBuffer, 0);
    ID3D11Buffer* buffers[2] = {cornerBuffer, instanceBuffer};
    const UINT strides[2] = {8, sizeof(Instance)}, offsets[2] = {0, 0};
    context->IASetVertexBuffers(0, 2, buffers, strides, offsets);
    context->IASetIndexBuffer(indexBuffer, DXGI_FORMAT_R32_UINT, 0);
  }

  ID3D11Buffer* cornerBuffer = nullptr;
  ID3D11Buffer* indexBuffer = nullptr;
  ID3D11Buffer* instanceBuffer = nullptr;
};

TEST_F(SplitDrawTest, SplitDrawEqualsTheWholeDrawBitForBit) {
  const std::vector<Instance> field = Field();
  Target& whole = MakeTarget(kWidth, kHeight, DXGI_FORMAT_R32G32B32A32_FLOAT, true);
  Target& split = MakeTarget(kWidth, kHeight, DXGI_FORMAT_R32G32B32A32_FLOAT, true);
  Draw(whole, field, 0);
  Draw(split, field, kWorkers);
  // Twice: the second draw reuses the workers and their targets.
  Draw(split, field, kWorkers);
  const std::vector<Float4> a = ReadFloat4(whole.texture), b = ReadFloat4(split.texture);
  ASSERT_EQ(a.size(), b.size());
  int differing = 0;
  for (size_t i = 0; i < a.size(); ++i) differing += std::memcmp(&a[i], &b[i], sizeof(Float4)) != 0;
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(ReadDepthStencil(whole.depth), ReadDepthStencil(split.depth));

  // The ties went to the instance drawn first, across parts.
  const auto at = [&](float x, float y) {
    const size_t px = size_t((x * 0.5f + 0.5f) * kWidth), py = size_t((0.5f - y * 0.5f) * kHeight);
    return b[py * kWidth + px][0];
  };
  EXPECT_EQ(at(-0.5f, 0.0f), 10.0f / kInstances);
  EXPECT_EQ(at(0.5f, 0.0f), 300.0f / kInstances);
  // Some instances lost to the background at its own depth, some won.
  std::vector<Float4> unique(b.begin(), b.end());
  std::sort(unique.begin(), unique.end());
  EXPECT_GT(std::unique(unique.begin(), unique.end()) - unique.begin(), 50);
}

// Every context sends its part in batches, each behind a flush that may wait
// for the driver: whatever the batch size (none, one instance, parts that
// are no whole number of batches, batches larger than a part), the picture
// and depth stay those of the one draw.
TEST_F(SplitDrawTest, BatchesOfAnySizeDrawTheSamePicture) {
  const std::vector<Instance> field = Field();
  Target& whole = MakeTarget(kWidth, kHeight, DXGI_FORMAT_R32G32B32A32_FLOAT, true);
  Draw(whole, field, 0);
  const std::vector<Float4> expected = ReadFloat4(whole.texture);
  const std::vector<std::uint32_t> expectedDepth = ReadDepthStencil(whole.depth);
  for (const UINT perFlush : {0u, 1u, 7u, 64u, 1000u}) {
    Target& split = MakeTarget(kWidth, kHeight, DXGI_FORMAT_R32G32B32A32_FLOAT, true);
    Draw(split, field, kWorkers, false, perFlush);
    const std::vector<Float4> got = ReadFloat4(split.texture);
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(Float4)), 0) << perFlush << " a batch";
    EXPECT_EQ(ReadDepthStencil(split.depth), expectedDepth) << perFlush << " a batch";
  }
}

TEST_F(SplitDrawTest, Rgba8TargetsSplitExactlyToo) {
  const std::vector<Instance> field = Field();
  Target& whole = MakeTarget(kWidth, kHeight, DXGI_FORMAT_R8G8B8A8_UNORM, true);
  Target& split = MakeTarget(kWidth, kHeight, DXGI_FORMAT_R8G8B8A8_UNORM, true);
  Draw(whole, field, 0);
  Draw(split, field, 2);
  EXPECT_EQ(ReadRgba8(whole.texture), ReadRgba8(split.texture));
  EXPECT_EQ(ReadDepthStencil(whole.depth), ReadDepthStencil(split.depth));
}

// With the stencil declared unread, a draw that counts depth failures in the
// stencil is split too: colour and depth stay exact, the stencil is the
// first part's alone.
TEST_F(SplitDrawTest, UnreadStencilLetsTheDrawSplit) {
  D3D11_DEPTH_STENCIL_DESC d = DepthDesc(TRUE, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_COMPARISON_LESS);
  d.StencilEnable = TRUE;
  d.FrontFace = {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_INCR, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_ALWAYS};
  d.BackFace = d.FrontFace;
  SetDepth(d);
  const std::vector<Instance> field = Field();
  Target& whole = MakeTarget(kWidth, kHeight, DXGI_FORMAT_R32G32B32A32_FLOAT, true);
  Target& split = MakeTarget(kWidth, kHeight, DXGI_FORMAT_R32G32B32A32_FLOAT, true);
  Draw(whole, field, 0);
  Draw(split, field, kWorkers, true);
  const std::vector<Float4> a = ReadFloat4(whole.texture), b = ReadFloat4(split.texture);
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Float4)), 0);
  std::vector<std::uint32_t> depthA = ReadDepthStencil(whole.depth), depthB = ReadDepthStencil(split.depth);
  for (std::uint32_t& w : depthA) w &= 0xffffffu;
  for (std::uint32_t& w : depthB) w &= 0xffffffu;
  EXPECT_EQ(depthA, depthB);
}

// State under which the order of fragments matters beyond depth: refused,
// nothing drawn.
TEST_F(SplitDrawTest, RefusesDrawsWhoseResultDependsOnMoreThanDepth) {
  struct Case {
    const char* name;
    D3D11_DEPTH_STENCIL_DESC depth;
    bool blend;
    DXGI_FORMAT format;
    bool withDepth;
  };
  const D3D11_DEPTH_STENCIL_DESC less = DepthDesc(TRUE, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_COMPARISON_LESS);
  D3D11_DEPTH_STENCIL_DESC stencil = less;
  stencil.StencilEnable = TRUE;
  const Case cases[] = {
      {"less-equal", DepthDesc(TRUE, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_COMPARISON_LESS_EQUAL), false,
       DXGI_FORMAT_R32G32B32A32_FLOAT, true},
      {"no depth writes", DepthDesc(TRUE, D3D11_DEPTH_WRITE_MASK_ZERO, D3D11_COMPARISON_LESS), false,
       DXGI_FORMAT_R32G32B32A32_FLOAT, true},
      {"no depth test", DepthDesc(FALSE, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_COMPARISON_LESS), false,
       DXGI_FORMAT_R32G32B32A32_FLOAT, true},
      {"stencil", stencil, false, DXGI_FORMAT_R32G32B32A32_FLOAT, true},
      {"blend", less, true, DXGI_FORMAT_R32G32B32A32_FLOAT, true},
      {"srgb target", less, false, DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, true},
      {"no depth buffer", less, false, DXGI_FORMAT_R32G32B32A32_FLOAT, false},
  };
  const std::vector<Instance> field = Field();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Target& t = MakeTarget(kWidth, kHeight, c.format, c.withDepth);
    Bind(t);
    Upload(field.data(), kInstances);
    SetDepth(c.depth);
    ID3D11BlendState* blend = nullptr;
    if (c.blend) {
      const D3D11_BLEND_DESC add = BlendDesc(TRUE, D3D11_BLEND_ONE, D3D11_BLEND_ONE);
      ASSERT_EQ(device->CreateBlendState(&add, &blend), S_OK);
      owned.push_back(blend);
    }
    context->OMSetBlendState(blend, nullptr, 0xffffffffu);
    d3d11::SplitDraw split;
    split.indexCountPerInstance = 6;
    split.instanceCount = kInstances;
    split.workers = kWorkers;
    EXPECT_NE(d3d11::SplitRefusal(context, split), nullptr);
    EXPECT_FALSE(d3d11::DrawIndexedInstancedSplit(context, split));
  }
}

// Every 24-bit depth a worker can hold comes out of the merge as the same
// 24 bits (the merge writes it through a float), in strips of 2^20 values.
// Frames presented without a split draw give the partial targets back at
// once and the workers after a second of them; the next split draw makes
// both again and draws the same picture.
TEST_F(SplitDrawTest, IdleFramesGiveTheWorkersBackAndTheNextSplitMakesThemAgain) {
  const std::vector<Instance> field = Field();
  Target& whole = MakeTarget(kWidth, kHeight, DXGI_FORMAT_R32G32B32A32_FLOAT, true);
  Draw(whole, field, 0);
  const std::vector<Float4> expected = ReadFloat4(whole.texture);
  d3d11::D3D11Device& d = d3d11::D3D11DeviceContext::From(context)->Device();
  Target& split = MakeTarget(kWidth, kHeight, DXGI_FORMAT_R32G32B32A32_FLOAT, true);
  Draw(split, field, kWorkers);
  d3d11::SplitDrawer& drawer = d.Split();
  drawer.Presented();  // the frame that drew
  ASSERT_NE(drawer.targets.colour, 0u);
  ASSERT_TRUE(drawer.HasWorkers());
  for (int frame = 1; frame < d3d11::SplitDrawer::kIdlePresentsBeforeRelease; ++frame) drawer.Presented();
  EXPECT_EQ(drawer.targets.colour, 0u);
  EXPECT_TRUE(drawer.HasWorkers()) << "released before a second of idle frames";
  drawer.Presented();
  EXPECT_FALSE(drawer.HasWorkers());

  Draw(split, field, kWorkers);
  EXPECT_TRUE(drawer.HasWorkers());
  const std::vector<Float4> got = ReadFloat4(split.texture);
  ASSERT_EQ(got.size(), expected.size());
  EXPECT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(Float4)), 0);
}

TEST_F(SplitDrawTest, MergeKeepsEveryDepthValue) {
  constexpr GLsizei kSide = 1024;
  Target& t = MakeTarget(kSide, kSide, DXGI_FORMAT_R8G8B8A8_UNORM, true);
  Bind(t);
  d3d11::D3D11DeviceContext& c = *d3d11::D3D11DeviceContext::From(context);
  d3d11::D3D11Device& d = c.Device();
  d3d11::SplitTargets targets;
  d3d11::SplitMerge merge;
  ASSERT_TRUE(d3d11::EnsureSplitTargets(targets, GL_RGBA8, kSide, kSide, 1));
  std::vector<std::uint32_t> words(size_t(kSide) * kSide);
  GLuint staging = 0;
  glCreateBuffers(1, &staging);
  glNamedBufferStorage(staging, GLsizeiptr(words.size() * 4), nullptr, GL_DYNAMIC_STORAGE_BIT);
  for (std::uint32_t strip = 0; strip < 16; ++strip) {
    for (std::uint32_t i = 0; i < words.size(); ++i) words[i] = ((strip << 20) | i) << 8;
    glNamedBufferSubData(staging, 0, GLsizeiptr(words.size() * 4), words.data());
    glCopyNamedBufferSubData(staging, targets.depthWords, 0, 0, GLsizeiptr(words.size() * 4));
    context->ClearDepthStencilView(t.depthView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
    c.BindFramebuffer();
    ASSERT_TRUE(merge.Draw(targets, 1, d.State(), d.EmptyVertexArray()));
    c.ReapplyAll();
    const std::vector<std::uint32_t> depth = ReadDepthStencil(t.depth);
    int wrong = 0;
    for (size_t i = 0; i < words.size(); ++i) wrong += (depth[i] & 0xffffffu) != (words[i] >> 8);
    EXPECT_EQ(wrong, 0) << "strip " << strip;
  }
  glDeleteBuffers(1, &staging);
  d3d11::ReleaseSplitTargets(targets);
}

}  // namespace
}  // namespace d3d11test
