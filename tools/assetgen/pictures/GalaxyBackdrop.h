// The galaxy backdrop of the balls scene: a flat sheet square across the
// greetings shot, kDistance ahead of its eye, with the picture of the sky
// that a camera there would see. The scene builds the sheet and the pictures
// family draws the picture from the same numbers.
#pragma once

namespace assetgen::pictures::backdrop {

inline constexpr double kDistance = 100.0;
// Wider than the shot's view at any screen shape up to 21:9 (a half-angle of
// 48 degrees across), and half as high as wide, like the picture.
inline constexpr double kHalfWidth = 112.0;
inline constexpr double kHalfHeight = 56.0;

}  // namespace assetgen::pictures::backdrop
