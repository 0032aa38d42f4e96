/*
 * Builds the parts a Direct3D test needs and takes them down again in a fixed order. Free
 * functions turn hand-written GLSL and its reflection into a serialized blob, which the fixture's
 * shader and layout methods pass to the device. SetUp must succeed before other fixture methods
 * run, because they use the device and context pointers it copies. What the fixture creates goes
 * into two lists, targets and owned, and TearDown empties the context before releasing both.
 * Pixels come back through one template that copies a texture into a staging texture and strips
 * the row padding.
 */
#include "tests/d3d11/D3D11TestSupport.h"

#include <cstring>

namespace d3d11test {

// The entry point and source name are the same for all tests; the rest is copied from the spec as
// it stands. Nothing here compares the GLSL with the declared inputs and outputs, so a test that
// edits one has to edit the other.
std::vector<std::uint8_t> Blob(const ShaderSpec& spec) {
  shadercode::ShaderCode code;
  code.stage = spec.stage;
  code.entryPoint = "main";
  code.sourceName = "test.glsl";
  code.glsl = spec.glsl;
  code.inputs = spec.inputs;
  code.outputs = spec.outputs;
  code.constantBuffers = spec.constantBuffers;
  code.samplers = spec.samplers;
  return shadercode::SerializeShaderCode(code);
}

// The location is given by hand, which suits vertex attributes: it must equal the layout(location
// = N) of the GLSL input.
shadercode::Varying Input(const char* semantic, std::uint32_t index, int location, std::uint32_t components) {
  shadercode::Varying v;
  v.semanticName = semantic;
  v.semanticIndex = index;
  v.location = location;
  v.components = components;
  return v;
}

// The location is computed from the semantic and its index, so a vertex output and a pixel input
// that both say COLOR 0 meet at one location. The GLSL must spell out that same number; the colour
// shaders below write 16.
shadercode::Varying Varying(const char* semantic, std::uint32_t index, std::uint32_t components) {
  return Input(semantic, index, shadercode::VaryingLocation(semantic, index), components);
}

// The binding depends on the stage as well as the slot, so the stage passed here must be that of
// the shader spec the buffer is put in. Slot 2 gives the name "cb2".
shadercode::ConstantBuffer Constants(shadercode::Stage stage, std::uint32_t slot, std::uint32_t size) {
  shadercode::ConstantBuffer cb;
  cb.name = "cb" + std::to_string(slot);
  cb.slot = slot;
  cb.binding = shadercode::UniformBinding(stage, slot);
  cb.size = size;
  return cb;
}

// The unit comes from the stage and the pair's index, not from the two slots. One texture read
// through two samplers therefore takes two pairs with different indices.
shadercode::SamplerPair Pair(shadercode::Stage stage, std::uint32_t pairIndex, std::uint32_t texture,
                             std::uint32_t sampler, bool cube) {
  shadercode::SamplerPair p;
  p.textureSlot = texture;
  p.samplerSlot = sampler;
  p.unit = shadercode::TextureUnit(stage, pairIndex);
  p.cube = cube;
  return p;
}

// SafeRelease skips null and nulls what it releases, so a target without depth is fine and a
// second call does nothing. Views go before the textures they were made from.
void Target::Release() {
  SafeRelease(depthView);
  SafeRelease(depth);
  SafeRelease(resource);
  SafeRelease(view);
  SafeRelease(texture);
}

// If the headless device fails, the assertion returns here with device and context still null.
// GoogleTest still calls TearDown then, which is why that method tests both for null.
void DeviceTest::SetUp() {
  headless.emplace();
  ASSERT_TRUE(headless->ok()) << headless->error();
  device = headless->device;
  context = headless->context;
}

void DeviceTest::TearDown() {
  // The context holds references to what is bound. Dropping them first lets the releases below be
  // the last ones for objects the test left bound.
  if (context) context->ClearState();
  for (Target& t : targets) t.Release();
  // Last created goes first, so an object is released before those it may depend on.
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) (*it)->Release();
  if (headless) {
    // A test may release the context or the device itself, and null it here.
    headless->context = context;
    headless->device = device;
    // Every object made here is gone: nothing else may hold the device.
    const bool hadDevice = device != nullptr;
    // The device pointer was tested before this call because a test that released its own device
    // leaves null here, and then there is no count worth checking.
    const unsigned long remaining = headless->Release();
    if (hadDevice) {
      EXPECT_EQ(remaining, 0u);
    }
  }
  context = nullptr;
  device = nullptr;
}

