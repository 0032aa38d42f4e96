#include "platform/d3d11/RingAllocator.h"

namespace d3d11 {

namespace {
std::uint64_t AlignUp(std::uint64_t value, std::uint32_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}
}  // namespace

RingAllocator::RingAllocator(std::uint32_t segmentBytes, std::uint32_t segmentCount, std::uint32_t alignment)
    : segmentBytes_(segmentBytes), segmentCount_(segmentCount), alignment_(alignment ? alignment : 1) {}

bool RingAllocator::Allocate(std::uint32_t size, Allocation* out) {
  // Offsets are aligned in the whole ring, so segment sizes need not be
  // multiples of the alignment.
  auto startIn = [&](std::uint32_t segment, std::uint32_t used) {
    std::uint64_t base = std::uint64_t(segment) * segmentBytes_;
    return AlignUp(base + used, alignment_) - base;
  };
  if (startIn(0, 0) + size > segmentBytes_) return false;
  out->entered = -1;
  out->left = -1;
  std::uint64_t start = startIn(head_, used_);
  if (start + size > segmentBytes_) {
    out->left = static_cast<int>(head_);
    head_ = (head_ + 1) % segmentCount_;
    out->entered = static_cast<int>(head_);
    start = startIn(head_, 0);
    if (start + size > segmentBytes_) {  // an unaligned segment start left too little room
      out->left = -1;
      head_ = (head_ + segmentCount_ - 1) % segmentCount_;
      return false;
    }
  }
  used_ = static_cast<std::uint32_t>(start + size);
  out->segment = head_;
  out->offset = static_cast<std::uint32_t>(std::uint64_t(head_) * segmentBytes_ + start);
  return true;
}

}  // namespace d3d11
