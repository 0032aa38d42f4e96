// The memory the show's render targets take at a size, and the bound the
// capture tool holds them to: a size that would need more is refused before
// any work, with a message giving the bound (3840 x 2160, the largest video
// size, needs about half of it).
#pragma once

#include <cstdint>
#include <string>

constexpr std::uint64_t kRenderTargetBudgetBytes = std::uint64_t(1) << 30;

// The seven float render textures, the back buffer and the depth buffer.
std::uint64_t RenderTargetBytes(int width, int height);

// True when width x height fits the bound; else false with the message.
bool RenderTargetsFit(int width, int height, std::string& error);
