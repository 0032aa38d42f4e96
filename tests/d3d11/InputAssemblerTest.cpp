// Input assembler and topologies: layouts matched by semantic, index buffers,
// instancing with a per-instance stream, points expanded by a geometry shader,
// line lists, and a quarter-size target with the window-sized depth buffer.
#include <cstring>
#include <vector>

#include "tests/d3d11/D3D11TestSupport.h"

namespace d3d11test {
namespace {

constexpr Float4 kClear{0, 0, 0, 0};
constexpr Float4 kRed{1, 0, 0, 1};
using shadercode::Stage;

class InputAssemblerTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    SetRaster(RasterDesc(D3D11_CULL_NONE));
  }
  Target& Fresh(UINT w, UINT h) {
    Target& t = MakeTarget(w, h);
    Bind(t);
    context->ClearRenderTargetView(t.view, kClear.data());
    return t;
  }
};

// The layout lists COLOR before POSITION and the shader declares them the other
// way round at other locations: elements still reach the input of their
// semantic.
TEST_F(InputAssemblerTest, LayoutsMatchShaderInputsBySemantic) {
  Target& t = Fresh(4, 4);
  ShaderSpec vs;
  vs.glsl = R"(#version 450
layout(location = 5) in vec4 inColor;
layout(location = 2) in vec2 inPosition;
layout(location = 16) out vec4 vColor;
void main() { gl_Position = vec4(inPosition, 0, 1); vColor = inColor; }
)";
  vs.inputs = {Input("position", 0, 2, 2), Input("COLOR", 0, 5)};  // semantics compare without case
  vs.outputs = {Varying("COLOR", 0)};
  ID3D11InputLayout* layout =
      Layout({{"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
              {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0}},
             vs);
  const float v[] = {1, 0, 0, 1, -1, 1, 1, 0, 0, 1, 3, 1, 1, 0, 0, 1, -1, -3};
  ID3D11Buffer* vb = Buffer(sizeof v, D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, v);
  const UINT stride = 24, offset = 0;
  context->IASetVertexBuffers(0, 1, &vb, &stride, &offset);
  context->IASetInputLayout(layout);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  context->VSSetShader(VertexShader(vs), nullptr, 0);
  context->PSSetShader(PixelShader(ColorPixelShader()), nullptr, 0);
  context->Draw(3, 0);
  EXPECT_EQ(ReadFloat4(t.texture)[5], kRed);
}

// A layout without an element the shader reads is refused, as Direct3D does.
TEST_F(InputAssemblerTest, LayoutMissingAShaderInputIsRefused) {
  const auto blob = Blob(ColorVertexShader());
  const D3D11_INPUT_ELEMENT_DESC only{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0};
  ID3D11InputLayout* layout = nullptr;
  EXPECT_EQ(device->CreateInputLayout(&only, 1, blob.data(), blob.size(), &layout), E_INVALIDARG);
  EXPECT_EQ(layout, nullptr);
}

// 16- and 32-bit indices with start index, base vertex and buffer offset.
TEST_F(InputAssemblerTest, IndexedDrawsHonourOffsetsAndBaseVertex) {
  for (DXGI_FORMAT format : {DXGI_FORMAT_R16_UINT, DXGI_FORMAT_R32_UINT}) {
    Target& t = Fresh(4, 4);
    UseColorPipeline();
    // Vertex 0 is junk; 1..3 the triangle.
    SetVertices({{9, 9, 9, 0, 0, 0, 0}, {-1, 1, 0, 1, 0, 0, 1}, {3, 1, 0, 1, 0, 0, 1}, {-1, -3, 0, 1, 0, 0, 1}});
    const std::uint16_t i16[] = {7, 7, 0, 1, 2};
    const std::uint32_t i32[] = {7, 7, 0, 1, 2};
    const bool wide = format == DXGI_FORMAT_R32_UINT;
    ID3D11Buffer* ib = Buffer(wide ? sizeof i32 : sizeof i16, D3D11_USAGE_IMMUTABLE, D3D11_BIND_INDEX_BUFFER,
                              wide ? static_cast<const void*>(i32) : static_cast<const void*>(i16));
    context->IASetIndexBuffer(ib, format, wide ? 4 : 2);  // skips the first index
    context->DrawIndexed(3, 1, 1);                         // skips one more; base vertex 1
    EXPECT_EQ(ReadFloat4(t.texture)[5], kRed) << "format " << format;
  }
}

// Four instances of one quad, each placed and coloured by a per-instance stream
// in slot 1.
// Corners scaled by half and moved by a per-instance offset, in a
// per-instance colour.
ShaderSpec OffsetInstanceShader() {
  ShaderSpec vs;
  vs.glsl = R"(#version 450
layout(location = 0) in vec2 inCorner;
layout(location = 1) in vec2 inOffset;
layout(location = 2) in vec4 inColor;
layout(location = 16) out vec4 vColor;
void main() { gl_Position = vec4(inCorner * 0.5 + inOffset, 0, 1); vColor = inColor; }
)";
  vs.inputs = {Input("POSITION", 0, 0, 2), Input("INSTANCEPOS", 0, 1, 2), Input("INSTANCECOL", 0, 2)};
  vs.outputs = {Varying("COLOR", 0)};
  return vs;
}

