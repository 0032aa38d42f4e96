// The glow's blur rounds on the CPU for one render texture, with everything
// they need made once at set-up: the staging copy it is read back through,
// the texels, the scratch lines and the worker threads. A frame then costs
// the read-back, the passes and the upload, and allocates nothing.
#pragma once

#include <memory>
#include <vector>

#include "platform/d3d11/D3D11.h"

class BlurRounds;
class RenderTexture;
class WorkerPool;

class CpuBlur {
 public:
  CpuBlur();
  ~CpuBlur();
  CpuBlur(const CpuBlur&) = delete;
  CpuBlur& operator=(const CpuBlur&) = delete;

  // `rounds` rounds for `target`'s size and format, on `workers` runners
  // (the caller among them; at most kMaxBlurRunners). False when the
  // staging copy cannot be made.
  bool Initialize(ID3D11Device* device, const RenderTexture& target, int rounds, int workers);
  // Reads `target` back, runs the rounds over it and writes it back.
  // False, the target left as it was, when it cannot be read or is not the
  // size this was made for.
  bool Run(ID3D11DeviceContext* context, const RenderTexture& target);
  void Shutdown();

 private:
  ID3D11Texture2D* staging_ = nullptr;
  int width_ = 0, height_ = 0;
  std::vector<float> texels_;
  std::unique_ptr<WorkerPool> pool_;
  std::unique_ptr<BlurRounds> rounds_;
};

// The render texture's texels through a staging copy made for this call;
// false (texels left empty) when the copy cannot be made or mapped.
bool ReadRenderTexels(ID3D11Device* device, ID3D11DeviceContext* context, const RenderTexture& texture,
                      std::vector<float>& texels);
