#include "platform/d3d11/FlushThrottle.h"

namespace d3d11 {

FlushThrottle::~FlushThrottle() {
  for (GLsync fence : fences_) glDeleteSync(fence);
}

void FlushThrottle::Flush() {
  GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  if (fence) fences_.push_back(fence);
  // Signalled fences go first, without waiting.
  while (!fences_.empty() && glClientWaitSync(fences_.front(), 0, 0) != GL_TIMEOUT_EXPIRED) {
    glDeleteSync(fences_.front());
    fences_.pop_front();
  }
  if (int(fences_.size()) <= inFlight_) return;
  ++waits_;
  // Every fence is flushed already, so the wait cannot stall on unsent work.
  while (int(fences_.size()) > inFlight_) {
    while (glClientWaitSync(fences_.front(), 0, 1000000000ull) == GL_TIMEOUT_EXPIRED) {
    }
    glDeleteSync(fences_.front());
    fences_.pop_front();
  }
}

}  // namespace d3d11