class InstancedDrawTest : public InputAssemblerTest {
 protected:
  // Binds the shaders and a layout of corners in slot 0 and instances
  // (offset, colour: 24 bytes) in slot 1.
  void BindInstanced(ID3D11Buffer* instances) {
    const ShaderSpec vs = OffsetInstanceShader();
    ID3D11InputLayout* layout = Layout(
        {{"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
         {"INSTANCEPOS", 0, DXGI_FORMAT_R32G32_FLOAT, 1, 0, D3D11_INPUT_PER_INSTANCE_DATA, 1},
         {"INSTANCECOL", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, D3D11_APPEND_ALIGNED_ELEMENT,
          D3D11_INPUT_PER_INSTANCE_DATA, 1}},
        vs);
    const float corners[] = {-1, 1, 1, 1, -1, -1, 1, 1, 1, -1, -1, -1};
    ID3D11Buffer* buffers[2] = {Buffer(sizeof corners, D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, corners),
                                instances};
    const UINT strides[2] = {8, 24}, offsets[2] = {0, 0};
    context->IASetVertexBuffers(0, 2, buffers, strides, offsets);
    context->IASetInputLayout(layout);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->VSSetShader(VertexShader(vs), nullptr, 0);
    context->PSSetShader(PixelShader(ColorPixelShader()), nullptr, 0);
  }
};

TEST_F(InstancedDrawTest, InstancedDrawReadsThePerInstanceStream) {
  Target& t = Fresh(8, 8);
  const float instances[] = {-0.5f, 0.5f,  1, 0, 0, 1,  0.5f, 0.5f,  0, 1, 0, 1,
                             -0.5f, -0.5f, 0, 0, 1, 1,  0.5f, -0.5f, 1, 1, 1, 1};
  BindInstanced(Buffer(sizeof instances, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, instances));
  context->DrawInstanced(6, 4, 0, 0);
  auto p = ReadFloat4(t.texture);
  EXPECT_EQ(p[1 * 8 + 1], (Float4{1, 0, 0, 1}));
  EXPECT_EQ(p[1 * 8 + 6], (Float4{0, 1, 0, 1}));
  EXPECT_EQ(p[6 * 8 + 1], (Float4{0, 0, 1, 1}));
  EXPECT_EQ(p[6 * 8 + 6], (Float4{1, 1, 1, 1}));
}

// A dynamic buffer larger than the upload ring's segments, written anew
// before each of several draws in a row: every draw reads what was written
// for it, whichever of its storages that went to.
TEST_F(InstancedDrawTest, EveryDiscardOfALargeBufferReachesItsOwnDraw) {
  constexpr UINT kBytes = 2u << 20;
  ID3D11Buffer* instances = Buffer(kBytes, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, nullptr);
  BindInstanced(instances);
  constexpr int kDraws = 7;
  std::vector<Target*> drawn;
  for (int n = 0; n < kDraws; ++n) {
    drawn.push_back(&Fresh(8, 8));
    D3D11_MAPPED_SUBRESOURCE m{};
    ASSERT_EQ(context->Map(instances, 0, D3D11_MAP_WRITE_DISCARD, 0, &m), S_OK);
    const float one[6] = {0, 0, float(n + 1) / kDraws, 0, 1, 1};
    std::memcpy(m.pData, one, sizeof one);
    context->Unmap(instances, 0);
    context->DrawInstanced(6, 1, 0, 0);
    context->Flush();
  }
  for (int n = 0; n < kDraws; ++n)
    EXPECT_EQ(ReadFloat4(drawn[size_t(n)]->texture)[4 * 8 + 4], (Float4{float(n + 1) / kDraws, 0, 1, 1}))
        << "draw " << n;
}

// A point list expanded to quads by a geometry shader, first vertex provoking.
TEST_F(InputAssemblerTest, GeometryShaderExpandsPoints) {
  Target& t = Fresh(8, 8);
  ShaderSpec vs = ColorVertexShader();
  ShaderSpec gs;
  gs.stage = Stage::Geometry;
  gs.glsl = R"(#version 450
layout(points) in;
layout(triangle_strip, max_vertices = 4) out;
layout(location = 16) in vec4 vColor[];
layout(location = 16) out vec4 gColor;
void main() {
  vec4 c = gl_in[0].gl_Position;
  for (int i = 0; i < 4; ++i) {
    gl_Position = c + vec4((i & 1) == 0 ? -0.25 : 0.25, (i & 2) == 0 ? 0.25 : -0.25, 0, 0);
    gColor = vColor[0];
    EmitVertex();
  }
}
)";
  gs.inputs = {Varying("COLOR", 0)};
  gs.outputs = {Varying("COLOR", 0)};
  UseColorPipeline();
  context->GSSetShader(GeometryShader(gs), nullptr, 0);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_POINTLIST);
  SetVertices({{-0.5f, 0.5f, 0, 1, 0, 0, 1}, {0.5f, -0.5f, 0, 0, 1, 0, 1}});
  context->Draw(2, 0);
  context->GSSetShader(nullptr, nullptr, 0);
  auto p = ReadFloat4(t.texture);
  EXPECT_EQ(p[2 * 8 + 2], (Float4{1, 0, 0, 1}));
  EXPECT_EQ(p[5 * 8 + 5], (Float4{0, 1, 0, 1}));
  EXPECT_EQ(p[0], kClear);
  EXPECT_EQ(p[2 * 8 + 5], kClear);
}