// Failures are recorded but do not stop the method, so a reference comes back even then. Target
// has no destructor: pushing the local copies bare pointers, and the entry in the deque becomes
// the one that releases them.
Target& DeviceTest::MakeTarget(UINT width, UINT height, DXGI_FORMAT format, bool withDepth) {
  Target t;
  t.width = width;
  t.height = height;
  // One mip level, one array slice and one sample, bound both for drawing and for sampling, since
  // a render target view and a shader resource view are made of it.
  D3D11_TEXTURE2D_DESC desc{width, height, 1, 1, format, {1, 0}, D3D11_USAGE_DEFAULT,
                            D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE, 0, 0};
  EXPECT_EQ(device->CreateTexture2D(&desc, nullptr, &t.texture), S_OK);
  EXPECT_EQ(device->CreateRenderTargetView(t.texture, nullptr, &t.view), S_OK);
  EXPECT_EQ(device->CreateShaderResourceView(t.texture, nullptr, &t.resource), S_OK);
  if (withDepth) {
    D3D11_TEXTURE2D_DESC d{width, height, 1, 1, DXGI_FORMAT_D24_UNORM_S8_UINT, {1, 0}, D3D11_USAGE_DEFAULT,
                           D3D11_BIND_DEPTH_STENCIL, 0, 0};
    EXPECT_EQ(device->CreateTexture2D(&d, nullptr, &t.depth), S_OK);
    EXPECT_EQ(device->CreateDepthStencilView(t.depth, nullptr, &t.depthView), S_OK);
  }
  targets.push_back(t);
  return targets.back();
}

// The explicit depth view wins; without one the target's own is used, which is null for a target
// made without depth, and then no depth buffer is bound.
void DeviceTest::Bind(const Target& target, ID3D11DepthStencilView* depth) {
  ID3D11RenderTargetView* view = target.view;
  context->OMSetRenderTargets(1, &view, depth ? depth : target.depthView);
  D3D11_VIEWPORT viewport{0, 0, float(target.width), float(target.height), 0, 1};
  context->RSSetViewports(1, &viewport);
}

// On failure the assertion returns before anything is stored or bound, so the previous state stays
// in force. The creation reference is kept in owned; callers have nothing to release.
void DeviceTest::SetRaster(const D3D11_RASTERIZER_DESC& desc) {
  ID3D11RasterizerState* s = nullptr;
  ASSERT_EQ(device->CreateRasterizerState(&desc, &s), S_OK);
  owned.push_back(s);
  context->RSSetState(s);
}

void DeviceTest::SetDepth(const D3D11_DEPTH_STENCIL_DESC& desc, UINT stencilRef) {
  ID3D11DepthStencilState* s = nullptr;
  ASSERT_EQ(device->CreateDepthStencilState(&desc, &s), S_OK);
  owned.push_back(s);
  context->OMSetDepthStencilState(s, stencilRef);
}

// The fixture owns the returned buffer and callers must not release it unless they also take it
// out of owned. A failed creation records a test failure and gives null.
ID3D11Buffer* DeviceTest::Buffer(UINT bytes, D3D11_USAGE usage, UINT bind, const void* data) {
  // CPU write access goes with dynamic usage alone, because Direct3D rejects it for default and
  // immutable buffers.
  D3D11_BUFFER_DESC desc{bytes, usage, bind, usage == D3D11_USAGE_DYNAMIC ? UINT(D3D11_CPU_ACCESS_WRITE) : 0u, 0, 0};
  D3D11_SUBRESOURCE_DATA init{data, 0, 0};
  ID3D11Buffer* buffer = nullptr;
  // Null data must become a null descriptor, not a descriptor holding a null pointer. It leaves
  // the contents undefined and is refused for an immutable buffer.
  EXPECT_EQ(device->CreateBuffer(&desc, data ? &init : nullptr, &buffer), S_OK);
  if (buffer) owned.push_back(buffer);
  return buffer;
}

