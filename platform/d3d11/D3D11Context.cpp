// The immediate context: recording the Direct3D state.
#include "platform/d3d11/D3D11Context.h"

#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/D3D11Log.h"

namespace d3d11 {
namespace {

const IID* const kContextInterfaces[] = {&IID_ID3D11DeviceChild, &IID_ID3D11DeviceContext, nullptr};

// Undefined and unsupported topologies both end as kNoTopology; IASetPrimitiveTopology tells them
// apart for its warning.
GLenum Topology(D3D11_PRIMITIVE_TOPOLOGY t) {
  switch (t) {
    case D3D11_PRIMITIVE_TOPOLOGY_POINTLIST: return GL_POINTS;
    case D3D11_PRIMITIVE_TOPOLOGY_LINELIST: return GL_LINES;
    case D3D11_PRIMITIVE_TOPOLOGY_LINESTRIP: return GL_LINE_STRIP;
    case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST: return GL_TRIANGLES;
    case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3D11_PRIMITIVE_TOPOLOGY_LINELIST_ADJ: return GL_LINES_ADJACENCY;
    case D3D11_PRIMITIVE_TOPOLOGY_LINESTRIP_ADJ: return GL_LINE_STRIP_ADJACENCY;
    case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST_ADJ: return GL_TRIANGLES_ADJACENCY;
    case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP_ADJ: return GL_TRIANGLE_STRIP_ADJACENCY;
    default: return kNoTopology;
  }
}

// Bound buffers count their bindings, so a move of their content can find them.
void HoldBuffer(D3D11Buffer*& slot, D3D11Buffer* value) {
  // Rebinding the same buffer must not change its count. A buffer bound in two slots counts twice,
  // and the count drops to 0 only when both let go.
  if (slot == value) return;
  if (value) ++value->contextBindings;
  // The count goes down before Hold, whose Release may destroy the old buffer.
  if (slot) --slot->contextBindings;
  Hold(slot, value);
}

}  // namespace

// The default states are the stand-in's own: a leak report never names them.
void D3D11DeviceContext::MarkInternal(ID3D11DeviceChild* a, ID3D11DeviceChild* b, ID3D11DeviceChild* c) {
  for (ID3D11DeviceChild* child : {a, b, c})
    if (child) child->internal_ = true;
}

D3D11DeviceContext::D3D11DeviceContext(D3D11Device* device) : ID3D11DeviceContext(kContextInterfaces, device) {
  // The objects that stand for null states; created as Direct3D defines them.
  D3D11RasterizerState::Create(device, DefaultRasterizerDesc(), &defaultRasterizer_);
  D3D11BlendState::Create(device, DefaultBlendDesc(), &defaultBlend_);
  D3D11DepthStencilState::Create(device, DefaultDepthStencilDesc(), &defaultDepthStencil_);
  MarkInternal(defaultRasterizer_, defaultBlend_, defaultDepthStencil_);
}

D3D11DeviceContext::~D3D11DeviceContext() {}

// Runs when the last reference goes, though the object itself may live on for Revive. The order
// matters: bound objects first, then the defaults, and the device reference last, because nothing
// of this context may be touched after it.
void D3D11DeviceContext::OnFinalRelease() {
  ReleaseAll();
  released_ = true;
  // The default states were made by this context; they go with its last
  // reference (and come back with Revive).
  ID3D11RasterizerState* r = defaultRasterizer_;
  ID3D11BlendState* b = defaultBlend_;
  ID3D11DepthStencilState* d = defaultDepthStencil_;
  // The members are cleared before the releases, so the context never points at a default state
  // that is already gone.
  defaultRasterizer_ = nullptr;
  defaultBlend_ = nullptr;
  defaultDepthStencil_ = nullptr;
  if (r) r->Release();
  if (b) b->Release();
  if (d) d->Release();
  holdsDevice_ = false;
  device_->ReleaseChildRef();  // may destroy the device, and this context with it
}

// Adds a reference in either case. Only after a final release does it also take back the device
// reference that OnFinalRelease gave up and create new default states.
void D3D11DeviceContext::Revive() {
  AddRef();
  if (!released_) return;
  released_ = false;
  holdsDevice_ = true;
  device_->AddChildRef();
  D3D11RasterizerState::Create(device_, DefaultRasterizerDesc(), &defaultRasterizer_);
  D3D11BlendState::Create(device_, DefaultBlendDesc(), &defaultBlend_);
  D3D11DepthStencilState::Create(device_, DefaultDepthStencilDesc(), &defaultDepthStencil_);
  MarkInternal(defaultRasterizer_, defaultBlend_, defaultDepthStencil_);
  dirty_ = kDirtyAll;
}

// Puts the recorded state back to the values a new context starts with, for both ClearState and
// the final release. The default state objects stay.
void D3D11DeviceContext::ReleaseAll() {
  for (Stage& s : stages_) {
    // Hold deduces its type from both arguments, and a bare nullptr has no pointer type to deduce,
    // hence the casts here and below.
    Hold(s.shaderObject, static_cast<IUnknown*>(nullptr));
    // This pointer leads into the shader object released just above and holds no reference of its
    // own, so it must not outlive it.
    s.shader = nullptr;
    // Buffers go through HoldBuffer rather than Hold, or contextBindings would stay too high and
    // later moves would mark state for nothing.
    for (auto& b : s.constants) HoldBuffer(b, nullptr);
    for (auto& v : s.resources) Hold(v, static_cast<D3D11ShaderResourceView*>(nullptr));
    for (auto& v : s.samplers) Hold(v, static_cast<D3D11SamplerState*>(nullptr));
  }
  Hold(inputLayout_, static_cast<D3D11InputLayout*>(nullptr));
  for (VertexBuffer& v : vertexBuffers_) {
    HoldBuffer(v.buffer, nullptr);
    v.stride = v.offset = 0;
  }
  HoldBuffer(indexBuffer_, nullptr);
  indexType_ = GL_UNSIGNED_SHORT;
  indexSize_ = 2;
  indexOffset_ = 0;
  topology_ = kNoTopology;
  Hold(rasterizer_, static_cast<D3D11RasterizerState*>(nullptr));
  // Only the counts are reset; the arrays keep their old entries.
  viewportCount_ = scissorCount_ = 0;
  for (auto& t : targets_) Hold(t, static_cast<D3D11RenderTargetView*>(nullptr));
  targetCount_ = 0;
  Hold(depthView_, static_cast<D3D11DepthStencilView*>(nullptr));
  Hold(blend_, static_cast<D3D11BlendState*>(nullptr));
  for (float& f : blendFactor_) f = 1.0f;
  sampleMask_ = 0xffffffffu;
  Hold(depthStencil_, static_cast<D3D11DepthStencilState*>(nullptr));
  stencilRef_ = 0;
  framebuffer_ = 0;
  dirty_ = kDirtyAll;
}

// Marks by what the buffer may be bound as instead of searching the slots, so it can mark more
// than needed. A buffer with vertex and index flags sets both bits, and a constant buffer sets the
// bits of all three stages, 0xe00.
void D3D11DeviceContext::OnBufferMoved(const D3D11Buffer& buffer) {
  const UINT bind = buffer.desc.BindFlags;
  if (bind & D3D11_BIND_CONSTANT_BUFFER) dirty_ |= kDirtyConstantsAllStages;
  if (bind & D3D11_BIND_VERTEX_BUFFER) dirty_ |= kDirtyInput;
  if (bind & D3D11_BIND_INDEX_BUFFER) dirty_ |= kDirtyIndexBuffer;
}

// The object carries the reference and the identity check; shader is the part of it the draw uses,
// and is null exactly when the object is.
void D3D11DeviceContext::SetShader(int stage, IUnknown* object, ShaderStage* shader) {
  Stage& s = stages_[stage];
  if (s.shaderObject == object) return;
  Hold(s.shaderObject, object);
  s.shader = shader;
  // The stage's bindings are marked along with the pipeline, so they are applied again for the new
  // shader. For stage 2 the shifted bits are 1 << 11 and 1 << 14.
  dirty_ |= kDirtyPipeline | (kDirtyConstants << stage) | (kDirtyResources << stage);
}

void D3D11DeviceContext::SetConstantBuffers(int stage, UINT start, UINT count, ID3D11Buffer* const* buffers,
                                            const char* call) {
  // Subtracting avoids the wrap of start + count: with 14 slots, start 13 and count 0xffffffff add
  // up to 12 and would pass, while 14 - 13 = 1 refuses them. A refused call changes no slot.
  if (start >= kConstantSlots || count > kConstantSlots - start) return Warn(call, "slots %u+%u", start, count);
  Stage& s = stages_[stage];
  for (UINT i = 0; i < count; ++i) {
    // A null array unbinds the whole range, and a null entry unbinds its slot.
    D3D11Buffer* b = buffers ? D3D11Buffer::From(buffers[i]) : nullptr;
    if (b && !(b->desc.BindFlags & D3D11_BIND_CONSTANT_BUFFER)) {
      Warn(call, "slot %u: the buffer is not a constant buffer", start + i);
      // The slot is emptied, not skipped, so the buffer bound there before does not stay in use.
      b = nullptr;
    }
    // Unchanged slots leave the dirty bit alone, so repeating a binding causes no work at the next
    // draw.
    if (s.constants[start + i] == b) continue;
    HoldBuffer(s.constants[start + i], b);
    dirty_ |= kDirtyConstants << stage;
  }
}

// Compares textures, not views: a view of any part of a bound target's texture counts as a
// conflict.
bool D3D11DeviceContext::IsBoundTarget(const D3D11Texture2D* texture) const {
  for (UINT i = 0; i < targetCount_; ++i)
    if (targets_[i] && targets_[i]->texture == texture) return true;
  return depthView_ && depthView_->texture == texture;
}

// Goes through all stages but marks only those that lost a view. The emptied slots are not filled
// again when the target is unbound; the application has to bind the view anew.
void D3D11DeviceContext::UnbindResourcesOf(const D3D11Texture2D* texture) {
  for (int stage = 0; stage < kStages; ++stage)
    for (auto& v : stages_[stage].resources)
      if (v && v->texture == texture) {
        Hold(v, static_cast<D3D11ShaderResourceView*>(nullptr));
        dirty_ |= kDirtyResources << stage;
      }
}

void D3D11DeviceContext::SetShaderResources(int stage, UINT start, UINT count, ID3D11ShaderResourceView* const* views,
                                            const char* call) {
  if (start >= kResourceSlots || count > kResourceSlots - start) return Warn(call, "slots %u+%u", start, count);
  Stage& s = stages_[stage];
  for (UINT i = 0; i < count; ++i) {
    auto* v = views ? D3D11ShaderResourceView::From(views[i]) : nullptr;
    if (v && IsBoundTarget(v->texture)) v = nullptr;  // still bound for output: Direct3D binds null
    // Compared after the target check, so binding a conflicting view to an already empty slot
    // marks nothing.
    if (s.resources[start + i] == v) continue;
    Hold(s.resources[start + i], v);
    dirty_ |= kDirtyResources << stage;
  }
}

void D3D11DeviceContext::SetSamplers(int stage, UINT start, UINT count, ID3D11SamplerState* const* samplers,
                                     const char* call) {
  if (start >= kSamplerSlots || count > kSamplerSlots - start) return Warn(call, "slots %u+%u", start, count);
  Stage& s = stages_[stage];
  for (UINT i = 0; i < count; ++i) {
    auto* v = samplers ? D3D11SamplerState::From(samplers[i]) : nullptr;
    if (s.samplers[start + i] == v) continue;
    Hold(s.samplers[start + i], v);
    // Samplers have no dirty bit of their own and share the one of the stage's resources.
    dirty_ |= kDirtyResources << stage;
  }
}

}  // namespace d3d11

