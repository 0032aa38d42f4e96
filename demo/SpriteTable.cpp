#include "demo/SpriteTable.h"

#include <cstdint>
#include <iterator>

#include "demo/DemoGraphics.h"
#include "show/Cues.h"

namespace {

using namespace cues;

// How long a flash takes to fall: the radial flashes of the intro's cuts,
// the radial and white flashes of the later sections, and the two long ones
// on the acid drop and the switch.
constexpr std::int64_t kIntroFlashMs = 750;
constexpr std::int64_t kFlashMs = 500;
constexpr std::int64_t kLongFlashMs = 1000;

// A radial flash falling from `from` at `ms`, a ramp up to 1.1 into a
// section's downbeat, and the flash down again on it.
constexpr FadeKey FlashAt(std::int64_t ms, float from, std::int64_t length = kFlashMs) {
  return {ms, ms + length, from, 0.0f};
}
constexpr FadeKey RampInto(std::int64_t downbeatMs) { return {RiserStartMs(downbeatMs), downbeatMs, 0.0f, 1.1f}; }

// The beat flashes: down-ramps on the camera cuts and mode changes, up-ramps
// into each section boundary where the next key flashes down again.
constexpr FadeKey kRadialKeys[] = {
    FlashAt(kShowStartMs, 1.0f, kIntroFlashMs),
    FlashAt(kCut1Ms, 0.9f, kIntroFlashMs),
    FlashAt(kCut2Ms, 0.9f, kIntroFlashMs),
    FlashAt(kCut3Ms, 0.9f, kIntroFlashMs),
    FlashAt(kCut4Ms, 0.9f, kIntroFlashMs),
    FlashAt(kCut5Ms, 0.9f, kIntroFlashMs),
    FlashAt(kCut6Ms, 0.9f, kIntroFlashMs),
    RampInto(kDropMs),
    FlashAt(kSwarmMode1Ms, 1.1f),
    FlashAt(kSwarmMode3Ms, 1.1f),
    RampInto(kHeavyMs),
    FlashAt(kHeavyMs, 1.0f),
    RampInto(kBreakMs),
    FlashAt(kBreakMs, 1.0f),
    FlashAt(kSecondTracerMs, 1.1f),
    FlashAt(kAcidDropMs, 1.1f, kLongFlashMs),
    RampInto(kDriveMs),
    FlashAt(kDriveMs, 1.1f),
    FlashAt(kSwitchMs, 1.1f, kLongFlashMs),
    RampInto(kFinaleMs),
    FlashAt(kFinaleMs, 1.1f),
};
constexpr FadeKey kIntro1Keys[] = {{kIntroTitle1Ms, kIntroTitle1EndMs, 2.5f, 0.0f}};
constexpr FadeKey kIntro2Keys[] = {{kIntroTitle2Ms, kIntroTitle2EndMs, 2.5f, 0.0f}};
constexpr FadeKey kDirtKeys[] = {
    {kDropMs, kDirtTurnMs, 0.1f, 0.5f}, {kDirtTurnMs, kHeavyMs, 0.5f, 0.1f}, {kAcidDropMs, kDriveMs, 0.7f, 0.7f}};
constexpr FadeKey kGreetsKeys[] = {{kGreetingsMs, kGreetingsPeakMs, 0.0f, 1.1f},
                                   {kGreetingsPeakMs, kGreetingsEndMs, 1.1f, 0.0f}};
constexpr FadeKey kPartKeys[] = {{kDriveMs, kSwitchMs, 1.0f, 0.5f}};
// White beats of sections 3 and 6, then the fade to white over the outro.
constexpr FadeKey kFlashKeys[] = {
    FlashAt(kHeavyHit1Ms, 1.5f),  FlashAt(kHeavyHit2Ms, 1.5f),  FlashAt(kHeavyHit3Ms, 1.5f),
    FlashAt(kFinaleHit1Ms, 1.5f), FlashAt(kFinaleHit2Ms, 1.5f), FlashAt(kFinaleHit3Ms, 1.5f),
    FlashAt(kFinaleHit4Ms, 1.5f), FlashAt(kFinaleHit5Ms, 1.5f), {kWhiteFadeMs, kSectionsEndMs, 0.0f, 1.5f},
};

using G = DemoGraphics;

constexpr SpriteSpec kLoading{&G::loadingSprite, "loadingSprite", L"loading.jpg", SpriteTarget::Full, false, 0.0f,
                              false, {}};

constexpr SpriteSpec kShowSprites[] = {
    {&G::compositeSprite, "compositeSprite", L"", SpriteTarget::Full, false, 0.0f, false, {}},
    {&G::glowBlendSprite, "glowBlendSprite", L"", SpriteTarget::Full, true, 0.75f, false, {}},
    {&G::glowDownSprite, "glowDownSprite", L"", SpriteTarget::Quarter, false, 0.0f, false, {}},
    {&G::backgroundSprite, "backgroundSprite", L"milkyred.jpg", SpriteTarget::Full, false, 1.0f, false, {}},
    {&G::radialSprite, "radialSprite", L"radial.png", SpriteTarget::Full, true, 1.0f, true, kRadialKeys},
    {&G::introSprite1, "introSprite1", L"IntroOver1.png", SpriteTarget::Full, true, 1.0f, true, kIntro1Keys},
    {&G::introSprite2, "introSprite2", L"IntroOver2.png", SpriteTarget::Full, true, 1.0f, true, kIntro2Keys},
    {&G::dirtSprite, "dirtSprite", L"dirt-overlay.png", SpriteTarget::Full, true, 1.0f, true, kDirtKeys},
    {&G::greetsSprite, "greetsSprite", L"greets.png", SpriteTarget::Full, true, 1.0f, true, kGreetsKeys},
    {&G::partSprite, "partSprite", L"PartOver1.png", SpriteTarget::Full, true, 1.0f, true, kPartKeys},
    {&G::flashSprite, "flashSprite", L"", SpriteTarget::Full, true, 1.0f, false, kFlashKeys},
};

// The teardown: the overlays back to the background, then the composition
// quads.
constexpr Sprite* G::*kShowSpriteReleaseOrder[] = {
    &G::flashSprite,    &G::partSprite,      &G::greetsSprite,    &G::dirtSprite,
    &G::introSprite2,   &G::introSprite1,    &G::radialSprite,    &G::backgroundSprite,
    &G::glowDownSprite, &G::compositeSprite, &G::glowBlendSprite,
};

// Every sprite that is created is released, once: the teardown list names
// each table entry's member exactly once.
constexpr bool ReleasesEachSpriteOnce() {
  if (std::size(kShowSpriteReleaseOrder) != std::size(kShowSprites)) return false;
  for (const SpriteSpec& spec : kShowSprites) {
    int named = 0;
    for (Sprite* G::*member : kShowSpriteReleaseOrder) named += member == spec.member ? 1 : 0;
    if (named != 1) return false;
  }
  return true;
}
static_assert(ReleasesEachSpriteOnce());

}  // namespace

const float kSpriteColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};

const SpriteSpec& LoadingSpriteSpec() { return kLoading; }

std::span<const SpriteSpec> ShowSpriteSpecs() { return kShowSprites; }

std::span<Sprite* DemoGraphics::* const> ShowSpriteReleaseOrder() { return kShowSpriteReleaseOrder; }