// The blob lives until the method returns, long enough for the creation call. As with Buffer, the
// result belongs to the fixture and is null after a failure; the geometry and pixel versions work
// the same way.
ID3D11VertexShader* DeviceTest::VertexShader(const ShaderSpec& spec) {
  auto blob = Blob(spec);
  ID3D11VertexShader* shader = nullptr;
  EXPECT_EQ(device->CreateVertexShader(blob.data(), blob.size(), nullptr, &shader), S_OK);
  if (shader) owned.push_back(shader);
  return shader;
}

ID3D11GeometryShader* DeviceTest::GeometryShader(const ShaderSpec& spec) {
  auto blob = Blob(spec);
  ID3D11GeometryShader* shader = nullptr;
  EXPECT_EQ(device->CreateGeometryShader(blob.data(), blob.size(), nullptr, &shader), S_OK);
  if (shader) owned.push_back(shader);
  return shader;
}

ID3D11PixelShader* DeviceTest::PixelShader(const ShaderSpec& spec) {
  auto blob = Blob(spec);
  ID3D11PixelShader* shader = nullptr;
  EXPECT_EQ(device->CreatePixelShader(blob.data(), blob.size(), nullptr, &shader), S_OK);
  if (shader) owned.push_back(shader);
  return shader;
}

// The blob is serialized again from the vertex shader's spec because Direct3D checks the elements
// against that shader's input signature. Pass the same spec that made the shader.
ID3D11InputLayout* DeviceTest::Layout(const std::vector<D3D11_INPUT_ELEMENT_DESC>& elements, const ShaderSpec& vs) {
  auto blob = Blob(vs);
  ID3D11InputLayout* layout = nullptr;
  EXPECT_EQ(device->CreateInputLayout(elements.data(), UINT(elements.size()), blob.data(), blob.size(), &layout), S_OK);
  if (layout) owned.push_back(layout);
  return layout;
}

ShaderSpec ColorVertexShader() {
  ShaderSpec s;
  s.stage = shadercode::Stage::Vertex;
  s.glsl = R"(#version 450
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec4 inColor;
layout(location = 16) out vec4 vColor;
void main() { gl_Position = vec4(inPosition, 1.0); vColor = inColor; }
)";
  // Locations 0 and 1 repeat the GLSL above. The position has three components and the shader adds
  // w = 1, so it is already in clip space; the colour takes the default of four.
  s.inputs = {Input("POSITION", 0, 0, 3), Input("COLOR", 0, 1)};
  s.outputs = {Varying("COLOR", 0)};
  return s;
}

ShaderSpec ColorPixelShader() {
  ShaderSpec s;
  s.stage = shadercode::Stage::Pixel;
  s.glsl = R"(#version 450
layout(location = 16) in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() { outColor = vColor; }
)";
  s.inputs = {Varying("COLOR", 0)};
  return s;
}

