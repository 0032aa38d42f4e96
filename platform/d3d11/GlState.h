// The shadow of the GL state that the immediate context sets: every setter
// compares with what GL already has and issues the call only on a change.
// After a GL object is deleted, Forget* drops it from the shadow so that a
// recycled name is bound again.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/d3d11/D3D11Types.h"

namespace d3d11 {

// Shader stages the stand-in runs: vertex, geometry, pixel.
constexpr int kShaderStages = 3;
// Sizes the per-target arrays below; the setters index them without a bounds check, so a target
// must be below this.
constexpr int kMaxTargets = D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT;
constexpr int kMaxViewports = D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE;
// GL binding points: each (stage, slot) has one of its own.
constexpr int kMaxUniformBindings = kShaderStages * D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT;
constexpr int kMaxTextureUnits = kShaderStages * D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT;

// Holds for one GL context, and only while the state it covers is changed through it: after a
// direct GL call the shadow is stale and a setter may drop a needed change until Reset. Setters
// record the new value and then call GL, without looking for GL errors.
class GlState {
 public:
  // Makes no GL call; it only marks the state as unknown.
  GlState() { Reset(); }

  // Forgets everything: the next setter of each kind always reaches GL.
  void Reset();

  void Enable(GLenum cap, bool on) {
    std::int8_t* cached = EnableSlot(cap);
    if (cached != nullptr) {
      // Unknown is -1 here, which equals neither 0 nor 1, so the first call after Reset goes
      // through either way.
      if (*cached == static_cast<std::int8_t>(on)) return;
      *cached = static_cast<std::int8_t>(on);
    }
    on ? glEnable(cap) : glDisable(cap);
  }
  // Blending is kept per target, apart from Enable. Enable(GL_BLEND) would switch all draw buffers
  // at once without updating blend_, so blending has to go through here.
  void EnableBlend(int target, bool on) {
    if (blend_[target] == static_cast<std::int8_t>(on)) return;
    blend_[target] = static_cast<std::int8_t>(on);
    on ? glEnablei(GL_BLEND, target) : glDisablei(GL_BLEND, target);
  }

  void BindPipeline(GLuint pipeline) {
    if (Changed(pipeline_, pipeline)) glBindProgramPipeline(pipeline);
  }
  void BindVertexArray(GLuint vao) {
    if (Changed(vertexArray_, vao)) glBindVertexArray(vao);
  }
  void BindDrawFramebuffer(GLuint fbo) {
    if (Changed(drawFramebuffer_, fbo)) glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
  }
  // Gives ~0 after Reset, or once the bound framebuffer was forgotten, until the next bind; that
  // is not a name to hand back to GL.
  GLuint DrawFramebuffer() const { return drawFramebuffer_; }

  void CullFace(GLenum mode) {
    if (Changed(cullFace_, mode)) glCullFace(mode);
  }
  void FrontFace(GLenum mode) {
    if (Changed(frontFace_, mode)) glFrontFace(mode);
  }
  void PolygonMode(GLenum mode) {
    if (Changed(polygonMode_, mode)) glPolygonMode(GL_FRONT_AND_BACK, mode);
  }
  void PolygonOffset(float factor, float units, float clamp) {
    float v[3] = {factor, units, clamp};
    // Compares bits, not values: 0.0f against -0.0f counts as a change and costs one redundant
    // call.
    if (std::memcmp(v, polygonOffset_, sizeof v) == 0) return;
    std::memcpy(polygonOffset_, v, sizeof v);
    // Without the extension the clamp is dropped and plain offset is used. The shadow still holds
    // the requested clamp, so repeating the same request makes no further call.
    if (clamp != 0.0f && epoxy_has_gl_extension("GL_ARB_polygon_offset_clamp"))
      glPolygonOffsetClamp(factor, units, clamp);
    else
      glPolygonOffset(factor, units);
  }

  // Rectangle and depth range share one shadow entry, so a change of nearZ alone sends both again.
  void Viewport(int index, const float rect[4], float nearZ, float farZ) {
    float v[6] = {rect[0], rect[1], rect[2], rect[3], nearZ, farZ};
    if (std::memcmp(v, viewports_[index], sizeof v) == 0) return;
    std::memcpy(viewports_[index], v, sizeof v);
    glViewportIndexedf(index, v[0], v[1], v[2], v[3]);
    glDepthRangeIndexed(index, nearZ, farZ);
  }
  // The values reach GL as given, where y is the lower edge; converting from a top-left origin is
  // up to the caller.
  void Scissor(int index, GLint x, GLint y, GLsizei w, GLsizei h) {
    GLint v[4] = {x, y, w, h};
    if (std::memcmp(v, scissors_[index], sizeof v) == 0) return;
    std::memcpy(scissors_[index], v, sizeof v);
    glScissorIndexed(index, x, y, w, h);
  }

