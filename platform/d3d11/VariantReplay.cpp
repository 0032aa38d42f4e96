#include "platform/d3d11/VariantReplay.h"

#include <cstring>

#include "platform/d3d11/D3D11Formats.h"
#include "platform/d3d11/D3D11State.h"
#include "platform/d3d11/ProgramCache.h"

namespace d3d11 {
namespace {

constexpr GLsizei kSize = 4;
// One zero-filled buffer of this size backs the vertex slots as well as the uniform bindings.
constexpr GLsizeiptr kZeroBytes = 65536;

const GLbitfield kStageBits[3] = {GL_VERTEX_SHADER_BIT, GL_GEOMETRY_SHADER_BIT, GL_FRAGMENT_SHADER_BIT};

// Reinterprets the bits instead of converting the number: 0x3f800000 gives 1.0.
float FloatOf(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// 0 stands for a format the table does not know; Draw refuses a variant with such a target or
// texture.
GLenum InternalFormat(std::uint32_t dxgi) {
  const FormatInfo* f = FindFormat(DXGI_FORMAT(dxgi));
  return f ? f->internalFormat : 0;
}

}  // namespace

VariantReplayer::VariantReplayer(ProgramCache* programs) : programs_(programs) {
  // The device's conventions for the whole life of a context (see
  // D3D11Device::Setup): they are part of what the compiled code is for.
  glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
  glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  glEnable(GL_PRIMITIVE_RESTART_FIXED_INDEX);
  glClampColor(GL_CLAMP_READ_COLOR, GL_FALSE);
  std::vector<std::uint8_t> zeros(kZeroBytes, 0);
  glCreateBuffers(1, &zeros_);
  // With no storage flags the contents can be neither mapped nor updated from the CPU, so the
  // zeros stay zeros for everything bound to them.
  glNamedBufferStorage(zeros_, kZeroBytes, zeros.data(), 0);
}

VariantReplayer::~VariantReplayer() {
  for (auto& [key, name] : pipelines_) glDeleteProgramPipelines(1, &name);
  // Only programs built here are deleted; those the catalog supplies in ReplayStage::program are
  // not in this map.
  for (auto& [key, name] : ownPrograms_) glDeleteProgram(name);
  for (auto& [key, name] : vertexArrays_) glDeleteVertexArrays(1, &name);
  for (auto& [key, name] : textures_) glDeleteTextures(1, &name);
  for (auto& [key, name] : samplers_) glDeleteSamplers(1, &name);
  for (auto& [key, name] : framebuffers_) glDeleteFramebuffers(1, &name);
  // Deleting a framebuffer does not delete its attachments, hence the separate list.
  if (!attachments_.empty()) glDeleteTextures(GLsizei(attachments_.size()), attachments_.data());
  glDeleteBuffers(1, &zeros_);
}

// Prefers the catalog's program, then one built earlier for this hash, and builds from source
// last.
GLuint VariantReplayer::Program(std::uint64_t hash, const ReplayStage& stage) {
  if (stage.program) return stage.program;
  auto it = ownPrograms_.find(hash);
  if (it != ownPrograms_.end()) return it->second;
  std::string log;
  GLuint program = 0;
  if (programs_) {
    program = programs_->Build(stage.glStage, stage.glsl, &log);
  } else {
    // glCreateShaderProgramv makes a separable program, which glUseProgramStages requires.
    const char* source = stage.glsl.c_str();
    program = glCreateShaderProgramv(stage.glStage, 1, &source);
  }
  // Stored whatever the build returned, 0 included, so a hash is built at most once.
  ownPrograms_[hash] = program;
  return program;
}

GLuint VariantReplayer::VertexArray(std::uint64_t hash, const ReplayLayout& layout) {
  // The lookup inserts 0 for a new hash, and writing through the reference fills the cache. The
  // other caches here work the same way. Hash 0 is used for draws without a layout.
  GLuint& vao = vertexArrays_[hash];
  if (vao) return vao;
  glCreateVertexArrays(1, &vao);
  ApplyVertexFormat(vao, layout);
  for (const VertexFormat::Attribute& a : layout.attributes)
    glVertexArrayVertexBuffer(vao, a.slot, zeros_, 0, GLsizei(a.slot < layout.strides.size() ? layout.strides[a.slot] : 0));
  return vao;
}

GLuint VariantReplayer::Texture(const VariantTexture& t) {
  const GLenum format = t.format ? InternalFormat(t.format) : GL_RGBA8;
  const std::vector<std::uint32_t> key = {format, t.cube, t.potWidth, t.potHeight, t.mipped};
  GLuint& name = textures_[key];
  if (name) return name;
  // 4 (a power of two) or 3 texels a side, two levels when mipped.
  const GLsizei w = t.potWidth ? 4 : 3, h = t.cube ? w : (t.potHeight ? 4 : 3);
  // A cube's faces must be square, so its height follows the width: potHeight alone gives 3 x 4
  // for a flat texture but 3 x 3 for a cube.
  glCreateTextures(t.cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, 1, &name);
  // Two levels are legal even at 3 texels, since the second is 1 x 1.
  glTextureStorage2D(name, t.mipped ? 2 : 1, format, w, h);
  return name;
}

GLuint VariantReplayer::Sampler(const VariantTexture& t) {
  // The key is the 13 raw words, so float fields are compared by their bits.
  const std::vector<std::uint32_t> key(t.sampler, t.sampler + 13);
  GLuint& name = samplers_[key];
  if (name) return name;
  D3D11_SAMPLER_DESC d{};
  d.Filter = D3D11_FILTER(t.sampler[0]);
  d.AddressU = D3D11_TEXTURE_ADDRESS_MODE(t.sampler[1]);
  d.AddressV = D3D11_TEXTURE_ADDRESS_MODE(t.sampler[2]);
  d.AddressW = D3D11_TEXTURE_ADDRESS_MODE(t.sampler[3]);
  d.MipLODBias = FloatOf(t.sampler[4]);
  d.MaxAnisotropy = t.sampler[5];
  d.ComparisonFunc = D3D11_COMPARISON_FUNC(t.sampler[6]);
  for (int i = 0; i < 4; ++i) d.BorderColor[i] = FloatOf(t.sampler[7 + i]);
  d.MinLOD = FloatOf(t.sampler[11]);
  d.MaxLOD = FloatOf(t.sampler[12]);
  glCreateSamplers(1, &name);
  D3D11SamplerState::Translate(d, name);
  return name;
}

GLuint VariantReplayer::Framebuffer(const DrawVariant& v) {
  // Nine words: the eight target formats by slot, then the depth format.
  std::vector<std::uint32_t> key(v.targets, v.targets + 8);
  key.push_back(v.depthFormat);
  GLuint& fbo = framebuffers_[key];
  if (fbo) return fbo;
  glCreateFramebuffers(1, &fbo);
  GLenum drawBuffers[8];
  for (int i = 0; i < 8; ++i) {
    // Unused slots stay GL_NONE instead of closing up: formats in slots 0 and 2 give attachment 0,
    // none, attachment 2, so each shader output keeps its own slot.
    drawBuffers[i] = GL_NONE;
    const GLenum format = v.targets[i] ? InternalFormat(v.targets[i]) : 0;
    if (!format) continue;
    GLuint texture = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &texture);
    glTextureStorage2D(texture, 1, format, kSize, kSize);
    glNamedFramebufferTexture(fbo, GL_COLOR_ATTACHMENT0 + GLenum(i), texture, 0);
    drawBuffers[i] = GL_COLOR_ATTACHMENT0 + GLenum(i);
    attachments_.push_back(texture);
  }
  glNamedFramebufferDrawBuffers(fbo, 8, drawBuffers);
  if (const GLenum format = v.depthFormat ? InternalFormat(v.depthFormat) : 0) {
    GLuint texture = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &texture);
    glTextureStorage2D(texture, 1, format, kSize, kSize);
    // A packed format has to go to the combined attachment point, or the framebuffer would have no
    // stencil.
    const bool stencil = format == GL_DEPTH24_STENCIL8 || format == GL_DEPTH32F_STENCIL8;
    glNamedFramebufferTexture(fbo, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, texture, 0);
    attachments_.push_back(texture);
  }
  return fbo;
}

