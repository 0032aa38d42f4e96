// SPIR-V (from the HLSL front end) to GLSL 4.50 with Direct3D's binding
// model, through the SPIRV-Cross C API. Fills a ShaderCode: the GLSL text and
// the reflection the device binds by (see platform/d3d11/ShaderCode.h):
// - cbuffer register b<n> of a stage -> uniform block UniformBinding(stage, n),
//   each member's offset checked against HLSL packing (CbufferLayout.h);
// - each (t<i>, s<j>) pair the stage samples -> one combined sampler at
//   TextureUnit(stage, pair index);
// - varyings between stages -> VaryingLocation(semantic, index); pixel outputs
//   SV_Target<n> -> location n; vertex inputs listed by semantic.
// Anything the GL backend cannot bind the Direct3D way is refused with a
// message rather than compiled into something that binds wrongly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d11/ShaderCode.h"

namespace d3dx {

// `source` is the HLSL text, used only to find the line of a refused cbuffer
// member for the message. On failure `errors` holds "fileName(:line): error:
// ..." lines.
bool SpirvToGlsl(const std::vector<std::uint32_t>& spirv, shadercode::Stage stage, const std::string& fileName,
                 const std::string& entryPoint, const std::string& source, shadercode::ShaderCode& out,
                 std::string& errors);

}  // namespace d3dx