  void DepthFunc(GLenum func) {
    if (Changed(depthFunc_, func)) glDepthFunc(func);
  }
  // glClear obeys this mask too, so a depth clear needs it on, and set through here to keep the
  // shadow true.
  void DepthMask(bool on) {
    if (Changed(depthMask_, static_cast<std::int8_t>(on))) glDepthMask(on ? GL_TRUE : GL_FALSE);
  }
  // face 0 front, 1 back
  void StencilFunc(int face, GLenum func, GLint ref, GLuint mask) {
    // With the reference cast to GLuint the three values form one array without padding, which
    // memcmp can compare whole. The cast keeps the bits, and GL gets the original signed value.
    GLuint v[3] = {func, static_cast<GLuint>(ref), mask};
    if (std::memcmp(v, stencilFunc_[face], sizeof v) == 0) return;
    std::memcpy(stencilFunc_[face], v, sizeof v);
    glStencilFuncSeparate(face == 0 ? GL_FRONT : GL_BACK, func, ref, mask);
  }
  void StencilOp(int face, GLenum fail, GLenum depthFail, GLenum pass) {
    GLenum v[3] = {fail, depthFail, pass};
    if (std::memcmp(v, stencilOp_[face], sizeof v) == 0) return;
    std::memcpy(stencilOp_[face], v, sizeof v);
    glStencilOpSeparate(face == 0 ? GL_FRONT : GL_BACK, fail, depthFail, pass);
  }
  void StencilMask(int face, GLuint mask) {
    if (Changed(stencilMask_[face], mask)) glStencilMaskSeparate(face == 0 ? GL_FRONT : GL_BACK, mask);
  }

  void BlendFunc(int target, GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha) {
    GLenum v[4] = {srcRgb, dstRgb, srcAlpha, dstAlpha};
    if (std::memcmp(v, blendFunc_[target], sizeof v) == 0) return;
    std::memcpy(blendFunc_[target], v, sizeof v);
    glBlendFuncSeparatei(target, srcRgb, dstRgb, srcAlpha, dstAlpha);
  }
  void BlendEquation(int target, GLenum rgb, GLenum alpha) {
    GLenum v[2] = {rgb, alpha};
    if (std::memcmp(v, blendEquation_[target], sizeof v) == 0) return;
    std::memcpy(blendEquation_[target], v, sizeof v);
    glBlendEquationSeparatei(target, rgb, alpha);
  }
  // Bits 0 to 3 are red, green, blue and alpha: 5 writes red and blue only. Pass 0 to 15, since
  // 0xff is the unknown mark and would be skipped after Reset.
  void ColorMask(int target, std::uint8_t mask) {
    if (!Changed(colorMask_[target], mask)) return;
    glColorMaski(target, mask & 1, (mask >> 1) & 1, (mask >> 2) & 1, (mask >> 3) & 1);
  }
  void BlendColor(const float color[4]) {
    if (std::memcmp(color, blendColor_, sizeof blendColor_) == 0) return;
    std::memcpy(blendColor_, color, sizeof blendColor_);
    glBlendColor(color[0], color[1], color[2], color[3]);
  }

  void BindUniformBuffer(int binding, GLuint buffer, GLintptr offset, GLsizeiptr size) {
    UniformBinding v{buffer, offset, size};
    UniformBinding& cached = uniform_[binding];
    // Compared field by field because the struct can have padding after the 32-bit buffer name,
    // and memcmp would compare those bytes as well.
    if (cached.buffer == v.buffer && cached.offset == v.offset && cached.size == v.size) return;
    cached = v;
    // Buffer 0 unbinds the point, so offset and size play no part. For a real buffer the offset
    // must be a multiple of GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT.
    if (buffer == 0)
      glBindBufferBase(GL_UNIFORM_BUFFER, binding, 0);
    else
      glBindBufferRange(GL_UNIFORM_BUFFER, binding, buffer, offset, size);
  }
  // glBindTextureUnit takes the target from the texture itself, so one name per unit serves 2D and
  // cube textures alike.
  void BindTexture(int unit, GLuint texture) {
    if (Changed(textures_[unit], texture)) glBindTextureUnit(unit, texture);
  }
  // Sampler 0 returns the unit to the texture's own sampling parameters.
  void BindSampler(int unit, GLuint sampler) {
    if (Changed(samplers_[unit], sampler)) glBindSampler(unit, sampler);
  }

