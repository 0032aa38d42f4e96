// The glow composite (DemoGraphics::BlurComposite: a quarter-size downsample,
// 64 dependent blur passes, the picture and its glow blended onto the back
// buffer) at 1280 x 720, against a minimal plain-GL program that does the same
// passes with one fixed shader per pass kind and nothing else, in one run:
// every iteration times, one after the other on the same picture, our
// composite as the device chooses it, forced to GPU passes, forced to CPU
// passes, and the minimal program. Each ends by reading the whole picture
// back. Counters are medians over the iterations, in ms; *_ratio is ours
// (as chosen, and forced to GPU passes) over the minimal program.
// BM_CpuBlurRounds times the CPU passes alone, by number of workers.
//
//   blur_bench   (run from the repository root; it changes there itself)
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/sections/BenchShow.h"
#include "gfx/CpuBlur.h"
#include "gfx/CpuBlurPasses.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/RenderTexture.h"
#include "gfx/WorkerPool.h"
#include "platform/d3d11/D3D11Device.h"
#include "support/HeadlessDevice.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// One triangle covers the whole target without a vertex buffer: ids 0, 1 and 2 give p = (0,0),
// (2,0) and (0,2), so positions (-1,-1), (3,-1) and (-1,3), and uv runs from 0 to 1 over the
// visible part.
const char* kVertexGlsl = R"(#version 450
out gl_PerVertex { vec4 gl_Position; };
layout(location = 0) out vec2 uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Averages 16 samples spread over one target pixel, at offsets from -0.375 to 0.375 of its width.
// Brightness sets both gain and alpha: a luminance of 0.6 gives a knee of 0.5, so the colour is
// scaled by 1.25 and alpha is 0.5.
const char* kDownsampleGlsl = R"(#version 450
layout(binding = 0) uniform sampler2D source;
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 colour;
void main() {
  vec2 footprint = vec2(abs(dFdx(uv.x)), abs(dFdy(uv.y)));
  vec4 sum = vec4(0.0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) sum += texture(source, uv + ((vec2(x, y) + 0.5) / 4.0 - 0.5) * footprint);
  vec3 c = sum.rgb / 16.0;
  float knee = smoothstep(0.3, 0.9, dot(c, vec3(0.2126, 0.7152, 0.0722)));
  colour = vec4(c * (1.0 + 0.5 * knee), knee);
}
)";

// The axis is pasted in as a GLSL expression whose zero component cancels the step in the other
// direction. The nine taps weigh 0.2270270 + 2 x 0.3864864, almost exactly 1, so repeated passes
// hardly change the brightness.
std::string BlurGlsl(const char* axis) {
  return std::string(R"(#version 450
layout(binding = 0) uniform sampler2D source;
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 colour;
const float weights[5] = float[](0.2270270, 0.1945946, 0.1216216, 0.0540540, 0.0162162);
void main() {
  vec2 texel = vec2(abs(dFdx(uv.x)), abs(dFdy(uv.y))) * )") +
         axis + R"(;
  vec4 sum = texture(source, uv) * weights[0];
  for (int i = 1; i < 5; ++i) {
    sum += texture(source, uv + texel * float(i)) * weights[i];
    sum += texture(source, uv - texel * float(i)) * weights[i];
  }
  colour = sum;
}
)";
}

const char* kCopyGlsl = R"(#version 450
layout(binding = 0) uniform sampler2D source;
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 colour;
uniform float alphaScale;
void main() {
  vec4 c = texture(source, uv);
  colour = vec4(c.rgb, clamp(c.a * alphaScale, 0.0, 1.0));
}
)";