using d3d11::D3D11DeviceContext;
using d3d11::Hold;

namespace {
// The setters below are members of the interface; the friend declaration in D3D11DeviceContext
// lets them write its private state through this reference.
D3D11DeviceContext& Self(ID3D11DeviceContext* c) { return *D3D11DeviceContext::From(c); }
}  // namespace

void ID3D11DeviceContext::IASetInputLayout(ID3D11InputLayout* layout) {
  D3D11DeviceContext& c = Self(this);
  auto* l = layout ? d3d11::D3D11InputLayout::From(layout) : nullptr;
  if (c.inputLayout_ == l) return;
  Hold(c.inputLayout_, l);
  // GL keeps the index buffer binding in the vertex array object, so a layout change that switches
  // vertex arrays needs the index buffer bound again.
  c.dirty_ |= D3D11DeviceContext::kDirtyInput | D3D11DeviceContext::kDirtyIndexBuffer;
}

void ID3D11DeviceContext::IASetVertexBuffers(UINT startSlot, UINT numBuffers, ID3D11Buffer* const* buffers,
                                             const UINT* strides, const UINT* offsets) {
  D3D11DeviceContext& c = Self(this);
  if (startSlot >= d3d11::kVertexSlots || numBuffers > d3d11::kVertexSlots - startSlot)
    return d3d11::Warn("IASetVertexBuffers", "slots %u+%u", startSlot, numBuffers);
  for (UINT i = 0; i < numBuffers; ++i) {
    D3D11DeviceContext::VertexBuffer& v = c.vertexBuffers_[startSlot + i];
    auto* b = buffers ? d3d11::D3D11Buffer::From(buffers[i]) : nullptr;
    // An empty slot records stride and offset as 0, so unbinding it again with other numbers
    // compares equal and marks nothing.
    const UINT stride = b && strides ? strides[i] : 0, offset = b && offsets ? offsets[i] : 0;
    if (v.buffer == b && v.stride == stride && v.offset == offset) continue;
    d3d11::HoldBuffer(v.buffer, b);
    v.stride = stride;
    v.offset = offset;
    c.dirty_ |= D3D11DeviceContext::kDirtyInput;
  }
}

