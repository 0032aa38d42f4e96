// The show's sprites: picture, target, initial fade state and the fade keys
// that make the overlays flash, fade in and fade out on the music's beats.
#pragma once

#include <span>

#include "fx/SpriteSchedule.h"

enum class SpriteTarget { Full, Quarter };

struct SpriteSpec {
  const char* member;      // the DemoGraphics member it initialises
  const wchar_t* picture;  // under data/; empty: untextured
  SpriteTarget target;
  bool fading;
  float fadeValue;
  bool shaderFlag;
  std::span<const FadeKey> fadeKeys;  // added right after creation, in order
};

// The loading picture, drawn before the other sprites exist.
const SpriteSpec& LoadingSpriteSpec();

// compositeSprite, glowBlendSprite, glowDownSprite, backgroundSprite,
// radialSprite, introSprite1, introSprite2, dirtSprite, greetsSprite,
// partSprite, flashSprite: in creation order.
std::span<const SpriteSpec> ShowSpriteSpecs();

// Every sprite is built with this vertex colour.
extern const float kSpriteColour[4];
