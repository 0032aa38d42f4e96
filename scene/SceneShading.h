// The codes a c4e scene uses for the scene shader's light and texture model
// (data/c4e_PS.hlsl holds the full model at its top). For scene authors.
#pragma once

#include <cstdint>

namespace c4e {

// lightType. Strength is colour x intensity; positional lights attenuate by
// 1 / (1 + 0.001 d + 0.001 d^2) over the distance d.
constexpr std::int32_t kLightPoint = 0;    // lightParamA > 0: range, fading smoothly to 0 there
constexpr std::int32_t kLightDistant = 1;  // parallel, along the direction to the target; no parameters
constexpr std::int32_t kLightSpot = 2;     // lightParamA: cone half angle (radians, 0 = 0.5);
                                           // lightParamB: softness 0..1 of the cone's edge
constexpr std::int32_t kLightAmbient = 3;  // base x strength everywhere; no direction, no specular
// The first light of a scene is also the shadow light (with the blob
// section's shadows on): keep what should cast within 200 units of it.

// textureMixMode, with s = textureMixStrength (0..1) and c the material colour.
constexpr std::int32_t kMixMultiply = 0;  // c x lerp(1, texture, s)
constexpr std::int32_t kMixNormal = 1;    // lerp(c, texture, s); any other code too
constexpr std::int32_t kMixAdd = 2;       // c + texture x s
constexpr std::int32_t kMixScreen = 3;    // 1 - (1 - c)(1 - texture x s)
constexpr std::int32_t kMixSubtract = 4;  // max(c - texture x s, 0)

}  // namespace c4e
