// Vertex, geometry and pixel shaders from ShaderCode blobs, and input layouts.
#include "platform/d3d11/D3D11Shader.h"

#include <strings.h>

#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/D3D11FaultInjection.h"
#include "platform/d3d11/D3D11Formats.h"
#include "platform/d3d11/D3D11Log.h"
#include "platform/d3d11/ProgramCache.h"
#include "platform/d3d11/WarmUp.h"

namespace d3d11 {
namespace {

// Each list ends in nullptr in place of a count and is handed to the interface's base constructor.
const IID* const kVertexInterfaces[] = {&IID_ID3D11DeviceChild, &IID_ID3D11VertexShader, nullptr};
const IID* const kGeometryInterfaces[] = {&IID_ID3D11DeviceChild, &IID_ID3D11GeometryShader, nullptr};
const IID* const kPixelInterfaces[] = {&IID_ID3D11DeviceChild, &IID_ID3D11PixelShader, nullptr};
const IID* const kLayoutInterfaces[] = {&IID_ID3D11DeviceChild, &IID_ID3D11InputLayout, nullptr};

// The general template has no body, so a D3D11Shader over an interface without a specialisation
// below does not build.
template <class I>
const IID* const* InterfacesOf();
template <>
const IID* const* InterfacesOf<ID3D11VertexShader>() { return kVertexInterfaces; }
template <>
const IID* const* InterfacesOf<ID3D11GeometryShader>() { return kGeometryInterfaces; }
template <>
const IID* const* InterfacesOf<ID3D11PixelShader>() { return kPixelInterfaces; }

// Direct3D's pixel stage is GL's fragment stage. A value outside the enumeration falls out of the
// switch and gives 0, which is no GL shader type.
GLenum GlStage(shadercode::Stage stage) {
  switch (stage) {
    case shadercode::Stage::Vertex: return GL_VERTEX_SHADER;
    case shadercode::Stage::Geometry: return GL_GEOMETRY_SHADER;
    case shadercode::Stage::Pixel: return GL_FRAGMENT_SHADER;
  }
  return 0;
}

const char* StageName(shadercode::Stage stage) {
  switch (stage) {
    case shadercode::Stage::Vertex: return "vertex";
    case shadercode::Stage::Geometry: return "geometry";
    case shadercode::Stage::Pixel: return "pixel";
  }
  return "?";
}

}  // namespace

// Parses into out->code, checks the blob's bindings, then compiles. The program, hash and id are
// set only once everything has passed, but a failure can leave `code` and some buffer bits filled
// in. The bits are ORed in, so `out` must arrive default-initialised, as CreateShader passes it.
HRESULT BuildShaderStage(D3D11Device* device, shadercode::Stage stage, const void* bytecode, SIZE_T length,
                         const char* call, ShaderStage* out) {
  if (!shadercode::ParseShaderCode(bytecode, length, out->code))
    return Fail(E_INVALIDARG, call, "the bytecode is not a compiled shader");
  const shadercode::ShaderCode& code = out->code;
  // The blob carries its own stage, so a pixel shader blob given to CreateVertexShader stops here
  // instead of being compiled as the wrong kind.
  if (code.stage != stage)
    return Fail(E_INVALIDARG, call, "%s is a %s shader, not a %s shader", code.entryPoint.c_str(),
                StageName(code.stage), StageName(stage));
  // The binding in the GLSL must be the one computed from stage and slot, because nothing is
  // looked up by name later. The range test comes first, so UniformBinding and the shift below see
  // only valid slots; slot 2, for example, sets bit 0x4.
  for (const shadercode::ConstantBuffer& cb : code.constantBuffers) {
    if (cb.slot >= shadercode::kMaxConstantBuffersPerStage || cb.binding != shadercode::UniformBinding(stage, cb.slot))
      return Fail(E_INVALIDARG, call, "%s: constant buffer %s has binding %u for slot %u", code.entryPoint.c_str(),
                  cb.name.c_str(), cb.binding, cb.slot);
    out->usedConstantBuffers |= 1u << cb.slot;
  }
  // A pair's texture unit follows from its position in the list, not from its t or s slot, so the
  // order of `samplers` matters: entry 3 must sit at TextureUnit(stage, 3).
  for (std::size_t i = 0; i < code.samplers.size(); ++i) {
    const shadercode::SamplerPair& s = code.samplers[i];
    if (i >= shadercode::kMaxSamplerPairsPerStage || s.unit != shadercode::TextureUnit(stage, std::uint32_t(i)) ||
        s.textureSlot >= D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT ||
        s.samplerSlot >= D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT)
      return Fail(E_INVALIDARG, call, "%s: sampler pair %zu (t%u, s%u) at unit %u breaks the binding rules",
                  code.entryPoint.c_str(), i, s.textureSlot, s.samplerSlot, s.unit);
  }
  // Compiling needs the device's GL context, so it is made current only after the checks that need
  // no GL.
  device->MakeCurrent();
  std::string log;
  const GLuint program = device->Programs().Build(GlStage(stage), code.glsl, &log);
  if (!program)
    return Fail(E_INVALIDARG, call, "%s (%s) does not compile as GLSL: %s", code.entryPoint.c_str(),
                code.sourceName.c_str(), log.c_str());
  out->program = program;
  // The stage takes part through the seed, so the same GLSL text used in two stages starts the
  // hash from different values.
  out->sourceHash = Fnv64(code.glsl.data(), code.glsl.size(), std::uint64_t(stage) + 1);
  out->id = device->NextId();
  return S_OK;
}

template <class Interface>
D3D11Shader<Interface>::D3D11Shader(D3D11Device* device, ShaderStage&& s)
    : Interface(InterfacesOf<Interface>(), device), stage(std::move(s)) {
  // `stage` is the member here. The parameter `s` has already been moved from and must not be
  // read.
  device->Warm().Created(stage);
}

// The warm-up and the device are told while `stage` is still whole. The program goes last, since
// GL may give a deleted name to a later program.
template <class Interface>
D3D11Shader<Interface>::~D3D11Shader() {
  D3D11Device* device = this->device_;
  device->MakeCurrent();
  device->Warm().Destroyed(stage);
  device->ForgetShader(stage.id);
  glDeleteProgram(stage.program);
}

// The template's constructor and destructor are defined in this file only, so these instantiations
// are what other files link against. A further shader interface needs a line here and an
// InterfacesOf specialisation.
template class D3D11Shader<ID3D11VertexShader>;
template class D3D11Shader<ID3D11GeometryShader>;
template class D3D11Shader<ID3D11PixelShader>;

// --- input layout -------------------------------------------------------------------

D3D11InputLayout::D3D11InputLayout(D3D11Device* device) : ID3D11InputLayout(kLayoutInterfaces, device) {}

// Also runs when Create gives up on a half-built layout, so it must cope with a vertex array that
// has no attributes yet.
D3D11InputLayout::~D3D11InputLayout() {
  device_->MakeCurrent();
  device_->DeleteVertexArray(vertexArray);
}

// Works on `vao` by name without binding it, so the vertex array currently bound is left alone. It
// only adds state: attributes are enabled and never disabled, so it expects a newly created array.
void ApplyVertexFormat(GLuint vao, const VertexFormat& format) {
  for (const VertexFormat::Attribute& a : format.attributes) {
    glEnableVertexArrayAttrib(vao, a.location);
    if (a.integer)
      glVertexArrayAttribIFormat(vao, a.location, a.components, a.type, a.offset);
    else
      glVertexArrayAttribFormat(vao, a.location, a.components, a.type, a.normalized, a.offset);
    // The Direct3D input slot serves directly as the GL binding index, so one buffer bound at a
    // slot feeds every attribute of that slot.
    glVertexArrayAttribBinding(vao, a.location, a.slot);
  }
  // A new vertex array has divisor 0, meaning per vertex, so zero entries need no call.
  for (GLuint slot = 0; slot < D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT; ++slot)
    if (format.divisors[slot]) glVertexArrayBindingDivisor(vao, slot, format.divisors[slot]);
}

// Works in two passes. The first checks every element and fixes its offset without touching GL;
// the second walks the vertex shader's inputs and picks the element for each. An element the
// shader does not read still counts towards offsets and strides but makes no attribute.
HRESULT D3D11InputLayout::Create(D3D11Device* device, const D3D11_INPUT_ELEMENT_DESC* elements, UINT count,
                                 const void* bytecode, SIZE_T length, D3D11InputLayout** out) {
  const char* call = "CreateInputLayout";
  shadercode::ShaderCode code;
  if (!shadercode::ParseShaderCode(bytecode, length, code) || code.stage != shadercode::Stage::Vertex)
    return Fail(E_INVALIDARG, call, "the bytecode is not a compiled vertex shader");
  // An empty layout with a null array is accepted, which suits a shader that reads only system
  // values.
  if (count > D3D11_IA_VERTEX_INPUT_STRUCTURE_ELEMENT_COUNT || (count > 0 && elements == nullptr)) return Fail(E_INVALIDARG, call, "%u elements", count);

  // `desc` points into the caller's array, so these entries are good only for the length of this
  // call.
  struct Element {
    const D3D11_INPUT_ELEMENT_DESC* desc;
    const FormatInfo* format;
    UINT offset;
  };
  std::vector<Element> resolved;
  // Per slot: the byte after the latest element, where an appended one starts, and the class and
  // step rate that its elements share. A class of -1 marks a slot no element has named yet.
  UINT slotEnd[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
  int slotClass[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT];
  UINT slotRate[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
  for (int& c : slotClass) c = -1;
  for (UINT i = 0; i < count; ++i) {
    const D3D11_INPUT_ELEMENT_DESC& e = elements[i];
    const FormatInfo* f = FindFormat(e.Format);
    if (!e.SemanticName) return Fail(E_INVALIDARG, call, "element %u has no semantic", i);
    if (!f || !f->components) return Fail(E_INVALIDARG, call, "%s: format %u is not a vertex format", e.SemanticName, e.Format);
    if (e.InputSlot >= D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT) return Fail(E_INVALIDARG, call, "%s: input slot %u", e.SemanticName, e.InputSlot);
    if (e.InputSlotClass != D3D11_INPUT_PER_VERTEX_DATA && e.InputSlotClass != D3D11_INPUT_PER_INSTANCE_DATA)
      return Fail(E_INVALIDARG, call, "%s: classification %u", e.SemanticName, unsigned(e.InputSlotClass));
    // The first element of a slot settles its class and step rate, and later ones must agree,
    // since a GL divisor belongs to the whole binding and not to an attribute.
    int& cls = slotClass[e.InputSlot];
    if (cls >= 0 && (cls != int(e.InputSlotClass) || slotRate[e.InputSlot] != e.InstanceDataStepRate))
      return Fail(E_INVALIDARG, call, "%s: slot %u mixes step rates", e.SemanticName, e.InputSlot);
    cls = int(e.InputSlotClass);
    slotRate[e.InputSlot] = e.InstanceDataStepRate;
    // With a 12-byte position followed by an appended 8-byte texture coordinate in one slot, the
    // second gets offset 12 and the slot's end becomes 20. An explicit offset also moves the point
    // where the next append starts.
    const UINT offset = e.AlignedByteOffset == D3D11_APPEND_ALIGNED_ELEMENT ? slotEnd[e.InputSlot] : e.AlignedByteOffset;
    slotEnd[e.InputSlot] = offset + f->bytes;
    // Semantic names compare without regard to case, so TEXCOORD0 and texcoord0 are the same
    // semantic and clash.
    for (const Element& other : resolved)
      if (other.desc->SemanticIndex == e.SemanticIndex && strcasecmp(other.desc->SemanticName, e.SemanticName) == 0)
        return Fail(E_INVALIDARG, call, "semantic %s%u appears twice", e.SemanticName, e.SemanticIndex);
    resolved.push_back({&e, f, offset});
  }

  device->MakeCurrent();
  auto* layout = new D3D11InputLayout(device);
  glCreateVertexArrays(1, &layout->vertexArray);
  const GLuint vao = layout->vertexArray;
  for (const shadercode::Varying& input : code.inputs) {
    if (input.location < 0) continue;  // system values (SV_VertexID, SV_InstanceID)
    const Element* match = nullptr;
    for (const Element& e : resolved)
      if (e.desc->SemanticIndex == input.semanticIndex && strcasecmp(e.desc->SemanticName, input.semanticName.c_str()) == 0)
        match = &e;
    if (!match) {
      // Drops the new layout's reference, so its destructor deletes the vertex array made above.
      layout->Release();
      return Fail(E_INVALIDARG, call, "%s reads %s%u, which the layout does not give", code.entryPoint.c_str(),
                  input.semanticName.c_str(), input.semanticIndex);
    }
    const UINT slot = match->desc->InputSlot;
    const VertexFormat::Attribute a{GLuint(input.location), slot, match->format->components,
                                        match->format->attribType, GLboolean(match->format->normalized),
                                        GLboolean(match->format->integer), match->offset};
    layout->format.attributes.push_back(a);
    // Only slots that feed a shader input are marked; a slot whose elements all go unread stays
    // out of the mask although it has a stride.
    layout->slotMask |= 1u << slot;
  }
  VertexFormat& format = layout->format;
  format.strides.assign(D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT, 0);
  // A GL divisor of 0 means per vertex, so a per-instance step rate of 0 cannot be passed through
  // as it is. Slots without elements keep stride 0 and divisor 0.
  for (UINT slot = 0; slot < D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT; ++slot) {
    format.strides[slot] = slotEnd[slot];
    // Step rate 0 with per-instance data: every instance reads element 0.
    if (slotClass[slot] == D3D11_INPUT_PER_INSTANCE_DATA)
      format.divisors[slot] = slotRate[slot] ? slotRate[slot] : 0x7fffffffu;
  }
  ApplyVertexFormat(vao, format);
  // Chains the divisors and then each attribute in order. The fields are copied into an array of
  // 32-bit values first, so padding bytes in Attribute never reach the hash. Strides are not part
  // of it.
  std::uint64_t hash = Fnv64(format.divisors, sizeof format.divisors);
  for (const VertexFormat::Attribute& a : format.attributes) {
    const std::uint32_t fields[7] = {a.location, a.slot, std::uint32_t(a.components), a.type, a.normalized,
                                     a.integer, a.offset};
    hash = Fnv64(fields, sizeof fields, hash);
  }
  layout->formatHash = hash;
  // Comes last, when the format and its hash are complete.
  device->Warm().Created(*layout);
  *out = layout;
  return S_OK;
}

}  // namespace d3d11

namespace {
// Clears the out-pointer before any check, so each failure path leaves it null. A null `out` does
// not skip the work: the shader is still compiled, then released by HandOut with S_FALSE.
template <class Interface>
HRESULT CreateShader(ID3D11Device* self, shadercode::Stage stage, const void* bytecode, SIZE_T length,
                     ID3D11ClassLinkage* linkage, Interface** out, const char* call) {
  d3d11::NullOut(out);
  if (linkage != nullptr) return d3d11::Fail(E_NOTIMPL, call, "class linkage is not supported");
  if (d3d11::CreationRefused(d3d11::CreationKind::Shader, call)) return E_OUTOFMEMORY;
  auto* device = d3d11::D3D11Device::From(self);
  d3d11::ShaderStage built;
  HRESULT hr = d3d11::BuildShaderStage(device, stage, bytecode, length, call, &built);
  if (FAILED(hr)) return hr;
  // The GL program now belongs to the object, whose destructor deletes it.
  auto* shader = new d3d11::D3D11Shader<Interface>(device, std::move(built));
  return d3d11::HandOut(shader, out);
}
}  // namespace

HRESULT ID3D11Device::CreateVertexShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                         ID3D11VertexShader** shader) {
  return CreateShader(this, shadercode::Stage::Vertex, bytecode, length, linkage, shader, "CreateVertexShader");
}
HRESULT ID3D11Device::CreateGeometryShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                           ID3D11GeometryShader** shader) {
  return CreateShader(this, shadercode::Stage::Geometry, bytecode, length, linkage, shader, "CreateGeometryShader");
}
HRESULT ID3D11Device::CreatePixelShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                        ID3D11PixelShader** shader) {
  return CreateShader(this, shadercode::Stage::Pixel, bytecode, length, linkage, shader, "CreatePixelShader");
}

// Follows the same order as CreateShader: clear the out-pointer, ask whether creation is refused,
// build, hand out.
HRESULT ID3D11Device::CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT numElements,
                                        const void* bytecode, SIZE_T length, ID3D11InputLayout** layout) {
  d3d11::NullOut(layout);
  if (d3d11::CreationRefused(d3d11::CreationKind::InputLayout, "CreateInputLayout")) return E_OUTOFMEMORY;
  d3d11::D3D11InputLayout* created = nullptr;
  HRESULT hr = d3d11::D3D11InputLayout::Create(d3d11::D3D11Device::From(this), elements, numElements, bytecode,
                                               length, &created);
  if (FAILED(hr)) return hr;
  return d3d11::HandOut(created, layout);
}
