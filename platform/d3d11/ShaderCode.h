// What a compiled shader blob carries between the compile stand-in (d3dx) and
// the device (d3d11): the GLSL 4.50 text and the reflection the device needs to
// bind it the Direct3D way. The blob bytes are ShaderCode serialized with
// SerializeShaderCode; the device parses them back with ParseShaderCode.
//
// Binding conventions fixed at compile time, so that any vertex, geometry and
// pixel shader combine without re-linking by name:
// - constant buffer (stage, register b<slot>)  -> uniform block binding
//   UniformBinding(stage, slot)
// - each (t<texture>, s<sampler>) pair a stage samples -> one combined sampler
//   at texture unit TextureUnit(stage, pairIndex), listed in `samplers`
// - varyings between stages -> location VaryingLocation(semantic, index), so
//   stages link by semantic, never by declaration order
// - vertex-shader inputs -> any location; `inputs` lists them by semantic so the
//   input layout finds them by semantic name and index
//
// How the device uses a blob: the GLSL of each stage is compiled and linked on
// its own as a separable program (glCreateShaderProgramv), and the stages meet
// in a program pipeline. So uniform blocks of different stages never clash by
// name, and the layout(binding/location) qualifiers in the GLSL must match
// the fields above (the device checks the constant-buffer bindings and sampler
// units against the rules and refuses a blob that breaks them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace shadercode {

enum class Stage : std::uint8_t { Vertex = 0, Geometry = 1, Pixel = 2 };

constexpr std::uint32_t kMaxConstantBuffersPerStage = 14;
constexpr std::uint32_t kMaxSamplerPairsPerStage = 16;

constexpr std::uint32_t UniformBinding(Stage stage, std::uint32_t slot) {
  return static_cast<std::uint32_t>(stage) * kMaxConstantBuffersPerStage + slot;
}
constexpr std::uint32_t TextureUnit(Stage stage, std::uint32_t pairIndex) {
  return static_cast<std::uint32_t>(stage) * kMaxSamplerPairsPerStage + pairIndex;
}

// Location of an inter-stage varying by its semantic (name compared without
// case, as HLSL does). Returns -1 for a semantic that has no location (system
// values such as SV_Position, SV_Target) or that is not in the table.
int VaryingLocation(const std::string& semanticName, std::uint32_t semanticIndex);

struct Varying {
  std::string semanticName;  // upper case, without the index: "TEXCOORD"
  std::uint32_t semanticIndex = 0;
  std::int32_t location = -1;  // -1: a system value
  std::uint32_t components = 4;  // 1 to 4
  std::uint8_t baseType = 0;     // 0 float, 1 int, 2 uint
};

struct ConstantMember {
  std::string name;
  std::uint32_t offset = 0;  // bytes from the start of the buffer
  std::uint32_t size = 0;    // bytes
};

struct ConstantBuffer {
  std::string name;
  std::uint32_t slot = 0;     // HLSL register b<slot>
  std::uint32_t binding = 0;  // GL uniform block binding
  std::uint32_t size = 0;     // bytes, as HLSL packs it
  std::vector<ConstantMember> members;
};

struct SamplerPair {
  std::uint32_t textureSlot = 0;  // HLSL register t<n>
  std::uint32_t samplerSlot = 0;  // HLSL register s<n>
  std::uint32_t unit = 0;         // GL texture unit
  bool cube = false;              // TextureCube rather than Texture2D
};

struct ShaderCode {
  Stage stage = Stage::Vertex;
  std::string entryPoint;
  std::string sourceName;  // the HLSL file, for messages
  std::string glsl;        // GLSL 4.50 core
  std::vector<Varying> inputs;
  std::vector<Varying> outputs;
  std::vector<ConstantBuffer> constantBuffers;
  std::vector<SamplerPair> samplers;
};

std::vector<std::uint8_t> SerializeShaderCode(const ShaderCode& code);
// False for bytes that are not a serialized ShaderCode (wrong magic, short,
// counts beyond the data); `out` is then unspecified.
bool ParseShaderCode(const void* data, std::size_t size, ShaderCode& out);

}  // namespace shadercode