void ID3D11DeviceContext::IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) {
  D3D11DeviceContext& c = Self(this);
  auto* b = buffer ? d3d11::D3D11Buffer::From(buffer) : nullptr;
  // The format matters only with a buffer; a null buffer unbinds whatever the format says. A
  // refused format leaves the earlier index buffer in place.
  if (b && format != DXGI_FORMAT_R16_UINT && format != DXGI_FORMAT_R32_UINT)
    return d3d11::Warn("IASetIndexBuffer", "format %u is not an index format", format);
  d3d11::HoldBuffer(c.indexBuffer_, b);
  // Type and size must change together: R32 gives GL_UNSIGNED_INT with 4 bytes, and otherwise it
  // is GL_UNSIGNED_SHORT with 2.
  c.indexType_ = format == DXGI_FORMAT_R32_UINT ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
  c.indexSize_ = format == DXGI_FORMAT_R32_UINT ? 4 : 2;
  c.indexOffset_ = offset;
  c.dirty_ |= D3D11DeviceContext::kDirtyIndexBuffer;
}

void ID3D11DeviceContext::IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) {
  GLenum mode = d3d11::Topology(topology);
  if (mode == d3d11::kNoTopology && topology != D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED)
    d3d11::Warn("IASetPrimitiveTopology", "topology %u is not supported", unsigned(topology));
  // An unsupported topology replaces the old one with kNoTopology despite the warning. No dirty
  // bit covers this field.
  Self(this).topology_ = mode;
}

