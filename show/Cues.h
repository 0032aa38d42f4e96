// The show's cue list: every moment where the picture and the music meet, in
// milliseconds of the show clock (the soundtrack's time 0 is the show's 0).
// The demo's schedules, the music's tempo map and arrangement, and the
// scenes' shot tracks all read their times from here, so a cue moves by one
// edit of this file. Times that only belong to one of them (a filter sweep,
// the length of a flash) stay with their owner, written against these names.
//
// Header-only and free of other includes: the program, the content
// generator and the tools include it without including each other.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cues {

// Section 1: the intro. A hit at 0, then one bar per camera cut of the
// jupiter scene; a radial flash starts on each cut.
constexpr std::int64_t kShowStartMs = 0;
constexpr std::int64_t kCut1Ms = 1745;
constexpr std::int64_t kCut2Ms = 3460;
constexpr std::int64_t kCut3Ms = 5175;
constexpr std::int64_t kCut4Ms = 6885;  // also the first intro title
constexpr std::int64_t kCut5Ms = 8600;
constexpr std::int64_t kCut6Ms = 10315;  // also the second intro title
constexpr std::int64_t kIntroTitle1Ms = kCut4Ms;
constexpr std::int64_t kIntroTitle1EndMs = 8135;
constexpr std::int64_t kIntroTitle2Ms = kCut6Ms;
constexpr std::int64_t kIntroTitle2EndMs = 12815;

// Every section starts on a downbeat that a riser of this length leads into,
// under a radial ramp of the same span.
constexpr std::int64_t kRiserMs = 1000;

// Section 2: the drop, the greeble scene and the Menger swarm, whose
// animation changes three times, each with a change in the music.
constexpr std::int64_t kDropMs = 14170;
constexpr std::int64_t kSwarmMode1Ms = 27885;
constexpr std::int64_t kSwarmMode2Ms = 31440;
constexpr std::int64_t kSwarmMode3Ms = 34785;
constexpr std::int64_t kDirtTurnMs = 27000;  // the film dirt is thickest here

// Section 3: the heavy half-time part, the blob; a white flash on each big hit.
constexpr std::int64_t kHeavyMs = 41000;
constexpr std::int64_t kHeavyHit1Ms = 44900;
constexpr std::int64_t kHeavyHit2Ms = 48900;
constexpr std::int64_t kHeavyHit3Ms = 52900;

// Section 4: the break, the curve tracers one after another, the acid line,
// and the acid drop with the alien scene.
constexpr std::int64_t kBreakMs = 55000;
constexpr std::int64_t kFirstTracerMs = 55500;
constexpr std::int64_t kSecondTracerMs = 61500;  // the acid line enters
constexpr std::int64_t kAcidDropMs = 68500;      // the third tracer, the alien scene, glow and dirt

// Section 5: the particle box's driving groove; the switch to the attractor.
constexpr std::int64_t kDriveMs = 82000;
constexpr std::int64_t kSwitchMs = 96000;

// Section 6: the finale, a white flash on every big hit, the greetings when
// the bees go, the fade to white and the black tail.
constexpr std::int64_t kFinaleMs = 109800;
constexpr std::int64_t kFinaleHit1Ms = 113700;
constexpr std::int64_t kFinaleHit2Ms = 117700;
constexpr std::int64_t kFinaleHit3Ms = 121700;
constexpr std::int64_t kFinaleHit4Ms = 125700;  // the finale's copy changes its look
constexpr std::int64_t kFinaleHit5Ms = 129700;
constexpr std::int64_t kGreetingsMs = 125800;  // the bees give way to the greetings
constexpr std::int64_t kGreetingsPeakMs = 129800;
constexpr std::int64_t kGreetingsEndMs = 133800;
constexpr std::int64_t kWhiteFadeMs = 130000;
constexpr std::int64_t kSectionsEndMs = 135000;  // black frames with the overlays only
constexpr std::int64_t kShowLastFrameMs = 136000;

// The schedules and the tempo map take the cues in this order; a cue moved
// past a neighbour is refused here rather than by a broken schedule.
constexpr std::int64_t kShowOrder[] = {
    kShowStartMs,  kCut1Ms,       kCut2Ms,         kCut3Ms,         kCut4Ms,      kCut5Ms,
    kCut6Ms,       kDropMs,       kSwarmMode1Ms,   kSwarmMode2Ms,   kSwarmMode3Ms, kHeavyMs,
    kHeavyHit1Ms,  kHeavyHit2Ms,  kHeavyHit3Ms,    kBreakMs,        kFirstTracerMs, kSecondTracerMs,
    kAcidDropMs,   kDriveMs,      kSwitchMs,       kFinaleMs,       kFinaleHit1Ms, kFinaleHit2Ms,
    kFinaleHit3Ms, kFinaleHit4Ms, kGreetingsMs,    kFinaleHit5Ms,   kGreetingsPeakMs, kWhiteFadeMs,
    kGreetingsEndMs, kSectionsEndMs, kShowLastFrameMs};
constexpr bool InShowOrder() {
  for (std::size_t i = 1; i < sizeof kShowOrder / sizeof kShowOrder[0]; ++i)
    if (kShowOrder[i - 1] >= kShowOrder[i]) return false;
  return kIntroTitle1Ms < kIntroTitle1EndMs && kIntroTitle1EndMs < kCut5Ms && kCut6Ms < kIntroTitle2EndMs &&
         kIntroTitle2EndMs < kDropMs - kRiserMs && kDropMs < kDirtTurnMs && kDirtTurnMs < kHeavyMs;
}
static_assert(InShowOrder(), "the cues must stay in show order");

// The riser into a downbeat starts this long before it.
constexpr std::int64_t RiserStartMs(std::int64_t downbeatMs) { return downbeatMs - kRiserMs; }

// A cue in seconds of the show clock. A whole count of milliseconds divided
// by 1000 rounds to the same double as the decimal literal, so tables
// written either way agree bit for bit.
constexpr double Seconds(std::int64_t ms) { return static_cast<double>(ms) / 1000.0; }

// The tempo of `beats` even beats that fill the span between two cues.
constexpr double BpmOver(std::int64_t fromMs, std::int64_t toMs, int beats) {
  return 60000.0 * beats / static_cast<double>(toMs - fromMs);
}

}  // namespace cues
