// The looks of the post-process pixel shader, by name. The number is the
// mode word the shader reads; data/postprocess_PS.hlsl defines the same
// numbers under the names of kPostModeNames (POST_<name>), and a test holds
// the two tables together.
#pragma once

#include <cstdint>

enum class PostMode : std::int32_t {
  Plain = 0,            // the picture as it is (overlays, layers, plain copies)
  Film = 4,             // grain, tint, flicker and vignette
  Grade = 6,            // split toning and an S-curve
  ChromaticSplit = 8,   // red and blue pulled apart, pulsing on the beat
  BlurHorizontal = 9,   // the glow's Gaussian along x
  BlurVertical = 10,    // ... and along y
  Glitch = 11,          // broadcast glitch: shivering, tearing bands
  Downsample = 13,      // box filter with lifted highlights, the glow's bright pass
  Streaks = 15,         // zoom-blur light streaks
  NeonTint = 16,        // a hue turning with time and angle
};

// The mode word of a look.
constexpr std::int32_t ModeWord(PostMode mode) { return static_cast<std::int32_t>(mode); }

struct PostModeName {
  PostMode mode;
  const char* name;  // the shader's macro is POST_<name>
};
constexpr PostModeName kPostModeNames[] = {
    {PostMode::Plain, "PLAIN"},
    {PostMode::Film, "FILM"},
    {PostMode::Grade, "GRADE"},
    {PostMode::ChromaticSplit, "CHROMATIC_SPLIT"},
    {PostMode::BlurHorizontal, "BLUR_HORIZONTAL"},
    {PostMode::BlurVertical, "BLUR_VERTICAL"},
    {PostMode::Glitch, "GLITCH"},
    {PostMode::Downsample, "DOWNSAMPLE"},
    {PostMode::Streaks, "STREAKS"},
    {PostMode::NeonTint, "NEON_TINT"},
};
