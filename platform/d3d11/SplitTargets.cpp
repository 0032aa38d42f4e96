/*
 * Makes and frees the layered storage that the workers' parts of a split draw go into, and folds
 * those layers into the bound targets. The layers must be filled before SplitMerge::Draw runs,
 * which builds its shaders at the first call. One triangle over the whole target then picks the
 * layer with the least depth at each pixel, and the depth test settles that against what the
 * target already holds. All of it needs a current GL context.
 */
#include "platform/d3d11/SplitTargets.h"

#include "platform/d3d11/D3D11Log.h"
#include "platform/d3d11/GlState.h"

namespace d3d11 {
namespace {

// Vertex ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3): one triangle that covers
// the viewport without any vertex buffer.
const char* const kVertexSource = R"(#version 450
out gl_PerVertex { vec4 gl_Position; };
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The depth a layer holds is a 24-bit integer d; the fragment's depth must
// come out of the driver's float-to-24-bit conversion (scale by 2^24 - 1,
// round) as d again. The float nearest d / (2^24 - 1) can miss by one step,
// so the search walks a few ulps until the scaled value is d exactly, which
// some float always reaches (the scaled steps are under one apart).
const char* const kFragmentSource = R"(#version 450
layout(binding = 0) uniform sampler2DArray colours;
layout(std430, binding = 0) readonly buffer DepthWords { uint words[]; };
uniform int layers;
uniform int width;
uniform int height;
layout(location = 0) out vec4 colour;

float DepthOf(uint d) {
  precise float target = float(d);
  float x = float(double(d) / 16777215.0lf);
  for (int i = 0; i < 8; ++i) {
    precise float scaled = x * 16777215.0;
    if (scaled == target) break;
    x = uintBitsToFloat(scaled < target ? floatBitsToUint(x) + 1u : floatBitsToUint(x) - 1u);
  }
  return x;
}

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  uint at = uint(p.y * width + p.x);
  uint plane = uint(width * height);
  uint best = 0xffffffu;  // the cleared depth: nothing drawn there
  int which = -1;
  for (int i = 0; i < layers; ++i) {
    uint d = words[uint(i) * plane + at] >> 8;
    if (d < best) {
      best = d;
      which = i;
    }
  }
  if (which < 0) discard;
  colour = texelFetch(colours, ivec3(p, which), 0);
  gl_FragDepth = DepthOf(best);
}
)";

