// The partial results of a split draw (SplitDraw.h), one layer per worker:
// colour in the draw's target format, depth-stencil as the draw's depth
// buffer has it, and the depth again as 24-bit integers in a buffer (one
// plane of width x height words per layer, depth << 8 | stencil), which the
// merge pass reads so that no depth value goes through a float.
//
// The merge draws into the device's bound targets: per pixel the layer whose
// depth is least (the lower layer on a tie: it was drawn first), written with
// that depth and tested LESS against what the target holds, so the pixels are
// exactly those one context drawing every part in order gives.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

namespace d3d11 {

struct SplitTargets {
  GLuint colour = 0;  // GL_TEXTURE_2D_ARRAY of colourFormat
  GLuint depth = 0;   // GL_TEXTURE_2D_ARRAY of GL_DEPTH24_STENCIL8
  GLuint depthWords = 0;  // buffer: layers planes of width x height words
  GLenum colourFormat = 0;
  GLsizei width = 0, height = 0;
  int layers = 0;
  std::uint64_t generation = 0;  // changes whenever the names above do
  GLsizeiptr PlaneBytes() const { return GLsizeiptr(width) * height * 4; }
};

// Makes `t` hold `layers` layers of width x height in `colourFormat`,
// reallocating only on a change; the device's context must be current.
// False (targets released) when GL refuses.
bool EnsureSplitTargets(SplitTargets& t, GLenum colourFormat, GLsizei width, GLsizei height, int layers);
void ReleaseSplitTargets(SplitTargets& t);

// The merge pass over the bound framebuffer: its own program pipeline, the
// empty vertex array, layer textures on units 0, the depth words at storage
// binding 0, depth test LESS with writes, no blend, stencil, cull or
// scissor, a viewport of the whole target. Leaves that state bound; the caller
// marks its shadow dirty. False when the program cannot be built.
class SplitMerge {
 public:
  SplitMerge() = default;
  ~SplitMerge();  // the device's context must be current
  SplitMerge(const SplitMerge&) = delete;
  SplitMerge& operator=(const SplitMerge&) = delete;
  bool Draw(const SplitTargets& t, int layers, class GlState& gl, GLuint emptyVertexArray);

 private:
  bool Build();
  GLuint vertex_ = 0, fragment_ = 0, pipeline_ = 0;
  GLint layersAt_ = -1, widthAt_ = -1, heightAt_ = -1;
  bool failed_ = false;
};

}  // namespace d3d11
