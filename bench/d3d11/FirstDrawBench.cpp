// The hitch a new shader combination costs at its first draw, with and
// without the device's warm-up (shaders created before their input layout, as
// the program's wrappers do, against the layout created first). Mesa's disk
// cache of compiled shaders is turned off so that every run compiles, as the
// first run on a machine does. Each iteration uses a fresh pixel shader (a
// different constant), so nothing is reused between iterations.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/d3d11/D3D11.h"
#include "platform/d3d11/ShaderCode.h"
#include "support/HeadlessDevice.h"

namespace {

std::vector<std::uint8_t> Blob(shadercode::Stage stage, const std::string& glsl) {
  shadercode::ShaderCode code;
  code.stage = stage;
  code.entryPoint = "main";
  code.glsl = glsl;
  if (stage == shadercode::Stage::Vertex) {
    shadercode::Varying position;
    position.semanticName = "POSITION";
    position.location = 0;
    position.components = 3;
    code.inputs = {position};
  } else {
    shadercode::SamplerPair pair;
    pair.unit = shadercode::TextureUnit(stage, 0);
    code.samplers = {pair};
  }
  return shadercode::SerializeShaderCode(code);
}

// A pixel shader with some work in it, distinct per `seed`.
std::string PixelGlsl(int seed) {
  return "#version 450\nlayout(binding = 32) uniform sampler2D picture;\nlayout(location = 0) out vec4 outColor;\n"
         "void main() { vec4 c = vec4(0); for (int i = 0; i < 8; ++i) c += texture(picture, gl_FragCoord.xy * "
         "(0.01 * float(i + 1))) * sin(float(i) + " +
         std::to_string(seed) + ".0); outColor = c; }\n";
}

void FirstDraw(benchmark::State& state, bool warmUp) {
  HeadlessDevice headless;
  if (!headless.ok()) return state.SkipWithError("no device");
  ID3D11Device* device = headless.device;
  ID3D11DeviceContext* context = headless.context;
  // The program's states exist before its shaders.
  D3D11_BLEND_DESC bd{};
  bd.RenderTarget[0] = {TRUE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_OP_ADD, D3D11_BLEND_ONE,
                        D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, 15};
  ID3D11BlendState* alpha = nullptr;
  device->CreateBlendState(&bd, &alpha);
  D3D11_TEXTURE2D_DESC td{64, 64, 1, 1, DXGI_FORMAT_R32G32B32A32_FLOAT, {1, 0}, D3D11_USAGE_DEFAULT,
                          D3D11_BIND_RENDER_TARGET, 0, 0};
  ID3D11Texture2D* target = nullptr;
  ID3D11Texture2D* depth = nullptr;
  ID3D11RenderTargetView* view = nullptr;
  ID3D11DepthStencilView* depthView = nullptr;
  device->CreateTexture2D(&td, nullptr, &target);
  device->CreateRenderTargetView(target, nullptr, &view);
  td.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
  td.BindFlags = D3D11_BIND_DEPTH_STENCIL;
  device->CreateTexture2D(&td, nullptr, &depth);
  device->CreateDepthStencilView(depth, nullptr, &depthView);
  context->OMSetRenderTargets(1, &view, depthView);
  const D3D11_VIEWPORT viewport{0, 0, 64, 64, 0, 1};
  context->RSSetViewports(1, &viewport);
  context->OMSetBlendState(alpha, nullptr, 0xffffffffu);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  const auto vsBlob = Blob(shadercode::Stage::Vertex, "#version 450\nlayout(location = 0) in vec3 p;\n"
                                                      "void main() { gl_Position = vec4(p, 1.0); }\n");
  const D3D11_INPUT_ELEMENT_DESC element{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0};
  int seed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto psBlob = Blob(shadercode::Stage::Pixel, PixelGlsl(++seed));
    ID3D11VertexShader* vs = nullptr;
    ID3D11PixelShader* ps = nullptr;
    ID3D11InputLayout* layout = nullptr;
    if (warmUp) {
      device->CreateVertexShader(vsBlob.data(), vsBlob.size(), nullptr, &vs);
      device->CreatePixelShader(psBlob.data(), psBlob.size(), nullptr, &ps);
      device->CreateInputLayout(&element, 1, vsBlob.data(), vsBlob.size(), &layout);  // warms here
    } else {
      device->CreatePixelShader(psBlob.data(), psBlob.size(), nullptr, &ps);
      device->CreateVertexShader(vsBlob.data(), vsBlob.size(), nullptr, &vs);
      device->CreateInputLayout(&element, 1, vsBlob.data(), vsBlob.size(), &layout);  // nothing to warm
    }
    context->IASetInputLayout(layout);
    context->VSSetShader(vs, nullptr, 0);
    context->PSSetShader(ps, nullptr, 0);
    glFinish();
    state.ResumeTiming();
    context->Draw(3, 0);  // the show's first use of the combination
    glFinish();
    state.PauseTiming();
    layout->Release();
    ps->Release();
    vs->Release();
    state.ResumeTiming();
  }
  context->ClearState();
  depthView->Release();
  depth->Release();
  view->Release();
  target->Release();
  alpha->Release();
}

void BM_FirstDrawWithoutWarmUp(benchmark::State& state) { FirstDraw(state, false); }
void BM_FirstDrawAfterWarmUp(benchmark::State& state) { FirstDraw(state, true); }

BENCHMARK(BM_FirstDrawWithoutWarmUp)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_FirstDrawAfterWarmUp)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);  // before the first GL context
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
