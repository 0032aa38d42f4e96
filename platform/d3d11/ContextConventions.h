// The Direct3D conventions that are GL state for the whole life of a context
// (see D3D11.h): the device's context and every context that draws for it
// set them once, since they are part of what the compiled code is for.
#pragma once

#include <epoxy/gl.h>

namespace d3d11 {

inline void ApplyContextConventions() {
  glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
  glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  glEnable(GL_PRIMITIVE_RESTART_FIXED_INDEX);
  glClampColor(GL_CLAMP_READ_COLOR, GL_FALSE);
}

}  // namespace d3d11