// Defines the four setters of one stage. Index selects the entry of stages_ and the shift of the
// dirty bits, so it must stay below kStages. Class instances only cause a warning; the shader is
// bound all the same.
#define TESSARY_STAGE_SETTERS(Prefix, Index, Interface, Concrete)                                                  \
  void ID3D11DeviceContext::Prefix##SetShader(Interface* shader, ID3D11ClassInstance* const*, UINT numInstances) { \
    if (numInstances) d3d11::Warn(#Prefix "SetShader", "class instances are not supported");                       \
    auto* s = shader ? d3d11::Concrete::From(shader) : nullptr;                                                    \
    Self(this).SetShader(Index, s, s ? &s->stage : nullptr);                                                       \
  }                                                                                                                \
  void ID3D11DeviceContext::Prefix##SetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) {     \
    Self(this).SetConstantBuffers(Index, start, count, buffers, #Prefix "SetConstantBuffers");                     \
  }                                                                                                                \
  void ID3D11DeviceContext::Prefix##SetShaderResources(UINT start, UINT count,                                     \
                                                       ID3D11ShaderResourceView* const* views) {                   \
    Self(this).SetShaderResources(Index, start, count, views, #Prefix "SetShaderResources");                       \
  }                                                                                                                \
  void ID3D11DeviceContext::Prefix##SetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) {     \
    Self(this).SetSamplers(Index, start, count, samplers, #Prefix "SetSamplers");                                  \
  }

TESSARY_STAGE_SETTERS(VS, 0, ID3D11VertexShader, D3D11VertexShader)
TESSARY_STAGE_SETTERS(GS, 1, ID3D11GeometryShader, D3D11GeometryShader)
TESSARY_STAGE_SETTERS(PS, 2, ID3D11PixelShader, D3D11PixelShader)
#undef TESSARY_STAGE_SETTERS

void ID3D11DeviceContext::RSSetState(ID3D11RasterizerState* state) {
  D3D11DeviceContext& c = Self(this);
  auto* s = state ? d3d11::D3D11RasterizerState::From(state) : nullptr;
  if (c.rasterizer_ == s) return;
  Hold(c.rasterizer_, s);
  // Direct3D 11 keeps the scissor enable in the rasterizer state, so the scissors have to be
  // looked at again as well.
  c.dirty_ |= D3D11DeviceContext::kDirtyRasterizer | D3D11DeviceContext::kDirtyScissors;
}

void ID3D11DeviceContext::RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports) {
  D3D11DeviceContext& c = Self(this);
  // A count of 0 is valid, even with a null array, and leaves no viewport recorded.
  if (count > d3d11::kMaxViewports || (count && !viewports))
    return d3d11::Warn("RSSetViewports", "%u viewports", count);
  for (UINT i = 0; i < count; ++i) c.viewports_[i] = viewports[i];
  c.viewportCount_ = count;
  c.dirty_ |= D3D11DeviceContext::kDirtyViewports;
}