// A line list: each pair of vertices one segment, along row 2 and column 6.
TEST_F(InputAssemblerTest, LineListDrawsSegments) {
  Target& t = Fresh(8, 8);
  UseColorPipeline();
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_LINELIST);
  // Row 2 has its centre at y = 1 - 2.5 / 4; column 6 at x = -1 + 6.5 / 4.
  const float row = 1 - 2.5f / 4, column = -1 + 6.5f / 4;
  SetVertices({{-1, row, 0, 1, 0, 0, 1}, {0.5f, row, 0, 1, 0, 0, 1},
               {column, -1, 0, 0, 1, 0, 1}, {column, 0.5f, 0, 0, 1, 0, 1}});
  context->Draw(4, 0);
  auto p = ReadFloat4(t.texture);
  for (int x = 0; x < 5; ++x) EXPECT_GT(p[2 * 8 + x][0], 0.4f) << "x " << x;
  for (int y = 3; y < 8; ++y) EXPECT_GT(p[y * 8 + 6][1], 0.4f) << "y " << y;
  EXPECT_EQ(p[0], kClear);
  EXPECT_EQ(p[7 * 8 + 0], kClear);
}

// The program draws quarter-size targets with the one window-sized depth
// buffer bound: depth still tests within the smaller target.
TEST_F(InputAssemblerTest, QuarterTargetWithWindowSizedDepth) {
  Target& window = MakeTarget(16, 16, DXGI_FORMAT_R32G32B32A32_FLOAT, true);
  Target& quarter = MakeTarget(4, 4);
  Bind(quarter, window.depthView);
  context->ClearRenderTargetView(quarter.view, kClear.data());
  context->ClearDepthStencilView(window.depthView, D3D11_CLEAR_DEPTH, 1.0f, 0);
  ID3D11DepthStencilState* less = nullptr;
  const D3D11_DEPTH_STENCIL_DESC d = DepthDesc(TRUE, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_COMPARISON_LESS);
  ASSERT_EQ(device->CreateDepthStencilState(&d, &less), S_OK);
  owned.push_back(less);
  context->OMSetDepthStencilState(less, 0);
  UseColorPipeline();
  SetVertices({{-1, 1, 0.5f, 1, 0, 0, 1}, {3, 1, 0.5f, 1, 0, 0, 1}, {-1, -3, 0.5f, 1, 0, 0, 1},
               {-1, 1, 0.7f, 0, 1, 0, 1}, {3, 1, 0.7f, 0, 1, 0, 1}, {-1, -3, 0.7f, 0, 1, 0, 1}});
  context->Draw(6, 0);
  auto p = ReadFloat4(quarter.texture);
  for (const Float4& px : p) EXPECT_EQ(px, kRed);
  auto depth = ReadDepthStencil(window.depth);
  EXPECT_NEAR((depth[3 * 16 + 3] & 0xffffff) / double(0xffffff), 0.5, 1e-5);
  EXPECT_EQ(depth[8 * 16 + 8] & 0xffffff, 0xffffffu);  // outside the quarter: untouched
}

// A vertex slot the layout reads but no buffer fills reads zeros.
TEST_F(InputAssemblerTest, EmptyVertexSlotReadsZeros) {
  Target& t = Fresh(4, 4);
  UseColorPipeline();
  SetVertices({{-1, 1, 0, 1, 1, 1, 1}, {3, 1, 0, 1, 1, 1, 1}, {-1, -3, 0, 1, 1, 1, 1}});
  ID3D11Buffer* none = nullptr;
  context->IASetVertexBuffers(0, 1, &none, nullptr, nullptr);
  context->Draw(3, 0);  // every position (0, 0, 0): nothing covers a pixel centre
  for (const Float4& p : ReadFloat4(t.texture)) EXPECT_EQ(p, kClear);
}

}  // namespace
}  // namespace d3d11test
