// The stand-in's cost per draw against the same work in plain GL, in one run:
// 10 000 small indexed draws into a 64 x 64 target, each after a
// write-discard map of a 192-byte constant buffer (the program's matrix
// buffer), then a wait for the GPU. Plain GL does what a careful GL program
// would: a persistently mapped ring, memcpy, glBindBufferRange, glDrawElements.
// Prints the ratio of the two at the end.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/d3d11/D3D11.h"
#include "platform/d3d11/ShaderCode.h"
#include "support/HeadlessDevice.h"

namespace {

// The plain GL ring is sized from this count as well, so raising it also raises the memory that
// path maps.
constexpr int kDraws = 10000;
constexpr UINT kSize = 64;
// Three mat4 of 64 bytes each, which is also their std140 size. Direct3D wants constant buffer
// sizes in multiples of 16, and 192 is one.
constexpr GLsizeiptr kConstantBytes = 192;

// Both paths compile this same text. Binding 0 has to match the slot given to VSSetConstantBuffers
// and the index given to glBindBufferRange.
const char* kVertexGlsl = R"(#version 450
layout(location = 0) in vec3 inPosition;
layout(std140, binding = 0) uniform Matrices { mat4 world; mat4 view; mat4 projection; };
void main() { gl_Position = projection * view * world * vec4(inPosition, 1.0); }
)";
const char* kPixelGlsl = R"(#version 450
layout(location = 0) out vec4 outColor;
void main() { outColor = vec4(1.0, 0.5, 0.25, 1.0); }
)";

// A small triangle and the matrices that move it around the target.
const float kTriangle[] = {-0.1f, 0.1f, 0.5f, 0.1f, 0.1f, 0.5f, -0.1f, -0.1f, 0.5f};
// 32-bit indices, so the draws must say DXGI_FORMAT_R32_UINT and GL_UNSIGNED_INT.
const std::uint32_t kIndices[] = {0, 1, 2};

// Writes all 192 bytes at m, which matters because discarded or ring memory holds no defined
// contents. Both paths call it, so the CPU work per draw is equal.
void FillMatrices(float* m, int i) {
  std::memset(m, 0, kConstantBytes);
  // Floats 0, 5, 10 and 15 of each 16-float matrix are its diagonal, so all three start as
  // identity.
  for (int k = 0; k < 3; ++k) m[k * 16 + 0] = m[k * 16 + 5] = m[k * 16 + 10] = m[k * 16 + 15] = 1.0f;
  // Draw 0 gives -1 and draw 16 gives 16 / 8.5 - 1 = 0.88, then x starts over. With y repeating
  // every 13 draws, a position recurs after 17 * 13 = 221 draws.
  m[12] = float(i % 17) / 8.5f - 1.0f;  // world translation x (column-major in GLSL)
  m[13] = float(i % 13) / 6.5f - 1.0f;
}

// Wraps GLSL in the serialized form that the device's shader creation takes as bytecode. The
// vertex stage must also declare its input and its constant buffer; the pixel shader reads
// neither, so its lists stay empty.
std::vector<std::uint8_t> Blob(shadercode::Stage stage, const char* glsl) {
  shadercode::ShaderCode code;
  code.stage = stage;
  code.entryPoint = "main";
  code.glsl = glsl;
  if (stage == shadercode::Stage::Vertex) {
    shadercode::Varying position;
    // Has to agree with the semantic name in the input element that BM_StandIn passes to
    // CreateInputLayout.
    position.semanticName = "POSITION";
    position.location = 0;
    position.components = 3;
    code.inputs = {position};
    shadercode::ConstantBuffer cb;
    cb.name = "Matrices";
    cb.size = kConstantBytes;
    code.constantBuffers = {cb};
  }
  return shadercode::SerializeShaderCode(code);
}

using Device = HeadlessDevice;

