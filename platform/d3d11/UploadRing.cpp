/*
 * Hands out chunks of one mapped buffer, with a fence per segment between CPU writes and GPU
 * reads. When Allocate moves the head on, the segment left behind gets its fence at once if no
 * chunk in it is live, and otherwise when Retire brings its count in live_ to zero. The segment
 * entered is waited for before the chunk is returned. Each chunk must be retired exactly once, or
 * that count goes wrong.
 */
#include "platform/d3d11/UploadRing.h"

namespace d3d11 {

UploadRing::UploadRing(std::uint32_t segmentBytes, std::uint32_t segmentCount, std::uint32_t alignment,
                       std::function<void(std::uint32_t)> relocate)
    : allocator_(segmentBytes, segmentCount, alignment),
      relocate_(std::move(relocate)),
      live_(segmentCount, 0),
      fences_(segmentCount, nullptr),
      fenceOwed_(segmentCount, false) {
  const GLsizeiptr size = GLsizeiptr(segmentBytes) * segmentCount;
  const GLbitfield flags = GL_MAP_WRITE_BIT | GL_MAP_READ_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
  glCreateBuffers(1, &buffer_);
  glNamedBufferStorage(buffer_, size, nullptr, flags);
  mapping_ = static_cast<std::uint8_t*>(glMapNamedBufferRange(buffer_, 0, size, flags));
}

UploadRing::~UploadRing() {
  for (GLsync fence : fences_)
    if (fence) glDeleteSync(fence);
  if (mapping_) glUnmapNamedBuffer(buffer_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

bool UploadRing::Allocate(std::uint32_t size, Chunk* chunk) {
  RingAllocator::Allocation a;
  if (!allocator_.Allocate(size, &a)) return false;
  if (a.left >= 0) {
    if (live_[a.left] == 0)
      PlaceFence(a.left);
    else
      fenceOwed_[a.left] = true;
  }
  if (a.entered >= 0) Enter(static_cast<std::uint32_t>(a.entered));
  ++live_[a.segment];
  chunk->offset = a.offset;
  chunk->segment = a.segment;
  return true;
}

void UploadRing::Retire(const Chunk& chunk) {
  if (--live_[chunk.segment] == 0 && fenceOwed_[chunk.segment]) {
    fenceOwed_[chunk.segment] = false;
    PlaceFence(chunk.segment);
  }
}

void UploadRing::Enter(std::uint32_t segment) {
  if (live_[segment] > 0) {
    // Buffers still showing chunks of this segment: wait until the GPU is
    // done with everything issued so far, then move them out.
    fenceOwed_[segment] = false;
    // Draws issued up to now may have read the live chunks, so an older fence would not cover
    // them.
    PlaceFence(segment);
    WaitFence(segment);
    relocate_(segment);
    fenceOwed_[segment] = false;
    return;
  }
  WaitFence(segment);
}

void UploadRing::PlaceFence(std::uint32_t segment) {
  if (fences_[segment]) glDeleteSync(fences_[segment]);
  fences_[segment] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void UploadRing::WaitFence(std::uint32_t segment) {
  GLsync fence = fences_[segment];
  if (!fence) return;
  fences_[segment] = nullptr;
  // Polls without a timeout first, so that waits_ counts only real waits.
  GLenum status = glClientWaitSync(fence, 0, 0);
  if (status != GL_ALREADY_SIGNALED && status != GL_CONDITION_SATISFIED) {
    ++waits_;
    while (true) {
      // The flush bit makes sure the fence reaches the GPU; a failed wait also ends the loop.
      status = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
      if (status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED || status == GL_WAIT_FAILED) break;
    }
  }
  glDeleteSync(fence);
}

}  // namespace d3d11
