// Where the next write-discard lands in the upload ring: the ring is cut into
// segments; an allocation never straddles two, and every offset is a multiple
// of the alignment (the device's uniform-buffer offset alignment, so that a
// constant buffer can be bound at any chunk). Pure arithmetic, no GL.
#pragma once

#include <cstdint>

namespace d3d11 {

class RingAllocator {
 public:
  RingAllocator(std::uint32_t segmentBytes, std::uint32_t segmentCount, std::uint32_t alignment);

  struct Allocation {
    std::uint32_t offset;  // bytes from the start of the ring
    std::uint32_t segment;
    int entered;  // the segment this allocation moved into, or -1 when it stayed
    int left;     // the segment it left, or -1
  };
  // False when `size` exceeds one segment.
  bool Allocate(std::uint32_t size, Allocation* out);

  std::uint32_t SegmentBytes() const { return segmentBytes_; }
  std::uint32_t SegmentCount() const { return segmentCount_; }
  std::uint32_t Alignment() const { return alignment_; }
  std::uint32_t HeadSegment() const { return head_; }

 private:
  std::uint32_t segmentBytes_, segmentCount_, alignment_;
  std::uint32_t head_ = 0;   // segment being filled
  std::uint32_t used_ = 0;   // bytes used in it
};

}  // namespace d3d11
