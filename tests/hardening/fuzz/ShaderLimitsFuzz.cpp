// libFuzzer target for the checks a shader source meets before the compiler:
// any text gives a verdict quickly, a refusal always has a reason, and the
// preprocessed-text check agrees with the source check on text without macros.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/d3dx/ShaderSourceLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  bool hasMacros = false;
  std::string reason;
  const bool passed = d3dx::CheckShaderSource(source, hasMacros, reason);
  if (!passed && reason.empty()) std::abort();
  std::string again;
  const bool structure = d3dx::CheckPreprocessedShader(source, again);
  if (!structure && again.empty()) std::abort();
  // Without macros the source check is the structure check.
  if (!hasMacros && passed != structure) std::abort();
  return 0;
}
