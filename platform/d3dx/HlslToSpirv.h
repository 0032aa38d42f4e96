// HLSL source to SPIR-V through shaderc's HLSL front end (glslang), for the
// shader compile stand-in. Keeps the HLSL semantics as decorations
// (SPV_GOOGLE_hlsl_functionality1) so that later stages can link by semantic,
// runs shaderc's HLSL legalization, and maps the HLSL registers to bindings
// that say which register they came from (see kBindingBase*).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d11/ShaderCode.h"

namespace d3dx {

// SPIR-V binding = base + register number, so the three register files stay
// apart: b<n> -> n, t<n> -> 100 + n, s<n> -> 200 + n.
constexpr std::uint32_t kBindingBaseConstantBuffer = 0;
constexpr std::uint32_t kBindingBaseTexture = 100;
constexpr std::uint32_t kBindingBaseSampler = 200;

// "vs_5_0" / "gs_5_0" / "ps_5_0" (also the 4_0 profiles, which compile the
// same here). False for any other profile.
bool StageFromProfile(const char* profile, shadercode::Stage& stage);

// Runs only the preprocessor over `source`; `text` is its output. For the
// limits that a macro could hide in the source text.
bool PreprocessHlsl(const std::string& source, const std::string& fileName, const std::string& entryPoint,
                    shadercode::Stage stage, std::string& text, std::string& errors);

// Compiles `source` (the text of `fileName`). On failure returns false and
// `errors` holds the compiler's messages, each "fileName:line: error: ...".
bool CompileHlslToSpirv(const std::string& source, const std::string& fileName, const std::string& entryPoint,
                        shadercode::Stage stage, std::vector<std::uint32_t>& spirv, std::string& errors);

}  // namespace d3dx