GLuint BuildStage(GLenum stage, const char* source) {
  GLuint program = glCreateShaderProgramv(stage, 1, &source);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    Warn("SplitDraw", "the merge pass does not build: %s", log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace

bool EnsureSplitTargets(SplitTargets& t, GLenum colourFormat, GLsizei width, GLsizei height, int layers) {
  if (t.colour && t.colourFormat == colourFormat && t.width == width && t.height == height && t.layers == layers)
    return true;
  // Worked out before the release, which steps the counter itself, so a successful rebuild moves
  // it by one, say from 4 to 5. The split draw compares it before and after to learn that the
  // targets are new.
  const std::uint64_t generation = t.generation + 1;
  ReleaseSplitTargets(t);
  t.generation = generation;
  // Takes off an error left by earlier calls, so that the check below does not blame it on these
  // allocations.
  glGetError();
  glCreateTextures(GL_TEXTURE_2D_ARRAY, 1, &t.colour);
  glTextureStorage3D(t.colour, 1, colourFormat, width, height, layers);
  glCreateTextures(GL_TEXTURE_2D_ARRAY, 1, &t.depth);
  glTextureStorage3D(t.depth, 1, GL_DEPTH24_STENCIL8, width, height, layers);
  glCreateBuffers(1, &t.depthWords);
  // One 32-bit word per pixel, layer after layer, as the fragment shader indexes them. The cast
  // comes first so that the product is computed as GLsizeiptr; a 1920 x 1080 layer takes 8294400
  // bytes.
  glNamedBufferStorage(t.depthWords, GLsizeiptr(width) * height * 4 * layers, nullptr, 0);
  t.colourFormat = colourFormat;
  t.width = width;
  t.height = height;
  t.layers = layers;
  if (glGetError() != GL_NO_ERROR) {
    Warn("SplitDraw", "no partial targets of %d x %d x %d", int(width), int(height), layers);
    ReleaseSplitTargets(t);
    return false;
  }
  return true;
}

// GL ignores deletes of name 0, so empty or half-made targets may be released. The generation
// outlives the reset because GL may hand out the same names again.
void ReleaseSplitTargets(SplitTargets& t) {
  glDeleteTextures(1, &t.colour);
  glDeleteTextures(1, &t.depth);
  glDeleteBuffers(1, &t.depthWords);
  const std::uint64_t generation = t.generation;
  t = SplitTargets{};
  t.generation = generation + 1;
}

SplitMerge::~SplitMerge() {
  glDeleteProgramPipelines(1, &pipeline_);
  glDeleteProgram(vertex_);
  glDeleteProgram(fragment_);
}

bool SplitMerge::Build() {
  vertex_ = BuildStage(GL_VERTEX_SHADER, kVertexSource);
  fragment_ = BuildStage(GL_FRAGMENT_SHADER, kFragmentSource);
  if (!vertex_ || !fragment_) return false;
  glCreateProgramPipelines(1, &pipeline_);
  glUseProgramStages(pipeline_, GL_VERTEX_SHADER_BIT, vertex_);
  glUseProgramStages(pipeline_, GL_FRAGMENT_SHADER_BIT, fragment_);
  layersAt_ = glGetUniformLocation(fragment_, "layers");
  widthAt_ = glGetUniformLocation(fragment_, "width");
  heightAt_ = glGetUniformLocation(fragment_, "height");
  return layersAt_ >= 0 && widthAt_ >= 0 && heightAt_ >= 0;
}

bool SplitMerge::Draw(const SplitTargets& t, int layers, GlState& gl, GLuint emptyVertexArray) {
  // Tested before pipeline_, which Build may have set and still failed. On either false return no
  // binding has changed yet, and the caller draws the remaining instances itself.
  if (failed_) return false;
  if (!pipeline_ && !Build()) {
    failed_ = true;
    return false;
  }
  glProgramUniform1i(fragment_, layersAt_, layers);
  glProgramUniform1i(fragment_, widthAt_, t.width);
  glProgramUniform1i(fragment_, heightAt_, t.height);
  gl.BindPipeline(pipeline_);
  gl.BindVertexArray(emptyVertexArray);
  gl.BindTexture(0, t.colour);
  gl.BindSampler(0, 0);
  glBindBufferRange(GL_SHADER_STORAGE_BUFFER, 0, t.depthWords, 0, t.PlaneBytes() * layers);
  gl.EnableBlend(0, false);
  gl.ColorMask(0, 0xf);
  gl.Enable(GL_DEPTH_TEST, true);
  // Strict, so at equal depth the pixel already in the target, from the device's own part, stays.
  gl.DepthFunc(GL_LESS);
  gl.DepthMask(true);
  gl.Enable(GL_STENCIL_TEST, false);
  gl.Enable(GL_CULL_FACE, false);
  gl.PolygonMode(GL_FILL);
  gl.Enable(GL_SCISSOR_TEST, false);
  gl.Enable(GL_DEPTH_CLAMP, false);
  gl.Enable(GL_POLYGON_OFFSET_FILL, false);
  // Full size from the origin, so that gl_FragCoord names the same pixel in the target as in the
  // layers.
  const float rect[4] = {0.0f, 0.0f, float(t.width), float(t.height)};
  gl.Viewport(0, rect, 0.0f, 1.0f);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, 0);
  return true;
}

}  // namespace d3d11