// The variant's words already hold GL values and go through untranslated. Functions of a disabled
// test or blend are left as they were, as they have no effect then.
void VariantReplayer::ApplyState(const DrawVariant& v) {
  GlState& gl = gl_;
  const std::uint32_t* b = v.blend;
  for (int i = 0; i < kMaxTargets; ++i) {
    gl.EnableBlend(i, b[0] != 0);
    if (b[0]) {
      gl.BlendFunc(i, b[1], b[2], b[3], b[4]);
      gl.BlendEquation(i, b[5], b[6]);
    }
    gl.ColorMask(i, std::uint8_t(b[7]));
  }
  const std::uint32_t* d = v.depth;
  gl.Enable(GL_DEPTH_TEST, d[0] != 0);
  // GL writes no depth while the test is off, so the mask matters only here.
  if (d[0]) {
    gl.DepthFunc(d[2]);
    gl.DepthMask(d[1] != 0);
  }
  gl.Enable(GL_STENCIL_TEST, d[3] != 0);
  if (d[3]) {
    for (int face = 0; face < 2; ++face) {
      // Four words a face: front at 6 to 9, back at 10 to 13.
      const std::uint32_t* f = d + 6 + 4 * face;
      gl.StencilFunc(face, f[0], 0, d[4]);
      gl.StencilOp(face, f[1], f[2], f[3]);
      gl.StencilMask(face, d[5]);
    }
  }
  const std::uint32_t* r = v.raster;
  gl.Enable(GL_CULL_FACE, r[0] != 0);
  if (r[0]) gl.CullFace(r[1]);
  gl.FrontFace(r[2]);
  gl.PolygonMode(r[3]);
  gl.Enable(GL_DEPTH_CLAMP, r[4] != 0);
  gl.Enable(GL_SCISSOR_TEST, false);  // a scissor rectangle does not change the code
  gl.Enable(GL_POLYGON_OFFSET_FILL, r[6] != 0);
  gl.Enable(GL_POLYGON_OFFSET_LINE, r[6] != 0);
  gl.Enable(GL_POLYGON_OFFSET_POINT, r[6] != 0);
  gl.Enable(GL_LINE_SMOOTH, r[7] != 0);
}

