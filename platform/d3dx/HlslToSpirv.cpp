/*
 * Turns HLSL text into preprocessed text or SPIR-V words through shaderc's C interface, and maps
 * shader profile names to stages. Preprocessing and compiling take the same path: clear both
 * outputs, fetch the shared compiler, set up options for this one call, run shaderc, then copy
 * text, words or messages out of the result. The compiler object lasts from call to call, while
 * the options and the result belong to a single call and are released on each way out of it.
 * Failures come back as false with a message in the error string, not as exceptions from shaderc.
 */
#include "platform/d3dx/HlslToSpirv.h"

#include <shaderc/shaderc.h>

#include <cstring>

namespace d3dx {

// The match is exact and case-sensitive, so "PS_5_0" and "ps_5_1" both give false. On false,
// `stage` keeps the value the caller had in it.
bool StageFromProfile(const char* profile, shadercode::Stage& stage) {
  if (profile == nullptr) return false;
  const struct {
    const char* name;
    shadercode::Stage stage;
  } kProfiles[] = {
      {"vs_5_0", shadercode::Stage::Vertex},   {"gs_5_0", shadercode::Stage::Geometry},
      {"ps_5_0", shadercode::Stage::Pixel},    {"vs_4_0", shadercode::Stage::Vertex},
      {"gs_4_0", shadercode::Stage::Geometry}, {"ps_4_0", shadercode::Stage::Pixel},
  };
  for (const auto& p : kProfiles) {
    if (std::strcmp(profile, p.name) == 0) {
      stage = p.stage;
      return true;
    }
  }
  return false;
}

namespace {

// Pixel leaves the switch and shares the final return, so the function has a value to return for
// every input. With no default case, a compiler can still warn when a new stage is added and not
// handled here.
shaderc_shader_kind KindOf(shadercode::Stage stage) {
  switch (stage) {
    case shadercode::Stage::Vertex: return shaderc_vertex_shader;
    case shadercode::Stage::Geometry: return shaderc_geometry_shader;
    case shadercode::Stage::Pixel: break;
  }
  return shaderc_fragment_shader;
}

// One compiler for the whole process: creating it sets up glslang, which is
// not free, and the program compiles its shaders one after the other on one
// thread.
shaderc_compiler_t Compiler() {
  // Initialised on the first call and kept from then on. A null from a failed start is kept too,
  // so later calls fail the same way without trying again.
  static shaderc_compiler_t compiler = shaderc_compiler_initialize();
  return compiler;
}

}  // namespace

bool PreprocessHlsl(const std::string& source, const std::string& fileName, const std::string& entryPoint,
                    shadercode::Stage stage, std::string& text, std::string& errors) {
  text.clear();
  errors.clear();
  shaderc_compiler_t compiler = Compiler();
  shaderc_compile_options_t options = shaderc_compile_options_initialize();
  if (compiler == nullptr || options == nullptr) {
    // Only the options belong to this call; the compiler is shared and must not be released here.
    if (options != nullptr) shaderc_compile_options_release(options);
    errors = fileName + ": error: the HLSL compiler could not be started";
    return false;
  }
  shaderc_compile_options_set_source_language(options, shaderc_source_language_hlsl);
  shaderc_compilation_result_t result = shaderc_compile_into_preprocessed_text(
      compiler, source.data(), source.size(), KindOf(stage), fileName.c_str(), entryPoint.c_str(), options);
  shaderc_compile_options_release(options);
  if (result == nullptr) {
    errors = fileName + ": error: the HLSL preprocessor failed without a message";
    return false;
  }
  // A successful run leaves `errors` empty: messages are read only on failure, so warnings from a
  // good run are dropped.
  const bool ok = shaderc_result_get_compilation_status(result) == shaderc_compilation_status_success;
  if (ok) {
    // The bytes belong to `result`, so they are copied before it is released. Passing the length
    // avoids relying on a terminator.
    text.assign(shaderc_result_get_bytes(result), shaderc_result_get_length(result));
  } else {
    const char* message = shaderc_result_get_error_message(result);
    errors = message != nullptr && *message != '\0' ? message : fileName + ": error: preprocessing failed";
  }
  shaderc_result_release(result);
  return ok;
}

bool CompileHlslToSpirv(const std::string& source, const std::string& fileName, const std::string& entryPoint,
                        shadercode::Stage stage, std::vector<std::uint32_t>& spirv, std::string& errors) {
  spirv.clear();
  errors.clear();
  shaderc_compiler_t compiler = Compiler();
  shaderc_compile_options_t options = shaderc_compile_options_initialize();
  if (compiler == nullptr || options == nullptr) {
    if (options != nullptr) shaderc_compile_options_release(options);
    errors = fileName + ": error: the HLSL compiler could not be started";
    return false;
  }
  shaderc_compile_options_set_source_language(options, shaderc_source_language_hlsl);
  shaderc_compile_options_set_target_env(options, shaderc_target_env_vulkan, shaderc_env_version_vulkan_1_0);
  // Semantic strings on every input and output: stages link by semantic.
  shaderc_compile_options_set_hlsl_functionality1(options, true);
  // Registers decide bindings; the bases keep b, t and s apart.
  shaderc_compile_options_set_hlsl_io_mapping(options, true);
  // Gives a binding to resources that the source declares without a register as well.
  shaderc_compile_options_set_auto_bind_uniforms(options, true);
  shaderc_compile_options_set_binding_base(options, shaderc_uniform_kind_buffer, kBindingBaseConstantBuffer);
  shaderc_compile_options_set_binding_base(options, shaderc_uniform_kind_texture, kBindingBaseTexture);
  shaderc_compile_options_set_binding_base(options, shaderc_uniform_kind_sampler, kBindingBaseSampler);
  // HLSL legalization always runs in shaderc's HLSL mode; the performance
  // passes on top turn the front end's copies and temporaries into plain code.
  shaderc_compile_options_set_optimization_level(options, shaderc_optimization_level_zero);

  shaderc_compilation_result_t result = shaderc_compile_into_spv(compiler, source.data(), source.size(), KindOf(stage),
                                                                 fileName.c_str(), entryPoint.c_str(), options);
  // Released before the null check, so the early return below has nothing left to free.
  shaderc_compile_options_release(options);
  if (result == nullptr) {
    errors = fileName + ": error: the HLSL compiler failed without a message";
    return false;
  }
  const bool ok = shaderc_result_get_compilation_status(result) == shaderc_compilation_status_success;
  if (ok) {
    const std::size_t bytes = shaderc_result_get_length(result);
    // shaderc reports the length in bytes while `spirv` holds 32-bit words: 1024 bytes become 256
    // words. The copy below takes its size from the resized vector, so it cannot write past the
    // end.
    spirv.resize(bytes / sizeof(std::uint32_t));
    std::memcpy(spirv.data(), shaderc_result_get_bytes(result), spirv.size() * sizeof(std::uint32_t));
  } else {
    const char* message = shaderc_result_get_error_message(result);
    errors = message != nullptr && *message != '\0' ? message : fileName + ": error: compilation failed";
    // glslang says only "Entry point not found" and as a warning: name it.
    if (errors.find("Entry point not found") != std::string::npos)
      errors += fileName + ": error: entry point '" + entryPoint + "' not found\n";
  }
  // Must stay after the copies above, since the code and the message both point into `result`.
  shaderc_result_release(result);
  return ok;
}

}  // namespace d3dx