  // Say texture 7 is bound and deleted, and GL hands out 7 again: with 7 still in the shadow,
  // BindTexture would return early and leave the unit without the new texture.
  void ForgetTexture(GLuint name) { ForgetIn(textures_, kMaxTextureUnits, name); }
  void ForgetSampler(GLuint name) { ForgetIn(samplers_, kMaxTextureUnits, name); }
  void ForgetBuffer(GLuint name) {
    // Spoiling the name is enough, as a match needs buffer, offset and size to be equal.
    for (UniformBinding& b : uniform_)
      if (b.buffer == name) b.buffer = ~0u;
  }
  void ForgetFramebuffer(GLuint name) {
    if (drawFramebuffer_ == name) drawFramebuffer_ = ~0u;
  }
  void ForgetVertexArray(GLuint name) {
    if (vertexArray_ == name) vertexArray_ = ~0u;
  }
  void ForgetPipeline(GLuint name) {
    if (pipeline_ == name) pipeline_ = ~0u;
  }

 private:
  struct UniformBinding {
    GLuint buffer;
    GLintptr offset;
    GLsizeiptr size;
  };

  // T is deduced from both arguments, so their types must match exactly; DepthMask casts its bool
  // for that reason. The value is stored at once, so a caller that gets true must make the GL
  // call.
  template <class T>
  static bool Changed(T& cached, T value) {
    if (cached == value) return false;
    cached = value;
    return true;
  }
  static void ForgetIn(GLuint* names, int count, GLuint name) {
    // Runs to the end because one object may be bound to several units.
    for (int i = 0; i < count; ++i)
      if (names[i] == name) names[i] = ~0u;
  }
  // A new capability needs a case here and a larger enables_.
  std::int8_t* EnableSlot(GLenum cap) {
    switch (cap) {
      case GL_CULL_FACE: return &enables_[0];
      case GL_DEPTH_TEST: return &enables_[1];
      case GL_STENCIL_TEST: return &enables_[2];
      case GL_SCISSOR_TEST: return &enables_[3];
      case GL_DEPTH_CLAMP: return &enables_[4];
      case GL_POLYGON_OFFSET_FILL: return &enables_[5];
      case GL_POLYGON_OFFSET_LINE: return &enables_[6];
      case GL_POLYGON_OFFSET_POINT: return &enables_[7];
      case GL_LINE_SMOOTH: return &enables_[8];
      default: return nullptr;  // not shadowed: always reaches GL
    }
  }

  std::int8_t enables_[9];
  std::int8_t blend_[kMaxTargets];
  GLuint pipeline_, vertexArray_, drawFramebuffer_;
  GLenum cullFace_, frontFace_, polygonMode_;
  float polygonOffset_[3];
  float viewports_[kMaxViewports][6];
  GLint scissors_[kMaxViewports][4];
  GLenum depthFunc_;
  std::int8_t depthMask_;
  GLuint stencilFunc_[2][3];
  GLenum stencilOp_[2][3];
  GLuint stencilMask_[2];
  GLenum blendFunc_[kMaxTargets][4];
  GLenum blendEquation_[kMaxTargets][2];
  std::uint8_t colorMask_[kMaxTargets];
  float blendColor_[4];
  UniformBinding uniform_[kMaxUniformBindings];
  GLuint textures_[kMaxTextureUnits];
  GLuint samplers_[kMaxTextureUnits];
};

// All ones is "unknown" for every member: no GL name, enum or flag is ~0.
// Filling the bytes is only sound while the shadow is plain data.
static_assert(std::is_trivially_copyable_v<GlState>, "GlState::Reset fills the object's bytes");
// Makes no GL call. A byte of 0xff everywhere reads as -1 in the int8 flags and as 0xffffffff in
// the names and enums.
inline void GlState::Reset() { std::memset(static_cast<void*>(this), 0xff, sizeof(*this)); }

}  // namespace d3d11
