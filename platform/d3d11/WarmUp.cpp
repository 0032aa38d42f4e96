// Warming the show's draw variants while the program loads (see WarmUp.h).
#include "platform/d3d11/WarmUp.h"

#include <chrono>
#include <cstdio>

#include "platform/d3d11/D3D11Context.h"
#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/WarmUpWorkers.h"

namespace d3d11 {
namespace {

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

GLenum GlStageOf(shadercode::Stage stage) {
  switch (stage) {
    case shadercode::Stage::Vertex: return GL_VERTEX_SHADER;
    case shadercode::Stage::Geometry: return GL_GEOMETRY_SHADER;
    case shadercode::Stage::Pixel: return GL_FRAGMENT_SHADER;
  }
  // Reached for a value that is none of the enumerators; 0 names no GL shader stage.
  return 0;
}

// How often the loading picture is told about progress while waiting.
constexpr int kProgressIntervalMs = 100;

}  // namespace

WarmUp::WarmUp(D3D11Device& device) : device_(device) {}

// Defined here, where WarmUpWorkers is a complete type, as the unique_ptr member needs. If Finish
// was not called, this drops the queued jobs and joins the threads.
WarmUp::~WarmUp() = default;

// May be called again: new variants join those still pending, and the expected count is set to the
// whole pending list rather than added to. Workers start with the first call and again after a
// Finish, which ends them. When no worker pays, workers_ stays null, Dispatch does nothing and
// Finish draws everything itself.
void WarmUp::Expect(std::vector<DrawVariant> variants) {
  for (DrawVariant& v : variants) pending_.push_back({std::move(v), false});
  stats_.expected = int(pending_.size());
  if (!workers_) {
    const int count = WarmUpWorkers::UsefulCount();
    stats_.workers = count;
    if (count > 0) workers_ = std::make_unique<WarmUpWorkers>(count);
  }
  Dispatch();
}

// The entry is keyed by the source hash, so a second stage of the same source overwrites the first
// one's program. Any new stage may be the last piece a pending variant lacks, hence the Dispatch.
void WarmUp::Created(const ShaderStage& stage) {
  ReplayStage& s = catalog_.stages[stage.sourceHash];
  s.glStage = GlStageOf(stage.code.stage);
  s.glsl = stage.code.glsl;
  s.samplers = stage.code.samplers;
  s.program = stage.program;
  Dispatch();
}

// Example: programs 5 and then 7 are made from one source, so the entry holds 7; destroying 5
// leaves it in place, and destroying 7 erases it. Jobs already submitted carry their own copy of
// the source.
void WarmUp::Destroyed(const ShaderStage& stage) {
  auto it = catalog_.stages.find(stage.sourceHash);
  // A later stage of the same source may have taken the entry over.
  if (it != catalog_.stages.end() && it->second.program == stage.program) catalog_.stages.erase(it);
}

void WarmUp::Created(const D3D11InputLayout& layout) {
  catalog_.layouts[layout.formatHash] = layout.format;
  Dispatch();
}

void WarmUp::Created(const D3D11ShaderResourceView& view) {
  const VariantTexture kind = TextureKindOf(view);
  if (!kind.renderTarget) return;
  // Keeps one entry per distinct kind, sides included, so that many views of equal targets do not
  // multiply the copies drawn for each variant.
  for (const VariantTexture& t : targets_)
    if (t.format == kind.format && t.cube == kind.cube && t.mipped == kind.mipped && t.potWidth == kind.potWidth &&
        t.potHeight == kind.potHeight)
      return;
  targets_.push_back(kind);
  Dispatch();
}

// A zero hash marks an unused stage or no layout, and asks for nothing.
bool WarmUp::Ready(const DrawVariant& v) const {
  for (std::uint64_t s : v.stages)
    if (s && !catalog_.stages.count(s)) return false;
  if (v.layout && !catalog_.layouts.count(v.layout)) return false;
  // A render target it samples has to exist: its sides are the screen's.
  for (const VariantTexture& t : v.textures) {
    if (!t.renderTarget) continue;
    bool found = false;
    // The sides are left out of this comparison: a variant recorded at another screen size still
    // counts as ready, and WithTargetSides is given the existing targets to work from.
    for (const VariantTexture& target : targets_)
      found = found || (target.format == t.format && target.cube == t.cube && target.mipped == t.mipped);
    if (!found) return false;
  }
  return true;
}

// Runs after each event that can complete a variant and rescans the whole pending list. The
// submitted flag keeps a variant from being queued twice. Its copies follow the targets known at
// that moment; sides that turn up later are drawn by Finish, which expands the variant again.
void WarmUp::Dispatch() {
  if (!workers_) return;
  for (Pending& p : pending_) {
    if (p.submitted || !Ready(p.variant)) continue;
    p.submitted = true;
    // The job gets a small catalog of its own, because a worker reads it on another thread while
    // catalog_ goes on changing here. The at() calls below cannot throw, since Ready has just
    // found these entries.
    ReplayCatalog catalog;
    for (std::uint64_t s : p.variant.stages) {
      if (!s) continue;
      ReplayStage stage = catalog_.stages.at(s);
      stage.program = 0;  // the device's program is of no use in another context
      catalog.stages.emplace(s, std::move(stage));
    }
    if (p.variant.layout) catalog.layouts.emplace(p.variant.layout, catalog_.layouts.at(p.variant.layout));
    for (DrawVariant& v : WithTargetSides(p.variant, targets_)) workers_->Submit({std::move(v), catalog});
  }
}

// Progress counts worker jobs first and then the device's own pass over the variants. With 40
// variants that became 55 jobs the total is 95: the wait reports up to 55, the drawing 56 to 95.
// With nothing pending and no workers the total is 0, so a callback must not divide by it
// unchecked.
void WarmUp::Finish(const std::function<void(int, int)>& progress) {
  Dispatch();
  const int jobs = workers_ ? workers_->Submitted() : 0;
  const int total = jobs + int(pending_.size());
  const auto waitStart = Clock::now();
  if (workers_) {
    // WaitAll gives up after the interval and releases its lock, so the callback runs between
    // waits without holding up the workers.
    while (!workers_->WaitAll(kProgressIntervalMs))
      if (progress) progress(workers_->Finished(), total);
    workers_.reset();
  }
  stats_.waitMs = MsSince(waitStart);

  const auto drawStart = Clock::now();
  device_.MakeCurrent();
  {
    // The replayer lives in a block of its own, so that its destructor deletes its GL objects
    // while the device's context is current and before HandBackGl restores the state.
    VariantReplayer replayer(&device_.Programs());
    auto lastReport = Clock::now();
    int done = 0;
    for (const Pending& p : pending_) {
      ++done;
      // The code is compiled inside the draw call; the tiny draw itself need
      // not be waited for.
      bool drawn = Ready(p.variant);
      if (drawn)
        for (const DrawVariant& v : WithTargetSides(p.variant, targets_)) {
          // Draw stands on the left of the && so that the remaining copies are still drawn after
          // one has failed.
          drawn = replayer.Draw(v, catalog_) && drawn;
          warmedText_.insert(v.ToText());
          ++stats_.draws;
        }
      if (!drawn) {
        ++stats_.missing;
        continue;
      }
      ++stats_.warmed;
      if (progress && MsSince(lastReport) > kProgressIntervalMs) {
        // The loading picture draws through the device: neither shadow of
        // the GL state holds across it.
        HandBackGl();
        progress(jobs + done, total);
        // The callback may have made another context current, so this one is taken back before the
        // next draw.
        device_.MakeCurrent();
        replayer.ForgetState();
        lastReport = Clock::now();
      }
    }
  }
  HandBackGl();
  stats_.drawMs = MsSince(drawStart);
  pending_.clear();
  if (progress) progress(total, total);
}

// The shadow is forgotten before the context reapplies its records; otherwise values it still
// believed to be set could be skipped as redundant.
void WarmUp::HandBackGl() {
  device_.State().Reset();
  device_.Context().ReapplyAll();
}

// Variants are compared by their text form. The text is taken before the move, and a variant
// already seen is dropped, which keeps drawn_ in order of first appearance.
void WarmUp::NoteDraw(const D3D11DeviceContext& context) {
  DrawVariant v = CaptureDrawVariant(context);
  if (drawnText_.insert(v.ToText()).second) drawn_.push_back(std::move(v));
}

// --- the program's side ----------------------------------------------------------

bool ExpectDrawVariants(ID3D11Device* device, const std::string& table) {
  std::vector<DrawVariant> variants;
  std::string error;
  if (!ParseDrawVariants(table, &variants, &error)) {
    std::fprintf(stderr, "d3d11: the warm-up table does not read: %s\n", error.c_str());
    return false;
  }
  D3D11Device::From(device)->Warm().Expect(std::move(variants));
  return true;
}

void FinishWarmUp(ID3D11Device* device, const std::function<void(int, int)>& progress) {
  D3D11Device::From(device)->Warm().Finish(progress);
}

void RecordDrawVariants(ID3D11Device* device, bool on) { D3D11Device::From(device)->Warm().SetRecording(on); }

// Returns a copy, so the caller's list does not change while recording goes on.
std::vector<DrawVariant> DrawnVariants(ID3D11Device* device) { return D3D11Device::From(device)->Warm().Drawn(); }

}  // namespace d3d11
