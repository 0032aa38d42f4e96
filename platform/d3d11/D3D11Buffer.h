// ID3D11Buffer on GL buffers. Where the content lives:
// - default and immutable usage: a GL buffer of its own;
// - dynamic usage: a chunk of the device's upload ring, a new one at every
//   WRITE_DISCARD map (a buffer larger than one ring segment takes GL
//   storages of its own in turn instead, each again once the draws that read
//   it are done, two for a buffer written once a frame: orphaning would have
//   the driver allocate, and fault in, new storage at every map); a chunk
//   left alone for a whole lap of the ring moves to storage of its own;
// - staging usage: system memory.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3d11/D3D11.h"
#include "platform/d3d11/UploadRing.h"

namespace d3d11 {

class D3D11Buffer final : public ID3D11Buffer {
 public:
  static HRESULT Create(D3D11Device* device, const D3D11_BUFFER_DESC& desc, const D3D11_SUBRESOURCE_DATA* data,
                        D3D11Buffer** out);
  static D3D11Buffer* From(ID3D11Buffer* buffer) { return static_cast<D3D11Buffer*>(buffer); }

  // The GL buffer and offset that hold the current content.
  GLuint Name() const;
  GLintptr Offset() const { return inRing_ ? chunk_.offset : 0; }

  // WRITE_DISCARD: fresh storage the GPU does not read; null on failure.
  void* MapDiscard();
  // WRITE_NO_OVERWRITE: the current storage.
  void* MapNoOverwrite();
  void Unmap();
  // Moves a ring chunk into storage of its own (the ring comes round).
  void LeaveRing(std::uint32_t segment);
  bool InRingSegment(std::uint32_t segment) const { return inRing_ && chunk_.segment == segment; }

  std::vector<std::uint8_t>& System() { return system_; }  // staging content
  D3D11_BUFFER_DESC desc;
  // How many context slots hold this buffer; a move then rebinds them.
  std::uint32_t contextBindings = 0;

 private:
  D3D11Buffer(D3D11Device* device, const D3D11_BUFFER_DESC& desc);
  ~D3D11Buffer() override;
  void Moved();

  // --- GL objects ---
  GLuint own_ = 0;         // storage of its own (non-dynamic, large dynamic, or left the ring)
  // Large dynamic: the storages own_ takes in turn, each with the fence of
  // the draws that may still read it (null: none).
  struct Alternate {
    GLuint name;
    GLsync readers;
  };
  static constexpr std::size_t kMostAlternates = 4;
  std::vector<Alternate> alternates_;
  Alternate& NextAlternate();
  bool ownMapped_ = false;
  bool inRing_ = false;
  UploadRing::Chunk chunk_{};
  std::vector<std::uint8_t> system_;
};

}  // namespace d3d11
