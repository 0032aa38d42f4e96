// Threads with GL contexts that share objects with the device's context, each
// drawing one part of a split draw (SplitDraw.h) into its own layer of the
// partial targets (SplitTargets.h). A worker replays what the snapshot holds:
// the device's own programs, buffers and state objects, read by GL name; it
// owns only what GL does not share between contexts (its vertex arrays,
// program pipelines and framebuffer). Its depth ends as 24-bit integers in the
// targets' depth buffer, where the merge reads it exactly.
#pragma once

#include <epoxy/gl.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/d3d11/D3D11Shader.h"
#include "platform/d3d11/D3D11State.h"

namespace d3d11 {

struct SplitTargets;

// The recorded state of the draw being split, in GL terms. The pointers stay
// valid while the draw runs: the device's thread waits inside it.
struct SplitSnapshot {
  GLuint programs[3] = {};  // vertex, geometry, pixel stage (0: none)
  std::uint64_t stageIds[3] = {};
  const VertexFormat* format = nullptr;  // null: no input layout
  std::uint64_t formatHash = 0;
  struct Stream {
    GLuint buffer = 0;
    GLintptr offset = 0;
    GLsizei stride = 0;
  };
  std::uint32_t slotMask = 0;  // slots the layout reads
  Stream streams[32];
  struct Uniform {
    int binding;
    GLuint buffer;
    GLintptr offset;
    GLsizeiptr size;
  };
  std::vector<Uniform> uniforms;
  const D3D11RasterizerState* rasterizer = nullptr;
  const D3D11DepthStencilState* depthStencil = nullptr;
  float viewport[6] = {};  // x, y, width, height, near, far
  GLenum topology = GL_TRIANGLES;
  GLuint indexBuffer = 0;
  GLenum indexType = GL_UNSIGNED_INT;
  GLintptr indexOffset = 0;  // bytes into indexBuffer of the first index drawn
  GLsizei indexCount = 0;
  GLint baseVertex = 0;
  GLuint instancesPerFlush = 1;
};

// Draws instances [first, first + count) of the snapshot's draw with the
// state bound on the calling context, in batches of at most `perFlush`
// instances, each followed by a FlushThrottle's flush that leaves at most
// `batchesInFlight` batches waiting in the driver besides the one being sent:
// the driver bins a batch whole before it draws it, and every context's bins
// count towards the program's memory (the swarm's are about 60 kB an
// instance at 1920 x 1080).
void DrawSplitInstances(const SplitSnapshot& s, GLuint first, GLuint count, GLuint perFlush, int batchesInFlight);

// The batch of a context that waits for its own batches only: smaller as the
// target grows (160 instances at 1280 x 720, 71 at 1920 x 1080), and never
// above `callerPerFlush` (0: no bound of the caller's).
GLuint SmallBatchInstances(GLsizei width, GLsizei height, GLuint callerPerFlush);

// Instances [first, first + count) into layer `layer` of the targets.
struct SplitPart {
  GLuint first = 0, count = 0;
  int layer = 0;
};

class SplitWorkers {
 public:
  // `count` workers whose contexts share with the EGL context current on this
  // thread; null (one log line) when there is none or a context cannot be
  // made.
  static std::unique_ptr<SplitWorkers> Create(int count);
  ~SplitWorkers();
  SplitWorkers(const SplitWorkers&) = delete;
  SplitWorkers& operator=(const SplitWorkers&) = delete;

  int Count() const { return static_cast<int>(workers_.size()); }
  // Part i goes to worker i (at most Count() parts). Returns at once.
  void Start(const SplitSnapshot& snapshot, const SplitTargets& targets, const std::vector<SplitPart>& parts);
  // Waits for the parts started; true when every one was drawn and its
  // results are complete.
  bool Wait();

  struct Worker;

 private:
  SplitWorkers() = default;
  void Run(Worker& worker);

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::uint64_t job_ = 0;  // the job started last
  int pending_ = 0;
  bool failed_ = false;
  bool stopping_ = false;
  const SplitSnapshot* snapshot_ = nullptr;
  const SplitTargets* targets_ = nullptr;
  std::vector<SplitPart> parts_;
  std::vector<std::unique_ptr<Worker>> workers_;
  std::vector<std::thread> threads_;
};

}  // namespace d3d11
