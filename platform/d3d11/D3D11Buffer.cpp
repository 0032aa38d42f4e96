/*
 * Creates GL-backed Direct3D buffers, hands out memory for maps and tracks where each buffer's
 * content currently lives. CreateBuffer checks the call, Validate the description, and Create
 * picks the storage by usage; later maps give a dynamic buffer a new ring chunk or rotate it
 * through its alternates. inRing_, chunk_ and own_ together decide what Name returns, so
 * MapDiscard and LeaveRing call Moved after changing them. Create and the destructor make the
 * device's GL context current themselves; the map methods, Unmap and LeaveRing rely on their
 * caller for that.
 */
#include "platform/d3d11/D3D11Buffer.h"

#include <cstring>

#include "platform/d3d11/D3D11Context.h"
#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/D3D11FaultInjection.h"
#include "platform/d3d11/D3D11Log.h"

namespace d3d11 {
namespace {
// A storage of a dynamic buffer larger than a ring segment.
// Written only through unsynchronized maps, after its fence, so the driver
// never copies or reallocates it.
GLuint CreateAlternate(GLsizeiptr size, const void* initial) {
  GLuint name = 0;
  glCreateBuffers(1, &name);
  // This storage accepts only what its flags name: the write bit permits the maps, the dynamic bit
  // glNamedBufferSubData. A null initial leaves the content undefined.
  glNamedBufferStorage(name, size, initial, GL_MAP_WRITE_BIT | GL_DYNAMIC_STORAGE_BIT);
  return name;
}

const IID* const kBufferInterfaces[] = {&IID_ID3D11DeviceChild, &IID_ID3D11Resource, &IID_ID3D11Buffer, nullptr};

constexpr UINT kKnownBindFlags = D3D11_BIND_VERTEX_BUFFER | D3D11_BIND_INDEX_BUFFER | D3D11_BIND_CONSTANT_BUFFER |
                                 D3D11_BIND_SHADER_RESOURCE;

HRESULT Validate(const D3D11_BUFFER_DESC& d, const D3D11_SUBRESOURCE_DATA* data) {
  const char* call = "CreateBuffer";
  if (d.ByteWidth == 0) return Fail(E_INVALIDARG, call, "ByteWidth is 0");
  // Unknown flags give E_NOTIMPL rather than E_INVALIDARG, which tells an unsupported buffer from
  // a malformed description.
  if (d.BindFlags & ~kKnownBindFlags) return Fail(E_NOTIMPL, call, "bind flags 0x%x are not supported", d.BindFlags);
  // The limit is 4096 elements of 16 bytes: 20 bytes fail on the remainder, 65552 on the size, and
  // 256 pass.
  if ((d.BindFlags & D3D11_BIND_CONSTANT_BUFFER) &&
      (d.ByteWidth % 16 != 0 || d.ByteWidth > D3D11_REQ_CONSTANT_BUFFER_ELEMENT_COUNT * 16))
    return Fail(E_INVALIDARG, call, "a constant buffer of %u bytes (multiples of 16, at most 65536)", d.ByteWidth);
  if ((d.BindFlags & D3D11_BIND_CONSTANT_BUFFER) && (d.BindFlags & ~UINT(D3D11_BIND_CONSTANT_BUFFER)))
    return Fail(E_INVALIDARG, call, "a constant buffer cannot have other bind flags");
  switch (d.Usage) {
    case D3D11_USAGE_DEFAULT:
      if (d.CPUAccessFlags) return Fail(E_INVALIDARG, call, "default usage with CPU access");
      break;
    case D3D11_USAGE_IMMUTABLE:
      if (d.CPUAccessFlags) return Fail(E_INVALIDARG, call, "immutable usage with CPU access");
      if (!data || !data->pSysMem) return Fail(E_INVALIDARG, call, "immutable usage without initial data");
      break;
    case D3D11_USAGE_DYNAMIC:
      // The comparison is exact, so read and write access together are refused too.
      if (d.CPUAccessFlags != D3D11_CPU_ACCESS_WRITE)
        return Fail(E_INVALIDARG, call, "dynamic usage needs exactly CPU write access");
      if (d.BindFlags == 0) return Fail(E_INVALIDARG, call, "dynamic usage without bind flags");
      break;
    case D3D11_USAGE_STAGING:
      if (d.BindFlags) return Fail(E_INVALIDARG, call, "staging usage with bind flags");
      if (!d.CPUAccessFlags) return Fail(E_INVALIDARG, call, "staging usage without CPU access");
      break;
    default:
      return Fail(E_INVALIDARG, call, "unknown usage %u", unsigned(d.Usage));
  }
  if (data && !data->pSysMem) return Fail(E_INVALIDARG, call, "initial data without memory");
  return S_OK;
}
}  // namespace

D3D11Buffer::D3D11Buffer(D3D11Device* device, const D3D11_BUFFER_DESC& d)
    : ID3D11Buffer(kBufferInterfaces, device, D3D11_RESOURCE_DIMENSION_BUFFER), desc(d) {}

HRESULT D3D11Buffer::Create(D3D11Device* device, const D3D11_BUFFER_DESC& desc, const D3D11_SUBRESOURCE_DATA* data,
                            D3D11Buffer** out) {
  HRESULT hr = Validate(desc, data);
  if (FAILED(hr)) return hr;
  device->MakeCurrent();
  auto* b = new D3D11Buffer(device, desc);
  const void* initial = data ? data->pSysMem : nullptr;
  const GLsizeiptr size = desc.ByteWidth;
  switch (desc.Usage) {
    case D3D11_USAGE_STAGING:
      // Staging usage gets no GL object: own_ stays 0, and the bytes are zero unless initial data
      // replaces them.
      b->system_.assign(desc.ByteWidth, 0);
      if (initial) std::memcpy(b->system_.data(), initial, desc.ByteWidth);
      break;
    case D3D11_USAGE_DYNAMIC:
      if (desc.ByteWidth <= device->Ring().SegmentBytes()) {
        // Starts in the ring, with its initial data (or zeros).
        void* p = b->MapDiscard();
        if (initial)
          std::memcpy(p, initial, desc.ByteWidth);
        else
          std::memset(p, 0, desc.ByteWidth);
      } else {
        b->own_ = CreateAlternate(size, initial);
        // A non-empty alternates_ is what sends later discard maps down the rotating path. The
        // first entry is the storage own_ already names, with no fence yet.
        b->alternates_.push_back({b->own_, nullptr});
      }
      break;
    default:
      glCreateBuffers(1, &b->own_);
      // Default usage keeps the dynamic bit so that glNamedBufferSubData can update it; flags of 0
      // let the client neither map nor update an immutable buffer.
      glNamedBufferStorage(b->own_, size, initial,
                           desc.Usage == D3D11_USAGE_DEFAULT ? GLbitfield(GL_DYNAMIC_STORAGE_BIT) : 0);
      break;
  }
  *out = b;
  return S_OK;
}

D3D11Buffer::~D3D11Buffer() {
  device_->MakeCurrent();
  if (inRing_) {
    device_->Ring().Retire(chunk_);
    device_->RemoveRingBuffer(this);
  }
  if (ownMapped_) glUnmapNamedBuffer(own_);
  // With alternates, own_ is one of their names and the loop below deletes it; deleting it here as
  // well would delete it twice.
  if (alternates_.empty()) device_->DeleteBuffer(own_);
  for (const Alternate& a : alternates_) {
    device_->DeleteBuffer(a.name);
    if (a.readers) glDeleteSync(a.readers);
  }
}

// Must be paired with Offset, since a chunk's name is that of the whole ring. Both can change at a
// discard map, so a caller should not keep them.
GLuint D3D11Buffer::Name() const { return inRing_ ? device_->Ring().Buffer() : own_; }

void* D3D11Buffer::MapDiscard() {
  if (!alternates_.empty()) {
    Alternate& next = NextAlternate();
    if (next.readers) {
      // NextAlternate may hand back a storage the GPU is still reading. The flush bit pushes a
      // fence that is still queued to the GPU; without it this endless wait might never finish.
      glClientWaitSync(next.readers, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
      glDeleteSync(next.readers);
      next.readers = nullptr;
    }
    own_ = next.name;
    void* p = glMapNamedBufferRange(own_, 0, desc.ByteWidth, GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    ownMapped_ = p != nullptr;
    Moved();
    return p;
  }
  UploadRing& ring = device_->Ring();
  UploadRing::Chunk chunk;
  // A failed allocation returns before anything changes, so the buffer keeps its old chunk and
  // content. If the allocation made this buffer leave the ring, inRing_ is false by the test below
  // and the buffer is registered again.
  if (!ring.Allocate(desc.ByteWidth, &chunk)) return nullptr;
  // Retire after allocating: the old chunk must stay live while the ring may
  // still relocate it during the allocation.
  if (inRing_)
    ring.Retire(chunk_);
  else
    device_->AddRingBuffer(this);
  inRing_ = true;
  chunk_ = chunk;
  Moved();
  return ring.Pointer(chunk.offset);
}

// Fences the current storage, then picks the one to write next: an idle one, else a new one, else
// the oldest. own_ must name an entry of alternates_, or current stays null.
D3D11Buffer::Alternate& D3D11Buffer::NextAlternate() {
  // The draws so far may read the current storage.
  Alternate* current = nullptr;
  for (Alternate& a : alternates_)
    if (a.name == own_) current = &a;
  // The new fence comes later in the command stream and so covers whatever the old one guarded.
  if (current->readers) glDeleteSync(current->readers);
  current->readers = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  const std::size_t at = std::size_t(current - alternates_.data());
  // Round from the current one: the first met is the one written longest ago.
  for (std::size_t step = 1; step < alternates_.size(); ++step) {
    // With three storages and the current one at 1, this looks at 2 and then at 0.
    Alternate& a = alternates_[(at + step) % alternates_.size()];
    if (!a.readers) return a;
    // A timeout of 0 only polls, so a busy storage is passed over without blocking.
    const GLenum state = glClientWaitSync(a.readers, 0, 0);
    if (state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED) return a;
  }
  if (alternates_.size() < kMostAlternates) {
    // Inserting right behind the current one keeps the order by age: with at = 1 of three, the new
    // storage takes index 2 and the oldest moves to 3. The insertion may reallocate the vector,
    // which invalidates current; the index at stays good.
    alternates_.insert(alternates_.begin() + std::ptrdiff_t(at) + 1,
                       {CreateAlternate(GLsizeiptr(desc.ByteWidth), nullptr), nullptr});
    return alternates_[at + 1];
  }
  // All storages are busy and no more may be added. The oldest should finish first, and MapDiscard
  // waits for its fence.
  return alternates_[(at + 1) % alternates_.size()];
}

// The content stays where it is, so Moved is not needed. A ring chunk is reached through the
// ring's own pointer and leaves ownMapped_ false, which makes Unmap do nothing for it.
void* D3D11Buffer::MapNoOverwrite() {
  if (inRing_) return device_->Ring().Pointer(chunk_.offset);
  void* p = glMapNamedBufferRange(own_, 0, desc.ByteWidth, GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
  ownMapped_ = p != nullptr;
  return p;
}

void D3D11Buffer::Unmap() {
  if (ownMapped_) {
    glUnmapNamedBuffer(own_);
    ownMapped_ = false;
  }
}

void D3D11Buffer::LeaveRing(std::uint32_t segment) {
  if (!InRingSegment(segment)) return;
  UploadRing& ring = device_->Ring();
  const std::uint8_t* content = ring.Pointer(chunk_.offset);
  // own_ survives a return to the ring, so a second departure refills the same storage instead of
  // creating another; ByteWidth is the same each time.
  if (!own_) {
    glCreateBuffers(1, &own_);
    glNamedBufferStorage(own_, desc.ByteWidth, content, GL_DYNAMIC_STORAGE_BIT);
  } else {
    glNamedBufferSubData(own_, 0, desc.ByteWidth, content);
  }
  // The copy above has to come first: once retired, the chunk may be handed out and overwritten.
  ring.Retire(chunk_);
  device_->RemoveRingBuffer(this);
  inRing_ = false;
  Moved();
}

void D3D11Buffer::Moved() {
  // A buffer in no context slot needs no marking, because binding it later sets the dirty bit
  // anyway.
  if (contextBindings) device_->Context().OnBufferMoved(*this);
}

}  // namespace d3d11

void ID3D11Buffer::GetDesc(D3D11_BUFFER_DESC* desc) {
  if (desc) *desc = d3d11::D3D11Buffer::From(this)->desc;
}

HRESULT ID3D11Device::CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                                   ID3D11Buffer** buffer) {
  d3d11::NullOut(buffer);
  if (desc == nullptr) return d3d11::Fail(E_INVALIDARG, "CreateBuffer", "no description");
  // Asked before Validate runs, so a refused creation reports out of memory even if the
  // description is invalid too.
  if (d3d11::CreationRefused(d3d11::CreationKind::Buffer, "CreateBuffer")) return E_OUTOFMEMORY;
  d3d11::D3D11Buffer* created = nullptr;
  HRESULT hr = d3d11::D3D11Buffer::Create(d3d11::D3D11Device::From(this), *desc, initialData, &created);
  if (FAILED(hr)) return hr;
  return d3d11::HandOut(created, buffer);
}