// Takes the pointer by reference so that it is null after the release; a pointer that is already
// null is skipped.
template <class T>
void Drop(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

// Creates and binds everything before the timed loop, so an iteration holds only the clear, the
// map and draw pairs and the wait.
void BM_StandIn(benchmark::State& state) {
  Device d;
  if (!d.device) return state.SkipWithError("no device");
  ID3D11Device* device = d.device;
  ID3D11DeviceContext* context = d.context;
  D3D11_TEXTURE2D_DESC td{kSize, kSize, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                          D3D11_BIND_RENDER_TARGET, 0, 0};
  ID3D11Texture2D* target = nullptr;
  ID3D11RenderTargetView* view = nullptr;
  device->CreateTexture2D(&td, nullptr, &target);
  device->CreateRenderTargetView(target, nullptr, &view);
  // The description is reused for two 1 x 1 textures. Format, mip count and sample count stay the
  // same, as CopyResource needs between its source and destination.
  td.Width = td.Height = 1;
  td.Usage = D3D11_USAGE_STAGING;
  // A staging texture may not have bind flags, so the render target flag has to go.
  td.BindFlags = 0;
  td.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  ID3D11Texture2D* probe = nullptr;  // a one-pixel read-back waits for the GPU
  ID3D11Texture2D* small = nullptr;
  device->CreateTexture2D(&td, nullptr, &probe);
  td.Usage = D3D11_USAGE_DEFAULT;
  td.BindFlags = D3D11_BIND_RENDER_TARGET;
  td.CPUAccessFlags = 0;
  device->CreateTexture2D(&td, nullptr, &small);
  const auto vsBlob = Blob(shadercode::Stage::Vertex, kVertexGlsl);
  const auto psBlob = Blob(shadercode::Stage::Pixel, kPixelGlsl);
  ID3D11VertexShader* vs = nullptr;
  ID3D11PixelShader* ps = nullptr;
  ID3D11InputLayout* layout = nullptr;
  device->CreateVertexShader(vsBlob.data(), vsBlob.size(), nullptr, &vs);
  device->CreatePixelShader(psBlob.data(), psBlob.size(), nullptr, &ps);
  const D3D11_INPUT_ELEMENT_DESC element{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0};
  device->CreateInputLayout(&element, 1, vsBlob.data(), vsBlob.size(), &layout);
  // Immutable buffers can't be written later, so their data must be passed at creation.
  D3D11_BUFFER_DESC bd{sizeof kTriangle, D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
  D3D11_SUBRESOURCE_DATA init{kTriangle, 0, 0};
  ID3D11Buffer* vb = nullptr;
  ID3D11Buffer* ib = nullptr;
  ID3D11Buffer* cb = nullptr;
  device->CreateBuffer(&bd, &init, &vb);
  bd = {sizeof kIndices, D3D11_USAGE_IMMUTABLE, D3D11_BIND_INDEX_BUFFER, 0, 0, 0};
  init.pSysMem = kIndices;
  device->CreateBuffer(&bd, &init, &ib);
  // Dynamic usage with CPU write access is what permits a write-discard map. No initial data is
  // needed, since the buffer is filled before each draw.
  bd = {UINT(kConstantBytes), D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0};
  device->CreateBuffer(&bd, nullptr, &cb);
  if (!vs || !ps || !layout || !vb || !ib || !cb || !view) return state.SkipWithError("set-up failed");

  context->OMSetRenderTargets(1, &view, nullptr);
  const D3D11_VIEWPORT viewport{0, 0, float(kSize), float(kSize), 0, 1};
  context->RSSetViewports(1, &viewport);
  // Three 4-byte floats per vertex, the same 12 bytes the GL vertex array uses.
  const UINT stride = 12, offset = 0;
  context->IASetVertexBuffers(0, 1, &vb, &stride, &offset);
  context->IASetIndexBuffer(ib, DXGI_FORMAT_R32_UINT, 0);
  context->IASetInputLayout(layout);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  context->VSSetShader(vs, nullptr, 0);
  context->PSSetShader(ps, nullptr, 0);
  context->VSSetConstantBuffers(0, 1, &cb);
  const float clear[4] = {0, 0, 0, 1};
  for (auto _ : state) {
    context->ClearRenderTargetView(view, clear);
    for (int i = 0; i < kDraws; ++i) {
      D3D11_MAPPED_SUBRESOURCE m{};
      // The pointer is valid only after a successful map, and only until Unmap, which must come
      // before the draw that reads the buffer.
      if (SUCCEEDED(context->Map(cb, 0, D3D11_MAP_WRITE_DISCARD, 0, &m))) {
        FillMatrices(static_cast<float*>(m.pData), i);
        context->Unmap(cb, 0);
      }
      context->DrawIndexed(3, 0, 0);
    }
    context->CopyResource(probe, small);  // ordered after the draws; Map waits for all of it
    D3D11_MAPPED_SUBRESOURCE m{};
    // With no do-not-wait flag, this read map blocks until the copy has finished.
    context->Map(probe, 0, D3D11_MAP_READ, 0, &m);
    context->Unmap(probe, 0);
    glFinish();
  }
  // kIsRate divides the total by the elapsed time: 100 iterations in 2 s would show 1 000 000 / 2
  // = 500 000 draws/s.
  state.counters["draws/s"] = benchmark::Counter(double(kDraws) * state.iterations(), benchmark::Counter::kIsRate);
  // Unbinds everything first, so the context no longer holds the objects released below.
  context->ClearState();
  Drop(cb); Drop(ib); Drop(vb); Drop(layout); Drop(ps); Drop(vs); Drop(small); Drop(probe); Drop(view); Drop(target);
}

// Builds a separable program with a single stage, the kind glUseProgramStages accepts. The caller
// deletes it.
GLuint Program(GLenum stage, const char* source) {
  return glCreateShaderProgramv(stage, 1, &source);
}

void BM_PlainGl(benchmark::State& state) {
  Device d;  // only for its GL context, which is current now
  if (!d.device) return state.SkipWithError("no device");
  GLuint texture, framebuffer, pipeline, vao, vbo, ibo, ring;
  glCreateTextures(GL_TEXTURE_2D, 1, &texture);
  glTextureStorage2D(texture, 1, GL_RGBA8, kSize, kSize);
  glCreateFramebuffers(1, &framebuffer);
  glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, texture, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, kSize, kSize);
  const GLuint vs = Program(GL_VERTEX_SHADER, kVertexGlsl), fs = Program(GL_FRAGMENT_SHADER, kPixelGlsl);
  glCreateProgramPipelines(1, &pipeline);
  glUseProgramStages(pipeline, GL_VERTEX_SHADER_BIT, vs);
  glUseProgramStages(pipeline, GL_FRAGMENT_SHADER_BIT, fs);
  glBindProgramPipeline(pipeline);
  glCreateBuffers(1, &vbo);
  // With flags 0 the storage can be neither mapped nor updated from the CPU, the counterpart of an
  // immutable buffer.
  glNamedBufferStorage(vbo, sizeof kTriangle, kTriangle, 0);
  glCreateBuffers(1, &ibo);
  glNamedBufferStorage(ibo, sizeof kIndices, kIndices, 0);
  glCreateVertexArrays(1, &vao);
  glEnableVertexArrayAttrib(vao, 0);
  glVertexArrayAttribFormat(vao, 0, 3, GL_FLOAT, GL_FALSE, 0);
  glVertexArrayAttribBinding(vao, 0, 0);
  glVertexArrayVertexBuffer(vao, 0, vbo, 0, 12);
  glVertexArrayElementBuffer(vao, ibo);
  glBindVertexArray(vao);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  GLint alignment = 256;
  glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
  // Rounds up to the alignment that uniform range offsets must keep: at 256, (192 + 255) / 256 *
  // 256 = 256; at 64, it stays 192.
  const GLsizeiptr step = (kConstantBytes + alignment - 1) / alignment * alignment;
  const GLsizeiptr ringBytes = step * kDraws;  // a whole iteration; the wait at its end makes reuse safe
  // Persistent lets the GPU read while the buffer stays mapped; coherent makes the CPU's writes
  // visible without explicit flushes.
  const GLbitfield flags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
  glCreateBuffers(1, &ring);
  glNamedBufferStorage(ring, ringBytes, nullptr, flags);
  auto* mapped = static_cast<std::uint8_t*>(glMapNamedBufferRange(ring, 0, ringBytes, flags));
  const float clear[4] = {0, 0, 0, 1};
  for (auto _ : state) {
    glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, clear);
    for (int i = 0; i < kDraws; ++i) {
      FillMatrices(reinterpret_cast<float*>(mapped + step * i), i);
      glBindBufferRange(GL_UNIFORM_BUFFER, 0, ring, step * i, kConstantBytes);
      // The null pointer is a byte offset of 0 into the element buffer attached to the vertex
      // array.
      glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    }
    glFinish();
  }
  state.counters["draws/s"] = benchmark::Counter(double(kDraws) * state.iterations(), benchmark::Counter::kIsRate);
  glUnmapNamedBuffer(ring);
  glBindVertexArray(0);
  glBindProgramPipeline(0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  GLuint buffers[3] = {vbo, ibo, ring};
  glDeleteBuffers(3, buffers);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgramPipelines(1, &pipeline);
  glDeleteProgram(vs);
  glDeleteProgram(fs);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &texture);
}

// Real time is used because waiting for the GPU takes little CPU time. MinTime and UseRealTime
// also add the name suffixes that main looks up.
BENCHMARK(BM_PlainGl)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_StandIn)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Remembers the mean real time of each benchmark to print their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Keeps the normal console output, then stores seconds per iteration. Aggregate rows are left
  // out, and the iteration test avoids dividing by zero.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        times[r.benchmark_name()] = r.real_accumulated_time / double(r.iterations);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The keys must equal the full reported names. If a filter leaves out either benchmark, its key
  // is missing and no ratio is printed.
  auto plain = reporter.times.find("BM_PlainGl/min_time:2.000/real_time");
  auto standIn = reporter.times.find("BM_StandIn/min_time:2.000/real_time");
  if (plain != reporter.times.end() && standIn != reporter.times.end() && plain->second > 0)
    std::printf("stand-in / plain GL per frame of %d draws: %.3f (target <= 1.3)\n", kDraws,
                standIn->second / plain->second);
  benchmark::Shutdown();
  return 0;
}
