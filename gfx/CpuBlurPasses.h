// The glow's blur passes computed on the CPU, for software GL: there every
// dependent GPU pass costs a thread hand-off in the driver, so 64 small passes
// cost far more than the pixels, while the CPU does them in a few
// milliseconds. The passes are those of the post-process shader's modes 9
// (horizontal) and 10 (vertical): nine taps one texel apart with the same
// weights, the same order of additions in float, the edge texel repeated
// where a tap falls outside (the clamp sampler).
#pragma once

#include <vector>

#include "platform/d3d11/D3D11.h"

class RenderTexture;

// Which device the blur passes run on: Auto picks the CPU on software GL.
enum class BlurPassDevice { Auto, Gpu, Cpu };

// TESSARY_BLUR_PASSES=gpu or =cpu forces one (for tests and measurements);
// unset or empty is Auto. Any other value is reported on stderr once and
// taken as Auto.
BlurPassDevice BlurPassDeviceFromEnvironment();

// True when the adapter description names a software rasterizer (llvmpipe,
// softpipe, swrast, lavapipe, SwiftShader, WARP).
bool IsSoftwareAdapter(const char* description);

// Whether the passes run on the CPU for this adapter and choice.
bool BlurPassesOnCpu(BlurPassDevice choice, const char* adapterDescription);

// Runs `rounds` rounds of two horizontal then two vertical passes over the
// RGBA float texels (width x height, rows top to bottom) in place; `threads`
// workers share the rows, then the columns, of each pair of passes.
void RunBlurRounds(std::vector<float>& texels, int width, int height, int rounds, int threads);

// The render texture's texels through a staging copy; false (texels left
// empty) when the copy cannot be made or mapped.
bool ReadRenderTexels(ID3D11Device* device, ID3D11DeviceContext* context, const RenderTexture& texture,
                      std::vector<float>& texels);
// Replaces the render texture's texels (width x height x 4 floats).
void WriteRenderTexels(ID3D11DeviceContext* context, const RenderTexture& texture, const std::vector<float>& texels);