// The position fills bytes 0 to 11, so the appended colour starts at byte 12 and a vertex ends at
// 28, the stride SetVertices binds. The topology is a triangle list, so three vertices make one
// triangle.
void DeviceTest::UseColorPipeline() {
  const ShaderSpec vs = ColorVertexShader();
  ID3D11VertexShader* v = VertexShader(vs);
  ID3D11PixelShader* p = PixelShader(ColorPixelShader());
  ID3D11InputLayout* layout = Layout({{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
                                      {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT,
                                       D3D11_INPUT_PER_VERTEX_DATA, 0}},
                                     vs);
  context->VSSetShader(v, nullptr, 0);
  context->PSSetShader(p, nullptr, 0);
  context->IASetInputLayout(layout);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
}

void DeviceTest::SetVertices(const std::vector<std::array<float, 7>>& vertices) {
  // Seven floats of 4 bytes are 28 bytes; three vertices need 84. An empty list asks for a
  // zero-byte buffer, which CreateBuffer refuses, so the test is marked as failed.
  ID3D11Buffer* buffer = Buffer(UINT(vertices.size() * 28), D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER,
                                vertices.data());
  const UINT stride = 28, offset = 0;
  context->IASetVertexBuffers(0, 1, &buffer, &stride, &offset);
}

namespace {
// Pixel must have the exact byte size of one texel of the texture's format, as nothing here checks
// it: 16 bytes for Float4, 4 for the other two readers. The result is row by row from the top,
// width times height long, with pixel (x, y) at y * width + x.
template <class Pixel>
std::vector<Pixel> Read(ID3D11Device* device, ID3D11DeviceContext* context, ID3D11Texture2D* texture) {
  D3D11_TEXTURE2D_DESC desc;
  texture->GetDesc(&desc);
  desc.MipLevels = 1;
  // A staging texture can be read by the CPU but may carry no bind flags, so those copied from the
  // source have to be cleared.
  desc.Usage = D3D11_USAGE_STAGING;
  desc.BindFlags = 0;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  desc.MiscFlags = 0;
  std::vector<Pixel> pixels(std::size_t(desc.Width) * desc.Height);
  ID3D11Texture2D* staging = nullptr;
  EXPECT_EQ(device->CreateTexture2D(&desc, nullptr, &staging), S_OK);
  // The vector was filled with zeros, so after a failure the caller still gets one of the expected
  // size.
  if (!staging) return pixels;
  context->CopyResource(staging, texture);
  D3D11_MAPPED_SUBRESOURCE mapped{};
  EXPECT_EQ(context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped), S_OK);
  // The driver may pad rows, so source rows advance by RowPitch and destination rows by the bare
  // width. With a width of 3 and 4-byte pixels, 12 bytes are copied per row even if the pitch is
  // 16.
  if (mapped.pData)
    for (UINT y = 0; y < desc.Height; ++y)
      std::memcpy(&pixels[std::size_t(y) * desc.Width], static_cast<const std::uint8_t*>(mapped.pData) + y * mapped.RowPitch,
                  desc.Width * sizeof(Pixel));
  context->Unmap(staging, 0);
  staging->Release();
  return pixels;
}
}  // namespace

std::vector<Float4> DeviceTest::ReadFloat4(ID3D11Texture2D* texture) { return Read<Float4>(device, context, texture); }
std::vector<std::array<std::uint8_t, 4>> DeviceTest::ReadRgba8(ID3D11Texture2D* texture) {
  return Read<std::array<std::uint8_t, 4>>(device, context, texture);
}
std::vector<std::uint32_t> DeviceTest::ReadDepthStencil(ID3D11Texture2D* texture) {
  return Read<std::uint32_t>(device, context, texture);
}

}  // namespace d3d11test

namespace d3d11test {

// Solid fill, no depth bias, depth clipping on and the scissor test off, so the cull mode and
// winding are what decide whether a triangle shows.
D3D11_RASTERIZER_DESC RasterDesc(D3D11_CULL_MODE cull, BOOL frontCounterClockwise) {
  return {D3D11_FILL_SOLID, cull, frontCounterClockwise, 0, 0.0f, 0.0f, TRUE, FALSE, FALSE, TRUE};
}

// Stencil is off, but its fields are already valid: full masks, comparison always, and keep for
// all outcomes. A test can switch it on and change one operation without filling in the rest.
D3D11_DEPTH_STENCIL_DESC DepthDesc(BOOL depth, D3D11_DEPTH_WRITE_MASK write, D3D11_COMPARISON_FUNC func) {
  const D3D11_DEPTH_STENCILOP_DESC keep{D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP,
                                        D3D11_COMPARISON_ALWAYS};
  return {depth, write, func, FALSE, 0xff, 0xff, keep, keep};
}

// The arguments affect colour only: alpha uses one, zero and add, so the source alpha replaces the
// target's. The zeroed rest leaves independent blending off, which makes entry 0 apply to all
// render targets.
D3D11_BLEND_DESC BlendDesc(BOOL enable, D3D11_BLEND src, D3D11_BLEND dst, D3D11_BLEND_OP op) {
  D3D11_BLEND_DESC d{};
  d.RenderTarget[0] = {enable, src, dst, op, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD,
                       D3D11_COLOR_WRITE_ENABLE_ALL};
  return d;
}

}  // namespace d3d11test