// The minimal program: its own device only for a GL context of its own.
struct MinimalPasses : HeadlessDevice {
  // Without a device this returns with ok still false and no GL objects made; the destructor makes
  // the same test before deleting.
  MinimalPasses(const std::vector<float>& scene, int quarterWidth, int quarterHeight)
      : qw(quarterWidth), qh(quarterHeight) {
    if (device == nullptr) return;
    Current();
    glCreateTextures(GL_TEXTURE_2D, 4, textures);
    glTextureStorage2D(textures[0], 1, GL_RGBA32F, kWidth, kHeight);
    glTextureSubImage2D(textures[0], 0, 0, 0, kWidth, kHeight, GL_RGBA, GL_FLOAT, scene.data());
    glTextureStorage2D(textures[1], 1, GL_RGBA32F, qw, qh);
    glTextureStorage2D(textures[2], 1, GL_RGBA32F, qw, qh);
    glTextureStorage2D(textures[3], 1, GL_RGBA8, kWidth, kHeight);
    glCreateFramebuffers(4, framebuffers);
    // Starts at 1 because texture 0, the scene, is only sampled and never drawn to.
    for (int i = 1; i < 4; ++i) glNamedFramebufferTexture(framebuffers[i], GL_COLOR_ATTACHMENT0, textures[i], 0);
    glCreateSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const std::string h = BlurGlsl("vec2(1.0, 0.0)"), v = BlurGlsl("vec2(0.0, 1.0)");
    vertex = Program(GL_VERTEX_SHADER, kVertexGlsl);
    const GLuint fragments[4] = {Program(GL_FRAGMENT_SHADER, kDownsampleGlsl), Program(GL_FRAGMENT_SHADER, h.c_str()),
                                 Program(GL_FRAGMENT_SHADER, v.c_str()), Program(GL_FRAGMENT_SHADER, kCopyGlsl)};
    glCreateProgramPipelines(4, pipelines);
    for (int i = 0; i < 4; ++i) {
      programs[i] = fragments[i];
      // Also catches a shader that failed to build: attaching an unlinked program raises a GL
      // error, which the glGetError check below turns into ok = false.
      glUseProgramStages(pipelines[i], GL_VERTEX_SHADER_BIT, vertex);
      glUseProgramStages(pipelines[i], GL_FRAGMENT_SHADER_BIT, fragments[i]);
    }
    // Stays empty, as the vertex shader needs no attributes, but a core profile still refuses to
    // draw without a vertex array bound.
    glCreateVertexArrays(1, &vertexArray);
    pixels.resize(static_cast<size_t>(kWidth) * kHeight * 4);
    ok = glGetError() == GL_NO_ERROR;
  }
  ~MinimalPasses() {
    if (device == nullptr) return;
    // The deletes act on whichever context is current, and the show has one of its own.
    Current();
    glDeleteProgramPipelines(4, pipelines);
    for (GLuint p : programs) glDeleteProgram(p);
    glDeleteProgram(vertex);
    glDeleteSamplers(1, &sampler);
    glDeleteFramebuffers(4, framebuffers);
    glDeleteTextures(4, textures);
    glDeleteVertexArrays(1, &vertexArray);
  }

  static GLuint Program(GLenum stage, const char* source) { return glCreateShaderProgramv(stage, 1, &source); }
  void Current() { d3d11::D3D11Device::From(device)->MakeCurrent(); }

  // Relies on Run having bound the vertex array and sampler. Target and source must differ, since
  // sampling a texture while drawing into it is undefined.
  void Pass(int target, int source, int pipeline, int w, int h) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers[target]);
    glViewport(0, 0, w, h);
    glBindTextureUnit(0, textures[source]);
    glBindProgramPipeline(pipelines[pipeline]);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }

  void Run() {
    Current();
    glBindVertexArray(vertexArray);
    glBindSampler(0, sampler);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    Pass(1, 0, 0, qw, qh);
    // Each round blurs twice along x and twice along y, going from texture 1 to 2 and back, so it
    // ends in texture 1, where the next round and the final blend read. 16 rounds of 4 make the 64
    // passes.
    for (int i = 0; i < 16; ++i) {
      Pass(2, 1, 1, qw, qh);
      Pass(1, 2, 1, qw, qh);
      Pass(2, 1, 2, qw, qh);
      Pass(1, 2, 2, qw, qh);
    }
    glProgramUniform1f(programs[3], glGetUniformLocation(programs[3], "alphaScale"), 1.0f);
    Pass(3, 0, 3, kWidth, kHeight);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The glow's alpha is its knee times 0.75, so even the brightest spots keep a quarter of the
    // picture drawn beneath.
    glProgramUniform1f(programs[3], glGetUniformLocation(programs[3], "alphaScale"), 0.75f);
    Pass(3, 1, 3, kWidth, kHeight);
    glDisable(GL_BLEND);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[3]);
    // Reading into client memory waits for the drawing to finish, so the time taken around Run
    // includes the GPU's work and not just its submission.
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }

  int qw, qh;
  // Pipelines and programs share one index: 0 downsample, 1 horizontal blur, 2 vertical blur, 3
  // copy. Textures and framebuffers share another: 0 scene, 1 and 2 the quarter-size pair, 3 the
  // output.
  GLuint textures[4] = {}, framebuffers[4] = {}, pipelines[4] = {}, programs[4] = {};
  GLuint vertex = 0, sampler = 0, vertexArray = 0;
  std::vector<std::uint8_t> pixels;
  bool ok = false;
};

