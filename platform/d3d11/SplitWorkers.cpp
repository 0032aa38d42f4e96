/*
 * Splits one instanced draw over a pool of threads, each with its own surfaceless EGL context that
 * shares objects with the device's. Start publishes a job under the mutex and raises job_; each
 * thread in Run notices the new number, copies its part and calls Worker::Draw outside the lock,
 * and Wait returns once pending_ is down to zero. Draw clears its layer's depth, replays the
 * snapshot's state, draws its instances in batches and copies the depth out as integers. Start
 * keeps pointers to the snapshot and targets, so both must stay alive and unchanged until Wait
 * returns, and Wait must come before the next Start.
 */
#include "platform/d3d11/SplitWorkers.h"

#include <epoxy/egl.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/d3d11/ContextConventions.h"
#include "platform/d3d11/D3D11Context.h"
#include "platform/d3d11/D3D11Log.h"
#include "platform/d3d11/FlushThrottle.h"
#include "platform/d3d11/GlState.h"
#include "platform/d3d11/SplitTargets.h"

namespace d3d11 {

// Touched by its own thread alone once that thread runs, so nothing in it needs the lock. Create
// fills in display and context beforehand.
struct SplitWorkers::Worker {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  std::uint64_t seen = 0;  // the last job looked at
  GlState gl;
  std::map<std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>, GLuint> pipelines;
  std::map<std::uint64_t, GLuint> vertexArrays;  // by format hash
  GLuint framebuffer = 0;
  // GL may give new textures the names of deleted ones, so comparing names would miss a
  // reallocation; the generation does not.
  std::uint64_t framebufferGeneration = 0;
  int framebufferLayer = -1;

  bool Draw(const SplitSnapshot& s, const SplitTargets& t, const SplitPart& part);
  GLuint Pipeline(const SplitSnapshot& s);
  GLuint VertexArray(const SplitSnapshot& s);
  bool BindFramebuffer(const SplitTargets& t, int layer);
  void Release();
};

namespace {

// A worker's batches in instance-pixels (instances times the target's
// pixels, which the bins of a batch grow with).
constexpr double kWorkerBatchInstancePixels = 160.0 * 1280 * 720;
// The direct state access calls and glGetTextureSubImage used below are core from GL 4.5 on.
const EGLint kContextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 5,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};

}  // namespace

// Must run on the thread where the device's context is current, as that context is the one shared
// with.
std::unique_ptr<SplitWorkers> SplitWorkers::Create(int count) {
  if (count < 1) return nullptr;
  const EGLDisplay display = eglGetCurrentDisplay();
  const EGLContext share = eglGetCurrentContext();
  if (display == EGL_NO_DISPLAY || share == EGL_NO_CONTEXT) {
    Warn("SplitDraw", "the device's context is not an EGL context; draws are not split");
    return nullptr;
  }
  if (!epoxy_has_egl_extension(display, "EGL_KHR_no_config_context") ||
      !epoxy_has_egl_extension(display, "EGL_KHR_surfaceless_context")) {
    Warn("SplitDraw", "EGL cannot make surfaceless contexts without a config here; draws are not split");
    return nullptr;
  }
  std::unique_ptr<SplitWorkers> pool(new SplitWorkers());
  for (int i = 0; i < count; ++i) {
    auto worker = std::make_unique<Worker>();
    worker->display = display;
    worker->context = eglCreateContext(display, EGL_NO_CONFIG_KHR, share, kContextAttributes);
    if (worker->context == EGL_NO_CONTEXT) {
      Warn("SplitDraw", "no shared context for worker %d (EGL error 0x%x); draws are not split", i, eglGetError());
      return nullptr;  // the pool destroys the contexts made so far
    }
    pool->workers_.push_back(std::move(worker));
  }
  // Threads start only after every context exists and workers_ is full: Run walks workers_ without
  // the lock, and a failure above can return while there is no thread to stop.
  for (auto& worker : pool->workers_) {
    Worker* w = worker.get();
    pool->threads_.emplace_back([p = pool.get(), w] { p->Run(*w); });
  }
  return pool;
}

SplitWorkers::~SplitWorkers() {
  {
    // Setting the flag under the mutex keeps a worker from missing it between testing its
    // condition and going to sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
  // A worker's thread destroys its context; these never had a thread.
  if (threads_.empty())
    for (auto& w : workers_) eglDestroyContext(w->display, w->context);
}

void SplitWorkers::Start(const SplitSnapshot& snapshot, const SplitTargets& targets,
                         const std::vector<SplitPart>& parts) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    snapshot_ = &snapshot;
    targets_ = &targets;
    parts_ = parts;
    // Parts past the last worker are cut and not counted in pending_, so the caller must keep to
    // Count().
    if (parts_.size() > workers_.size()) parts_.resize(workers_.size());
    pending_ = static_cast<int>(parts_.size());
    failed_ = false;
    // The new number is what wakes the workers. With no parts pending_ is 0 and Wait returns true
    // at once.
    ++job_;
  }
  wake_.notify_all();
}