// Returns false when the variant cannot be replayed. Catalog and format checks come before any GL
// object is made; too few recorded textures are noticed only while binding, when some state has
// already changed.
bool VariantReplayer::Draw(const DrawVariant& v, const ReplayCatalog& catalog) {
  const ReplayStage* stages[3] = {};
  for (int s = 0; s < 3; ++s) {
    if (!v.stages[s]) continue;
    auto it = catalog.stages.find(v.stages[s]);
    if (it == catalog.stages.end()) return false;
    stages[s] = &it->second;
  }
  // The vertex stage is required; geometry and pixel stages may be absent.
  if (!stages[0]) return false;
  const ReplayLayout* layout = nullptr;
  if (v.layout) {
    auto it = catalog.layouts.find(v.layout);
    if (it == catalog.layouts.end()) return false;
    layout = &it->second;
  }
  for (std::uint32_t f : v.targets)
    if (f && !InternalFormat(f)) return false;
  for (const VariantTexture& t : v.textures)
    if (t.format && !InternalFormat(t.format)) return false;

  std::vector<std::uint64_t> pipelineKey(v.stages, v.stages + 3);
  GLuint& pipeline = pipelines_[pipelineKey];
  if (!pipeline) {
    glCreateProgramPipelines(1, &pipeline);
    for (int s = 0; s < 3; ++s)
      if (stages[s]) glUseProgramStages(pipeline, kStageBits[s], Program(v.stages[s], *stages[s]));
  }
  gl_.BindPipeline(pipeline);
  gl_.BindVertexArray(layout ? VertexArray(v.layout, *layout) : VertexArray(0, ReplayLayout{}));
  gl_.BindDrawFramebuffer(Framebuffer(v));
  // Gives every uniform block a buffer to read from, whichever bindings the shaders use.
  for (int binding = 0; binding < kMaxUniformBindings; ++binding) gl_.BindUniformBuffer(binding, zeros_, 0, kZeroBytes);
  // Runs on across the stages, as the recorded textures form one list: with one pair in the vertex
  // stage and two in the pixel stage, they take entry 0 and entries 1 and 2.
  std::size_t next = 0;
  for (int s = 0; s < 3; ++s) {
    if (!stages[s]) continue;
    for (const shadercode::SamplerPair& pair : stages[s]->samplers) {
      if (next >= v.textures.size()) return false;
      const VariantTexture& t = v.textures[next++];
      gl_.BindTexture(int(pair.unit), Texture(t));
      gl_.BindSampler(int(pair.unit), Sampler(t));
    }
  }
  ApplyState(v);
  const float rect[4] = {0, 0, float(kSize), float(kSize)};
  gl_.Viewport(0, rect, 0.0f, 1.0f);
  // Just enough vertices for one point, one line or one triangle.
  const GLsizei count = v.topology == GL_POINTS ? 1 : (v.topology == GL_LINES || v.topology == GL_LINE_STRIP) ? 2 : 3;
  glDrawArrays(v.topology, 0, count);
  return true;
}

}  // namespace d3d11
