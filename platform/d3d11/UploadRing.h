// The device's upload ring: one persistently mapped GL buffer that every
// dynamic buffer's WRITE_DISCARD map takes a fresh chunk of, so a map never
// waits for the GPU and never shows it a half-written buffer.
//
// Safety: a segment is written again only after a fence says the GPU is done
// with it. A chunk stays "live" while it is the current content of its
// buffer; the fence of a segment is placed once the head has left it and its
// last live chunk was replaced (draws that read a chunk were all issued before
// it was replaced). A buffer left unmapped for a whole lap still has a live
// chunk when the head comes round: the ring then waits for the GPU once and
// hands such buffers to `relocate`, which copies them to storage of their own.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/d3d11/RingAllocator.h"

namespace d3d11 {

class UploadRing {
 public:
  struct Chunk {
    std::uint32_t offset;
    std::uint32_t segment;
  };

  // `relocate(segment)` must move every live chunk of that segment elsewhere
  // (calling Retire for each).
  UploadRing(std::uint32_t segmentBytes, std::uint32_t segmentCount, std::uint32_t alignment,
             std::function<void(std::uint32_t)> relocate);
  ~UploadRing();
  UploadRing(const UploadRing&) = delete;
  UploadRing& operator=(const UploadRing&) = delete;

  bool Valid() const { return mapping_ != nullptr; }
  // A live chunk of `size` bytes; false when it exceeds one segment.
  bool Allocate(std::uint32_t size, Chunk* chunk);
  // The chunk is no longer the current content of its buffer.
  void Retire(const Chunk& chunk);

  GLuint Buffer() const { return buffer_; }
  std::uint8_t* Pointer(std::uint32_t offset) const { return mapping_ + offset; }
  std::uint32_t Alignment() const { return allocator_.Alignment(); }
  std::uint32_t SegmentBytes() const { return allocator_.SegmentBytes(); }
  // How often the ring had to wait for the GPU (tests, benchmarks).
  std::uint64_t Waits() const { return waits_; }

 private:
  void PlaceFence(std::uint32_t segment);
  void WaitFence(std::uint32_t segment);
  void Enter(std::uint32_t segment);

  RingAllocator allocator_;
  std::function<void(std::uint32_t)> relocate_;
  GLuint buffer_ = 0;
  std::uint8_t* mapping_ = nullptr;
  std::vector<std::uint32_t> live_;
  std::vector<GLsync> fences_;
  std::vector<bool> fenceOwed_;  // left with live chunks: fence when they retire
  std::uint64_t waits_ = 0;
};

}  // namespace d3d11
