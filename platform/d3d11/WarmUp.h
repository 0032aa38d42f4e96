// The warm-up: the device draws, while the program loads, every draw variant
// (DrawVariant.h) the program says it will draw, so that a software GL has
// compiled their code before the first frame and no frame waits for a
// compile. The program names the variants (ExpectDrawVariants, a table
// recorded from a run of the show); each is handed to the worker contexts as
// soon as its stages and layout exist, and FinishWarmUp waits for them and
// then draws each once in the device's own context, which finds the workers'
// code in Mesa's shader cache (see WarmUpWorkers.h).
//
// Recording (RecordDrawVariants) notes the variant of every draw made, which
// is how the table is made and checked.
//
// The device holds one WarmUp and tells it, through its few Created /
// Destroyed / Drawing calls, of the stages, layouts and views a variant can
// name; that is all it sees of the layer. It keeps its own GL state for the
// replay and only tells the context, through its public calls, that GL state
// changed behind it.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/d3d11/D3D11.h"
#include "platform/d3d11/DrawVariant.h"
#include "platform/d3d11/VariantReplay.h"

namespace d3d11 {

class D3D11Device;
class D3D11DeviceContext;
class WarmUpWorkers;

// The program's side.
// False, with a message on standard error, when `table` does not read as
// draw variants (nothing is warmed then).
bool ExpectDrawVariants(ID3D11Device* device, const std::string& table);
// Waits for the warm-up; `progress` (done, total) is called on this thread
// now and then meanwhile.
void FinishWarmUp(ID3D11Device* device, const std::function<void(int, int)>& progress);
void RecordDrawVariants(ID3D11Device* device, bool on);
// The distinct variants drawn while recording, in their first order.
std::vector<DrawVariant> DrawnVariants(ID3D11Device* device);

struct WarmUpStats {
  int expected = 0;     // variants named
  int warmed = 0;       // drawn in the device's context
  int draws = 0;        // with the copies for render-target sides
  int missing = 0;      // named, but a stage or layout never existed
  int workers = 0;
  double waitMs = 0.0;  // waiting for the workers in FinishWarmUp
  double drawMs = 0.0;  // the device's own draws
};

class WarmUp {
 public:
  explicit WarmUp(D3D11Device& device);
  ~WarmUp();

  // What the device tells the warm-up, and all it tells: the objects a
  // variant names as they come and go, and each draw about to be made. The
  // warm-up only reads them; its replay keeps GL state of its own.
  void Created(const ShaderStage& stage);
  void Destroyed(const ShaderStage& stage);
  // A layout's formats stay known after it goes: the replay makes vertex
  // arrays of its own.
  void Created(const D3D11InputLayout& layout);
  // Views of render targets tell the sides the screen gave them.
  void Created(const D3D11ShaderResourceView& view);
  void Drawing(const D3D11DeviceContext& context) {
    if (recording_) NoteDraw(context);
  }

  // The program's side (the functions above).
  void Expect(std::vector<DrawVariant> variants);
  void Finish(const std::function<void(int, int)>& progress);
  void SetRecording(bool on) { recording_ = on; }
  const std::vector<DrawVariant>& Drawn() const { return drawn_; }
  // Whether FinishWarmUp drew `v` in the device's context.
  bool Warmed(const DrawVariant& v) const { return warmedText_.count(v.ToText()) != 0; }
  const WarmUpStats& Stats() const { return stats_; }

 private:
  bool Ready(const DrawVariant& v) const;
  void Dispatch();
  void NoteDraw(const D3D11DeviceContext& context);
  // After the replay set GL state behind the device's shadow and the
  // context's records.
  void HandBackGl();

  D3D11Device& device_;
  ReplayCatalog catalog_;  // with the device's programs
  struct Pending {
    DrawVariant variant;
    bool submitted = false;
  };
  std::vector<Pending> pending_;
  std::vector<VariantTexture> targets_;  // kinds of the render targets that exist
  std::unique_ptr<WarmUpWorkers> workers_;
  bool recording_ = false;
  std::set<std::string> drawnText_, warmedText_;
  std::vector<DrawVariant> drawn_;
  WarmUpStats stats_;
};

}  // namespace d3d11
