// The show's sprites: the DemoGraphics member each one is, its picture,
// target, initial fade state and the fade keys that make the overlays flash,
// fade in and fade out on the music's beats.
#pragma once

#include <span>

#include "fx/SpriteSchedule.h"

class DemoGraphics;
class Sprite;

enum class SpriteTarget { Full, Quarter };

struct SpriteSpec {
  Sprite* DemoGraphics::*member;  // the member it creates
  const char* name;               // that member's name, for messages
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

// The members of ShowSpriteSpecs() in teardown order: the overlays back to
// the background, then the composition quads. Names each of them once.
std::span<Sprite* DemoGraphics::* const> ShowSpriteReleaseOrder();

// Every sprite is built with this vertex colour.
extern const float kSpriteColour[4];