bool SplitWorkers::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return pending_ == 0; });
  return !failed_;
}

void SplitWorkers::Run(Worker& w) {
  eglBindAPI(EGL_OPENGL_API);
  // A thread whose context cannot be made current still serves jobs: it reports its part as failed
  // and counts it down, so Wait returns false instead of hanging.
  const bool current = eglMakeCurrent(w.display, EGL_NO_SURFACE, EGL_NO_SURFACE, w.context);
  if (current) ApplyContextConventions();
  std::size_t self = 0;
  for (std::size_t i = 0; i < workers_.size(); ++i)
    if (workers_[i].get() == &w) self = i;
  for (;;) {
    SplitPart part;
    bool mine = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Comparing job numbers instead of relying on the notification means a Start that comes
      // before this thread first waits is still seen.
      wake_.wait(lock, [&] { return stopping_ || job_ != w.seen; });
      if (stopping_) break;
      w.seen = job_;
      // With 4 workers and 3 parts, worker 3 has nothing to draw. It has marked the job as seen,
      // so it sleeps again, and it leaves pending_ alone, which counts parts only.
      mine = self < parts_.size();
      if (mine) part = parts_[self];
    }
    if (!mine) continue;
    // Reading the two pointers without the lock relies on the caller: Start set them before
    // raising job_, and they may not change until this part is counted down.
    const bool ok = current && w.Draw(*snapshot_, *targets_, part);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!ok) failed_ = true;
      --pending_;
    }
    done_.notify_all();
  }
  // Release deletes GL objects and so needs the context current; it is unbound afterwards so that
  // destroying it takes effect at once.
  if (current) {
    w.Release();
    eglMakeCurrent(w.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  eglDestroyContext(w.display, w.context);
  w.context = EGL_NO_CONTEXT;
  eglReleaseThread();
}

// Finds the pipeline by stage ids alone, so an id must stand for the same program as long as the
// worker lives.
GLuint SplitWorkers::Worker::Pipeline(const SplitSnapshot& s) {
  const auto key = std::make_tuple(s.stageIds[0], s.stageIds[1], s.stageIds[2]);
  auto found = pipelines.find(key);
  if (found != pipelines.end()) return found->second;
  GLuint pipeline = 0;
  glCreateProgramPipelines(1, &pipeline);
  const GLbitfield bits[3] = {GL_VERTEX_SHADER_BIT, GL_GEOMETRY_SHADER_BIT, GL_FRAGMENT_SHADER_BIT};
  for (int i = 0; i < 3; ++i)
    if (s.programs[i]) glUseProgramStages(pipeline, bits[i], s.programs[i]);
  pipelines.emplace(key, pipeline);
  return pipeline;
}

// The cached object holds just the vertex format; Draw attaches the buffers anew each time. A null
// format still gets an array without attributes, since a core profile cannot draw with none bound.
GLuint SplitWorkers::Worker::VertexArray(const SplitSnapshot& s) {
  auto found = vertexArrays.find(s.formatHash);
  if (found != vertexArrays.end()) return found->second;
  GLuint vao = 0;
  glCreateVertexArrays(1, &vao);
  if (s.format) ApplyVertexFormat(vao, *s.format);
  vertexArrays.emplace(s.formatHash, vao);
  return vao;
}

bool SplitWorkers::Worker::BindFramebuffer(const SplitTargets& t, int layer) {
  if (framebuffer == 0 || framebufferGeneration != t.generation || framebufferLayer != layer) {
    if (framebuffer) {
      // The name created next may be the one just deleted, so GlState must first drop what it
      // remembers about it, or the bind below could be taken for done.
      gl.ForgetFramebuffer(framebuffer);
      glDeleteFramebuffers(1, &framebuffer);
    }
    glCreateFramebuffers(1, &framebuffer);
    glNamedFramebufferTextureLayer(framebuffer, GL_COLOR_ATTACHMENT0, t.colour, 0, layer);
    glNamedFramebufferTextureLayer(framebuffer, GL_DEPTH_STENCIL_ATTACHMENT, t.depth, 0, layer);
    glNamedFramebufferDrawBuffer(framebuffer, GL_COLOR_ATTACHMENT0);
    framebufferGeneration = t.generation;
    framebufferLayer = layer;
  }
  if (glCheckNamedFramebufferStatus(framebuffer, GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
  gl.BindDrawFramebuffer(framebuffer);
  return true;
}

bool SplitWorkers::Worker::Draw(const SplitSnapshot& s, const SplitTargets& t, const SplitPart& part) {
  if (!BindFramebuffer(t, part.layer)) return false;
  // Only the depth needs a start: the merge takes no colour where nothing
  // was drawn.
  gl.DepthMask(true);
  // Clears obey the depth mask and the scissor, and the previous job's state may have left either
  // one restricting them.
  gl.Enable(GL_SCISSOR_TEST, false);
  const float far = 1.0f;
  glClearNamedFramebufferfv(framebuffer, GL_DEPTH, 0, &far);

  gl.BindPipeline(Pipeline(s));
  const GLuint vao = VertexArray(s);
  gl.BindVertexArray(vao);
  // Each step clears the lowest set bit: a mask of 0b1010 visits slot 1, then slot 3.
  for (std::uint32_t mask = s.slotMask; mask; mask &= mask - 1) {
    const int slot = __builtin_ctz(mask);
    const SplitSnapshot::Stream& stream = s.streams[slot];
    glVertexArrayVertexBuffer(vao, GLuint(slot), stream.buffer, stream.offset, stream.stride);
  }
  glVertexArrayElementBuffer(vao, s.indexBuffer);
  for (const SplitSnapshot::Uniform& u : s.uniforms) gl.BindUniformBuffer(u.binding, u.buffer, u.offset, u.size);
  ApplyRasterizerState(gl, *s.rasterizer);
  ApplyDepthStencilState(gl, *s.depthStencil, 0);
  gl.EnableBlend(0, false);
  gl.ColorMask(0, 0xf);
  gl.Viewport(0, s.viewport, s.viewport[4], s.viewport[5]);

  // This context holds only its own part, so its waits never wait for the
  // device's scene: one batch drawing while the next is sent.
  DrawSplitInstances(s, part.first, part.count, SmallBatchInstances(t.width, t.height, s.instancesPerFlush), 1);

  // The depth as integers, for the merge.
  glBindBuffer(GL_PIXEL_PACK_BUFFER, t.depthWords);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // With a pack buffer bound the last argument is a byte offset. At 1920 x 1080 a plane is 8294400
  // bytes, so layer 2 starts at 16588800.
  glGetTextureSubImage(t.depth, 0, 0, 0, part.layer, t.width, t.height, 1, GL_DEPTH_STENCIL,
                       GL_UNSIGNED_INT_24_8, GLsizei(t.PlaneBytes() * t.layers),
                       reinterpret_cast<void*>(t.PlaneBytes() * part.layer));
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  // Sharing objects does not order commands between contexts, so the results must be finished
  // before this part is counted as done and the device's context reads them.
  glFinish();
  return glGetError() == GL_NO_ERROR;
}

// At 3840 x 2160 the quotient is 17.8, giving 17 instances, or 8 if the caller allows 8. The lower
// bounds of 1 avoid dividing by zero for an empty target and a batch of none for a huge one.
GLuint SmallBatchInstances(GLsizei width, GLsizei height, GLuint callerPerFlush) {
  const double pixels = std::max(1.0, double(width) * double(height));
  const GLuint perFlush = GLuint(std::max(1.0, kWorkerBatchInstancePixels / pixels));
  return callerPerFlush ? std::min(perFlush, callerPerFlush) : perFlush;
}

void DrawSplitInstances(const SplitSnapshot& s, GLuint first, GLuint count, GLuint perFlush, int batchesInFlight) {
  if (perFlush == 0) perFlush = count;
  // When every batch may wait, plain flushes do (no fences to place).
  const bool throttled = (count + perFlush - 1) / perFlush > GLuint(batchesInFlight);
  FlushThrottle throttle(batchesInFlight);
  for (GLuint done = 0; done < count; done += perFlush) {
    // For 200 instances from 400 on at 71 a batch this sends 71, 71 and 58, with base instances
    // 400, 471 and 542, so each batch fetches its own instanced attributes.
    const GLuint n = count - done < perFlush ? count - done : perFlush;
    glDrawElementsInstancedBaseVertexBaseInstance(s.topology, s.indexCount, s.indexType,
                                                  reinterpret_cast<const void*>(s.indexOffset), GLsizei(n),
                                                  s.baseVertex, first + done);
    if (throttled)
      throttle.Flush();
    else
      glFlush();
  }
}

// Deletes only what this context made; the programs and buffers named in the snapshot belong to
// the device. The context must be current.
void SplitWorkers::Worker::Release() {
  for (auto& [key, pipeline] : pipelines) glDeleteProgramPipelines(1, &pipeline);
  for (auto& [format, vao] : vertexArrays) glDeleteVertexArrays(1, &vao);
  glDeleteFramebuffers(1, &framebuffer);
  pipelines.clear();
  vertexArrays.clear();
  framebuffer = 0;
}

}  // namespace d3d11
