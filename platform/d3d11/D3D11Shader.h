// Shaders and input layouts. A shader blob (ShaderCode) becomes a separable
// GL program of one stage at creation, so any vertex, geometry and pixel
// shader combine in a program pipeline without linking by name: uniform
// blocks, combined samplers and varyings sit at the fixed bindings and
// locations of ShaderCode.h.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/d3d11/D3D11.h"
#include "platform/d3d11/ShaderCode.h"

namespace d3d11 {

struct ShaderStage {
  shadercode::ShaderCode code;
  GLuint program = 0;
  std::uint64_t id = 0;
  std::uint64_t sourceHash = 0;  // of the stage and its GLSL: the same in every run
  std::uint32_t usedConstantBuffers = 0;  // bit per slot
};

// Parses and compiles a blob for `stage`; the failure code and one log line
// naming `call` on bad bytes or a GLSL error.
HRESULT BuildShaderStage(D3D11Device* device, shadercode::Stage stage, const void* bytecode, SIZE_T length,
                         const char* call, ShaderStage* out);

template <class Interface>
class D3D11Shader final : public Interface {
 public:
  D3D11Shader(D3D11Device* device, ShaderStage&& stage);
  static D3D11Shader* From(Interface* shader) { return static_cast<D3D11Shader*>(shader); }
  ShaderStage stage;

 private:
  ~D3D11Shader() override;
};

using D3D11VertexShader = D3D11Shader<ID3D11VertexShader>;
using D3D11GeometryShader = D3D11Shader<ID3D11GeometryShader>;
using D3D11PixelShader = D3D11Shader<ID3D11PixelShader>;

// A layout's attributes as its vertex array has them; the warm-up rebuilds
// the same vertex arrays in other contexts from these.
struct VertexFormat {
  struct Attribute {
    GLuint location, slot;
    GLint components;
    GLenum type;
    GLboolean normalized, integer;
    GLuint offset;
  };
  std::vector<Attribute> attributes;
  GLuint divisors[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
  std::vector<std::uint32_t> strides;  // per slot, of the elements given
};

// A vertex array object per layout: attribute formats, offsets and
// per-instance divisors are fixed at creation; the vertex buffers are bound
// into it at draws, with a shadow of what it holds.
class D3D11InputLayout final : public ID3D11InputLayout {
 public:
  static HRESULT Create(D3D11Device* device, const D3D11_INPUT_ELEMENT_DESC* elements, UINT count,
                        const void* bytecode, SIZE_T length, D3D11InputLayout** out);
  static D3D11InputLayout* From(ID3D11InputLayout* layout) { return static_cast<D3D11InputLayout*>(layout); }

  struct Binding {
    GLuint buffer = ~0u;
    GLintptr offset = -1;
    GLsizei stride = -1;
  };

  VertexFormat format;
  std::uint64_t formatHash = 0;  // of the format: the same in every run

  GLuint vertexArray = 0;
  std::uint32_t slotMask = 0;     // input slots the layout reads
  Binding bindings[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT];  // shadow of the VAO's vertex buffer bindings
  GLuint elementBuffer = ~0u;    // shadow of its element buffer

 private:
  explicit D3D11InputLayout(D3D11Device* device);
  ~D3D11InputLayout() override;
};

// Sets a vertex array's attribute formats, bindings and divisors (in
// whichever context is current).
void ApplyVertexFormat(GLuint vao, const VertexFormat& format);

}  // namespace d3d11