// Sorts its own copy, leaving the caller's order alone. An even count takes the upper middle
// value: of 60 times, the 31st smallest.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

double TimeMs(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_BlurCompositeSideBySide(benchmark::State& state) {
  BenchShow show(kWidth, kHeight);
  if (!show.ok) return state.SkipWithError("start-up failed");
  // A picture of section 1 with its glow in sceneTexture.
  show.JumpTo(5000);
  // No Step follows these, so the timed composites do not advance the show.
  for (int i = 0; i < 3; ++i) show.Step();
  DemoGraphics& demo = show.demo;
  std::vector<float> scene;
  if (!ReadRenderTexels(demo.graphicsDevice->device, demo.graphicsDevice->context, *demo.sceneTexture, scene))
    return state.SkipWithError("could not read the scene picture");
  // Takes its quarter size from the show's own glow texture, so both programs blur the same number
  // of pixels.
  MinimalPasses minimal(scene, demo.glowTexture1->width, demo.glowTexture1->height);
  if (!minimal.ok) return state.SkipWithError("the minimal program could not be set up");

  // Sets the variable anew before each composite, so the mode of the previous one does not carry
  // over. Finish is inside the timed part, to match the read-back that ends the minimal program's
  // Run.
  auto ours = [&](const char* where) {
    return TimeMs([&] {
      setenv("TESSARY_BLUR_PASSES", where, 1);
      demo.BlurComposite();
      show.Finish();
    });
  };
  std::vector<double> chosen, gpu, cpu, plain;
  for (auto _ : state) {
    chosen.push_back(ours(""));
    gpu.push_back(ours("gpu"));
    cpu.push_back(ours("cpu"));
    plain.push_back(TimeMs([&] { minimal.Run(); }));
    // Only the first variant feeds the benchmark's own time, in seconds; the others show up just
    // in the counters.
    state.SetIterationTime(chosen.back() / 1000.0);
  }
  // The last iteration leaves "cpu" set, which would otherwise stay in the environment for the
  // rest of the process.
  unsetenv("TESSARY_BLUR_PASSES");
  const double m = Median(plain);
  state.counters["ours_ms"] = Median(chosen);
  state.counters["ours_gpu_ms"] = Median(gpu);
  state.counters["ours_cpu_ms"] = Median(cpu);
  state.counters["minimal_ms"] = m;
  state.counters["ours_ratio"] = m > 0.0 ? Median(chosen) / m : 0.0;
  state.counters["ours_gpu_ratio"] = m > 0.0 ? Median(gpu) / m : 0.0;
  state.SetLabel(std::string(demo.graphicsDevice->adapterDescription) + ", passes on " +
                 (BlurPassesOnCpu(BlurPassDevice::Auto, demo.graphicsDevice->adapterDescription) ? "CPU" : "GPU"));
}
BENCHMARK(BM_BlurCompositeSideBySide)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);

// The 64 CPU passes alone over the quarter of 1280 x 720, by worker count,
// with the pool and the filters made once as the show makes them.
void BM_CpuBlurRounds(benchmark::State& state) {
  const int width = kWidth / 4, height = kHeight / 4;
  std::vector<float> source(static_cast<size_t>(width) * height * 4);
  // A repeatable pattern from 0 to just under 1. As 977 is not a multiple of 4, the four channels
  // of a pixel differ and the pattern shifts between them.
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<float>(i % 977) / 977.0f;
  std::vector<float> texels(source.size());
  // Made outside the loop, so starting workers and preparing filters is not timed; declared before
  // blur, the pool also outlives it.
  WorkerPool pool(static_cast<int>(state.range(0)));
  BlurRounds blur(width, height, 16, pool);
  for (auto _ : state) {
    blur.Run(source.data(), static_cast<size_t>(width) * 4, texels.data());
    benchmark::DoNotOptimize(texels.data());
  }
}
// Wall time is what counts here, since the main thread's CPU time would leave out work done by the
// pool.
BENCHMARK(BM_CpuBlurRounds)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