void ID3D11DeviceContext::RSGetViewports(UINT* count, D3D11_VIEWPORT* viewports) {
  D3D11DeviceContext& c = Self(this);
  if (!count) return;
  // Without an array the call is a query for the number of viewports.
  if (!viewports) {
    *count = c.viewportCount_;
    return;
  }
  // Copies the smaller of the two counts and reports it back: with 2 recorded, room for 4 yields 2
  // and room for 1 yields 1.
  const UINT copied = *count < c.viewportCount_ ? *count : c.viewportCount_;
  for (UINT i = 0; i < copied; ++i) viewports[i] = c.viewports_[i];
  *count = copied;
}

void ID3D11DeviceContext::RSSetScissorRects(UINT count, const D3D11_RECT* rects) {
  D3D11DeviceContext& c = Self(this);
  // Scissors share the viewport limit, since both arrays hold kMaxViewports entries.
  if (count > d3d11::kMaxViewports || (count && !rects)) return d3d11::Warn("RSSetScissorRects", "%u rectangles", count);
  for (UINT i = 0; i < count; ++i) c.scissors_[i] = rects[i];
  c.scissorCount_ = count;
  c.dirty_ |= D3D11DeviceContext::kDirtyScissors;
}

void ID3D11DeviceContext::OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views,
                                             ID3D11DepthStencilView* depthView) {
  D3D11DeviceContext& c = Self(this);
  if (count > d3d11::kMaxTargets) return d3d11::Warn("OMSetRenderTargets", "%u targets", count);
  // Runs over all slots, not just count, to release the rest: after three targets, a call with one
  // empties slots 1 and 2.
  for (UINT i = 0; i < d3d11::kMaxTargets; ++i) {
    auto* v = i < count && views ? d3d11::D3D11RenderTargetView::From(views[i]) : nullptr;
    Hold(c.targets_[i], v);
    // Unbinding by texture clears the views of every stage, so the new target cannot be sampled
    // while it is drawn to.
    if (v) c.UnbindResourcesOf(v->texture);
  }
  // Null entries within count are included, so a reader of the targets has to check each for null.
  c.targetCount_ = count;
  Hold(c.depthView_, depthView ? d3d11::D3D11DepthStencilView::From(depthView) : nullptr);
  if (c.depthView_) c.UnbindResourcesOf(c.depthView_->texture);
  c.dirty_ |= D3D11DeviceContext::kDirtyFramebuffer;
}

void ID3D11DeviceContext::OMSetBlendState(ID3D11BlendState* state, const FLOAT blendFactor[4], UINT sampleMask) {
  D3D11DeviceContext& c = Self(this);
  // Null is recorded as null; Blend() puts the default in its place when the state is read.
  Hold(c.blend_, state ? d3d11::D3D11BlendState::From(state) : nullptr);
  for (int i = 0; i < 4; ++i) c.blendFactor_[i] = blendFactor ? blendFactor[i] : 1.0f;
  c.sampleMask_ = sampleMask;
  c.dirty_ |= D3D11DeviceContext::kDirtyBlend;
}

void ID3D11DeviceContext::OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT stencilRef) {
  D3D11DeviceContext& c = Self(this);
  Hold(c.depthStencil_, state ? d3d11::D3D11DepthStencilState::From(state) : nullptr);
  c.stencilRef_ = stencilRef;
  // The reference value shares the state's bit, so changing it alone has the depth-stencil state
  // applied again.
  c.dirty_ |= D3D11DeviceContext::kDirtyDepthStencil;
}

void ID3D11DeviceContext::ClearState() { Self(this).ReleaseAll(); }

void ID3D11DeviceContext::Flush() {
  D3D11DeviceContext& c = Self(this);
  // GL commands go to whichever context is current, so the device's must be made current before
  // the flush.
  c.device_->MakeCurrent();
  c.flushes.Flush();
}
