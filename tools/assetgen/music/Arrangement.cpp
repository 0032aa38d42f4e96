// The arrangement, section by section, in A minor: a dark intro of pads and
// arpeggio with a hit on every bar of the camera cuts, a driving drop, a
// heavy half-time part, a break into the acid line, a driving groove with a
// breakdown, and the finale that sinks into silence.
#include "tools/assetgen/music/Arrangement.h"

#include <cstddef>
#include <iterator>
#include <vector>

#include "show/Cues.h"
#include "tools/assetgen/music/Composer.h"

namespace music {
namespace {

using namespace cues;

// Automation points in show milliseconds, the one unit of every time here.
void At(Curve& curve, int64_t ms, float value) { curve.Add(Seconds(ms), value); }

// Chords: bass root (E1..E2) and pad voicing around middle C.
const Harmony kAm{33, {57, 60, 64, 69}};
const Harmony kF{29, {57, 60, 65, 69}};
const Harmony kC{36, {55, 60, 64, 67}};
const Harmony kG{31, {55, 59, 62, 67}};
const Harmony kDm{38, {57, 62, 65, 69}};
const Harmony kE{28, {56, 59, 64, 68}};
const Harmony kBb{34, {58, 62, 65, 70}};
const Harmony kD{38, {57, 62, 66, 69}};  // the Dorian major IV of the acid drop
// The finale's lift: a whole tone up, into B minor.
const Harmony kBm{35, {59, 62, 66, 71}};
const Harmony kG2{31, {59, 62, 67, 71}};
const Harmony kDLift{38, {57, 62, 66, 74}};
const Harmony kA{33, {57, 61, 64, 69}};
const Harmony kEm{40, {59, 64, 67, 71}};
const Harmony kFs{30, {58, 61, 66, 70}};

// Lead phrases, two bars each (beats from the phrase start).
const std::vector<PhraseNote> kPhraseAmF = {
    {0, 1.5, 76}, {1.5, 0.5, 74}, {2, 1, 72}, {3, 0.5, 71}, {3.5, 0.5, 72},
    {4, 2, 69},   {6, 1, 72},     {7, 1, 77}};
const std::vector<PhraseNote> kPhraseCG = {
    {0, 1, 76}, {1, 1, 79}, {2, 0.5, 76}, {2.5, 0.5, 74}, {3, 1, 72},
    {4, 1.5, 74}, {5.5, 0.5, 71}, {6, 1, 67}, {7, 1, 74}};
const std::vector<PhraseNote> kPhraseDmE = {
    {0, 1.5, 77}, {1.5, 0.5, 76}, {2, 1, 74}, {3, 1, 69},
    {4, 1, 68},   {5, 1, 71},     {6, 2, 76}};
// The acid drop's: over D major and F, the raised sixth then the flat one.
const std::vector<PhraseNote> kPhraseDF = {
    {0, 1, 78}, {1, 1, 76}, {2, 1, 74}, {3, 1, 69}, {4, 1.5, 72}, {5.5, 0.5, 74}, {6, 2, 77}};
// The finale's, in B minor.
const std::vector<PhraseNote> kPhraseLift = {
    {0, 1.5, 79}, {1.5, 0.5, 78}, {2, 1, 74}, {3, 1, 71}, {4, 1.5, 76}, {5.5, 0.5, 73}, {6, 2, 69}};
const std::vector<PhraseNote> kPhraseCrest = {
    {0, 1, 78}, {1, 1, 81}, {2, 1, 83}, {3, 0.5, 81}, {3.5, 0.5, 78}, {4, 2, 79}, {6, 1, 74}, {7, 1, 78}};
const std::vector<PhraseNote> kPhraseHome = {
    {0, 1, 81}, {1, 0.5, 78}, {1.5, 0.5, 81}, {2, 1, 86}, {3, 1, 85}, {4, 2, 81}, {6, 2, 76}};
const std::vector<PhraseNote> kPhraseLast = {
    {0, 1.5, 79}, {1.5, 0.5, 78}, {2, 1, 76}, {3, 1, 74}, {4, 2, 73}, {6, 2, 78}};
const std::vector<PhraseNote> kPhraseEnd = {{0, 6, 71}};

const std::vector<int> kArpUp = {0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1};
const std::vector<int> kArpRolling = {0, 2, 1, 3, 2, 4, 3, 5};
const std::vector<int> kArpHigh = {7, 4, 6, 5};

// Acid lines over an A root, 16 steps a bar.
const char* kAcidA = "0A 0 12S 0 . 3 0A 10S 0 12A 0 1 0S 7A 0 15S";
const char* kAcidB = "0A 12 0 0S 3A . 0 1S 0 12A 10S 0 7 0A 13 12S";

// Intro: one bar per camera cut, each downbeat a hit with the flash.
void Intro(Composer& c) {
  Score& s = c.score();
  const int64_t bars[] = {kShowStartMs, kCut1Ms, kCut2Ms, kCut3Ms, kCut4Ms, kCut5Ms, kCut6Ms};
  const Harmony* chords[] = {&kAm, &kF, &kC, &kG, &kAm, &kF};
  for (int i = 0; i < 6; ++i) {
    double b = c.Beat(bars[i]);
    c.Impact(bars[i], i == 0 ? 1.1f : 0.8f, chords[i]);
    c.Pads(c.Progression(b, {{chords[i], 4}}), 0.8f);
  }
  double last = c.Beat(kCut6Ms);
  c.Impact(kCut6Ms, 0.85f, &kDm);
  // The bar into the drop has a ninth beat, so the tempo need not slow.
  auto tail = c.Progression(last, {{&kDm, 4}, {&kE, 5}});
  c.Pads(tail, 0.9f);

  double cut1 = c.Beat(kCut1Ms);
  auto arpSpans = c.Progression(cut1, {{&kF, 4}, {&kC, 4}, {&kG, 4}, {&kAm, 4}, {&kF, 4}, {&kDm, 4}, {&kE, 5}});
  c.Arp(arpSpans, kArpUp, 0, 0.6f);
  s.arpCutoff = Curve();
  At(s.arpCutoff, 1700, 500.0f);
  At(s.arpCutoff, kDropMs - 70, 3200.0f);
  s.padCutoff = Curve();
  At(s.padCutoff, kShowStartMs, 600.0f);
  At(s.padCutoff, kDropMs - 70, 2400.0f);

  // Hats and a held bass come in for the second half.
  double half = c.Beat(kCut4Ms);
  c.Drums(s.closedHat, half, last + 9, "..x...x...x...x.", 0.6f);
  c.Drums(s.closedHat, last, last + 9, "o...o...o...o...", 0.5f);
  c.Bass(c.Progression(half, {{&kAm, 4}, {&kF, 4}, {&kDm, 4}, {&kE, 5}}), "R---------------", 0, 0.7f);
  c.RiseInto(RiserStartMs(kDropMs), kDropMs, 1.0f);
}

// Section 2: the drop, then the three swarm modes, each a change with a crash.
void Drop(Composer& c) {
  Score& s = c.score();
  double d = c.Beat(kDropMs);
  double m1 = c.Beat(kSwarmMode1Ms), m2 = c.Beat(kSwarmMode2Ms), m3 = c.Beat(kSwarmMode3Ms), end = c.Beat(kHeavyMs);
  c.Impact(kDropMs, 1.3f, &kAm);
  c.Impact(kSwarmMode1Ms, 1.25f, &kAm);
  c.Impact(kSwarmMode2Ms, 1.25f, &kDm);
  c.Impact(kSwarmMode3Ms, 1.3f, &kAm);

  auto groove = c.Progression(d, {{&kAm, 4}, {&kF, 4}, {&kC, 4}, {&kG, 4}, {&kAm, 4}, {&kF, 4}, {&kC, 4}, {&kG, 4}});
  auto mode1 = c.Progression(m1, {{&kAm, 4}, {&kF, 4}});
  auto mode2 = c.Progression(m2, {{&kDm, 4}, {&kE, 4}});
  auto mode3 = c.Progression(m3, {{&kAm, 4}, {&kF, 4}, {&kC, 4}, {&kG, 2}});
  for (const auto* part : {&groove, &mode1, &mode2, &mode3}) c.Pads(*part, 0.75f);

  // The last bar before the half-time part is the riser's alone.
  c.Drums(s.kick, d, end - 4, "x...x...x...x...");
  c.Drums(s.clap, d, end - 4, "....x.......x...");
  c.Drums(s.closedHat, d, end, "o.x.o.xoo.x.o.xo", 0.8f);
  c.Drums(s.openHat, m1, end - 4, "..x...x...x...x.", 0.6f);
  c.Drums(s.ride, m2, end - 4, "x...x...x...x...", 0.5f);

  c.Bass(groove, ".rro.rrr.rro.rrr");
  c.Bass(mode1, ".rro.rrr.rro.rrr");
  c.Bass(mode2, "R.o.r.o.R.o.r.of", 0, 1.05f);
  c.Bass(mode3, ".rro.rrf.rro.rro");

  c.Arp(groove, kArpRolling, 0, 0.5f);
  c.Arp(mode1, kArpRolling, 0, 0.5f);
  c.Arp(mode2, kArpRolling, 0, 0.55f);
  c.Arp(mode3, kArpRolling, 1, 0.5f);
  At(s.arpCutoff, kDropMs + 30, 2200.0f);
  At(s.arpCutoff, RiserStartMs(kHeavyMs), 4200.0f);
  At(s.padCutoff, kDropMs + 30, 2000.0f);
  At(s.padCutoff, kHeavyMs - 100, 2600.0f);
  s.bassCutoff = Curve();
  At(s.bassCutoff, 13000, 350.0f);
  At(s.bassCutoff, kSwarmMode1Ms - 85, 700.0f);
  At(s.bassCutoff, kHeavyMs, 900.0f);

  // Phrase ends: a snare fill into bar 5 and into the first mode change.
  c.Roll(s.snare, d + 15, d + 16, 4, 0.3f, 0.55f);
  c.Roll(s.snare, m1 - 1, m1, 4, 0.35f, 0.7f);
  c.Strike(s.crash, d + 16, 0.6f);
  c.Lead(m1, kPhraseAmF, 8, 0.8f);
  c.Lead(m2, kPhraseDmE, 8, 0.85f);
  c.Lead(m3, kPhraseAmF, 8, 0.95f);
  c.Lead(m3 + 8, kPhraseCG, 6, 0.95f);
  c.RiseInto(RiserStartMs(kHeavyMs), kHeavyMs, 0.8f);
}

// Section 3: heavy half-time, a big hit on every white flash.
void Heavy(Composer& c) {
  Score& s = c.score();
  double h = c.Beat(kHeavyMs), end = c.Beat(kBreakMs);
  const int64_t hits[] = {kHeavyMs, kHeavyHit1Ms, kHeavyHit2Ms, kHeavyHit3Ms};
  // Its own progression: the flat second, borrowed from the Phrygian, and
  // the dominant that pulls into the break.
  const Harmony* stabs[] = {&kAm, &kBb, &kDm, &kE};
  for (int i = 0; i < 4; ++i) c.Impact(hits[i], 1.3f, stabs[i]);

  auto chords = c.Progression(h, {{&kAm, 8}, {&kBb, 8}, {&kDm, 4}, {&kBb, 4}, {&kE, 4}});
  c.Pads(chords, 0.85f);
  c.Bass(chords, "R-----r---R-----", -0, 1.1f);
  c.Drums(s.kick, h, end - 2, "x.....x.........");
  c.Drums(s.kick, h, end - 2, "..........x.....", 0.8f);
  c.Drums(s.snare, h, end - 2, "........X.......", 1.1f);
  c.Drums(s.closedHat, h, end - 2, "x.x.x.x.x.x.x.o.", 0.55f);
  c.Drums(s.openHat, h, end - 2, "..............x.", 0.6f);
  c.Arp(chords, kArpHigh, 1, 0.32f, 2);
  s.bassDrive = Curve(1.0f);
  At(s.bassDrive, kHeavyMs - 100, 1.0f);
  At(s.bassDrive, kHeavyMs, 3.2f);
  At(s.bassDrive, kBreakMs - 100, 3.2f);
  At(s.bassDrive, kBreakMs, 1.0f);
  At(s.bassCutoff, kHeavyMs, 1100.0f);
  At(s.bassCutoff, kBreakMs - 100, 1500.0f);
  At(s.bassCutoff, kBreakMs, 600.0f);
  At(s.padCutoff, kHeavyMs, 1300.0f);
  At(s.padCutoff, kBreakMs - 100, 1800.0f);
  c.RiseInto(RiserStartMs(kBreakMs), kBreakMs, 0.8f);
}

// Section 4: the break with arpeggios, the acid line with the second tracer, the acid drop.
void AcidPart(Composer& c) {
  Score& s = c.score();
  double b = c.Beat(kBreakMs), a = c.Beat(kSecondTracerMs), d = c.Beat(kAcidDropMs), end = c.Beat(kDriveMs);
  c.Impact(kBreakMs, 1.35f, &kAm);
  // The hit rings alone for a beat; the arpeggios enter with the first
  // tracer, on a chord and a soft crash.
  double entry = c.Beat(kFirstTracerMs);
  c.Stab(entry, kAm, 0.9f);
  c.Strike(s.crash, entry, 0.45f);
  c.Pads(c.Progression(b, {{&kAm, 5}, {&kF, 4}, {&kC, 2}, {&kG, 3}}), 0.9f);
  auto brk = c.Progression(entry, {{&kAm, 4}, {&kF, 4}, {&kC, 2}, {&kG, 3}});
  c.Arp(brk, kArpUp, 0, 0.6f);
  c.Arp(brk, kArpHigh, 1, 0.35f, 2);
  c.Drums(s.closedHat, entry + 8, a, "..o...o...o...o.", 0.5f);
  At(s.arpCutoff, kBreakMs, 900.0f);
  At(s.arpCutoff, kSecondTracerMs - 100, 3600.0f);
  At(s.padCutoff, kBreakMs, 1500.0f);
  At(s.padCutoff, kAcidDropMs - 100, 2400.0f);

  // The acid line enters on the flash, first alone with hats, then with a kick.
  c.Impact(kSecondTracerMs, 0.8f, &kAm);
  auto build = c.Progression(a, {{&kAm, 8}, {&kF, 8}});
  c.Pads(build, 0.7f);
  c.Acid(a, a + 16, 33, kAcidA);
  c.Drums(s.closedHat, a, a + 16, "o.x.o.x.o.x.o.xo", 0.7f);
  c.Drums(s.kick, a + 8, a + 14, "x...x...x...x...", 0.8f);
  c.Drums(s.clap, a + 8, a + 14, "....x.......x...", 0.8f);
  c.RiseInto(RiserStartMs(kAcidDropMs), kAcidDropMs, 0.7f);

  c.Impact(kAcidDropMs, 1.2f, &kAm);
  // Its own progression: the Dorian major IV lifts the acid's A minor.
  auto drop = c.Progression(d, {{&kAm, 4}, {&kC, 4}, {&kD, 4}, {&kF, 4}, {&kAm, 4}, {&kC, 4}, {&kD, 4}, {&kE, 2}});
  c.Pads(drop, 0.75f);
  c.Acid(d, d + 16, 33, kAcidB);
  c.Acid(d + 16, end, 33, kAcidA);
  c.Drums(s.kick, d, end - 4, "x...x...x...x...");
  c.Drums(s.clap, d, end - 4, "....x.......x...");
  c.Drums(s.closedHat, d, end, "o.x.o.xoo.x.o.xo", 0.8f);
  c.Drums(s.openHat, d, end - 4, "..x...x...x...x.", 0.55f);
  c.Arp(drop, kArpHigh, 1, 0.3f, 2);
  c.Roll(s.snare, d + 15, d + 16, 4, 0.3f, 0.6f);
  c.Strike(s.crash, d + 16, 0.65f);
  c.Lead(d + 8, kPhraseDF, 8, 0.7f);
  c.Lead(d + 24, kPhraseDF, 6, 0.75f);
  s.acidCutoff = Curve();
  At(s.acidCutoff, kSecondTracerMs, 260.0f);
  At(s.acidCutoff, kAcidDropMs - 100, 1400.0f);
  At(s.acidCutoff, kAcidDropMs, 700.0f);
  At(s.acidCutoff, 75000, 1800.0f);
  At(s.acidCutoff, 78000, 900.0f);
  At(s.acidCutoff, kDriveMs, 2400.0f);
  s.acidResonance = Curve();
  At(s.acidResonance, kSecondTracerMs, 0.72f);
  At(s.acidResonance, kDriveMs, 0.86f);
  c.RiseInto(RiserStartMs(kDriveMs), kDriveMs, 0.85f);
}

// Section 5: the driving groove, then the switch and the build.
void Drive(Composer& c) {
  Score& s = c.score();
  double g = c.Beat(kDriveMs), sw = c.Beat(kSwitchMs), end = c.Beat(kFinaleMs);
  c.Impact(kDriveMs, 1.4f, &kAm);
  c.Impact(kSwitchMs, 1.4f, &kDm);
  auto groove = c.Progression(g, {{&kAm, 8}, {&kF, 8}, {&kC, 8}, {&kG, 8}});
  c.Pads(groove, 0.7f);
  c.Bass(groove, "roroRoror.orRoro");
  c.Drums(s.kick, g, sw, "x...x...x...x...");
  c.Drums(s.clap, g, sw, "....x.......x...");
  c.Drums(s.closedHat, g, sw, "xoxoxoxoxoxoxoxo", 0.7f);
  c.Drums(s.ride, g, sw, "..x...x...x...x.", 0.55f);
  c.Arp(groove, kArpRolling, 1, 0.45f);
  for (double bar = g; bar < sw; bar += 8) c.Stab(bar + 3.5, kAm, 0.3f, 0.5);
  c.Roll(s.snare, g + 15, g + 16, 4, 0.3f, 0.6f);
  c.Strike(s.crash, g + 16, 0.65f);
  c.Roll(s.snare, sw - 1, sw, 8, 0.3f, 0.55f);
  At(s.bassCutoff, kDriveMs, 800.0f);
  At(s.bassCutoff, kSwitchMs - 100, 1300.0f);
  At(s.bassCutoff, kSwitchMs, 500.0f);

  // The switch: four bars without a kick, the acid back through a slowly
  // opening filter, then the drums build into the finale.
  auto breakdown = c.Progression(sw, {{&kDm, 8}, {&kAm, 8}, {&kF, 8}, {&kE, 8}});
  c.Pads(breakdown, 0.9f);
  c.Acid(sw, end, 33, kAcidB);
  c.Arp(breakdown, kArpUp, 0, 0.45f);
  c.Drums(s.closedHat, sw, sw + 16, "..x...x...x...x.", 0.5f);
  c.Drums(s.closedHat, sw + 16, end, "o.x.o.xoo.x.o.xo", 0.75f);
  c.Drums(s.kick, sw + 16, end - 2, "x...x...x...x...", 0.9f);
  c.Drums(s.clap, sw + 16, end - 4, "....x.......x...", 0.8f);
  c.Bass(c.Progression(sw + 16, {{&kF, 8}, {&kE, 6}}), ".rro.rrr.rro.rrr", 0, 0.9f);
  At(s.acidCutoff, kSwitchMs, 250.0f);
  At(s.acidCutoff, kFinaleMs - 100, 2600.0f);
  At(s.acidCutoff, kFinaleMs, 400.0f);
  At(s.acidResonance, kSwitchMs, 0.8f);
  At(s.acidResonance, kFinaleMs, 0.9f);
  At(s.arpCutoff, kDriveMs, 3000.0f);
  At(s.arpCutoff, kSwitchMs, 1200.0f);
  At(s.arpCutoff, kFinaleMs - 100, 3800.0f);
  At(s.padCutoff, kSwitchMs, 1200.0f);
  At(s.padCutoff, kFinaleMs - 100, 2800.0f);
  c.RiseInto(RiserStartMs(kFinaleMs), kFinaleMs, 1.1f);
}

// Section 6: the finale, a big hit on every flash, then the long decay.
void Finale(Composer& c) {
  Score& s = c.score();
  double f = c.Beat(kFinaleMs), last = c.Beat(kFinaleHit5Ms);
  c.Impact(kFinaleMs, 1.3f, &kG2);
  const int64_t hits[] = {kFinaleHit1Ms, kFinaleHit2Ms, kFinaleHit3Ms, kFinaleHit4Ms};
  const Harmony* stabs[] = {&kBm, &kDLift, &kBm, &kEm};
  for (int i = 0; i < 4; ++i) c.Impact(hits[i], 1.4f, stabs[i]);
  c.Impact(kFinaleHit5Ms, 1.35f, &kBm);

  // The lift: the whole finale a tone up, in B minor.
  auto chords = c.Progression(f, {{&kG2, 4}, {&kA, 4}, {&kBm, 4}, {&kG2, 4}, {&kDLift, 4}, {&kA, 4},
                                  {&kBm, 4}, {&kG2, 4}, {&kEm, 4}, {&kFs, 4}});
  c.Pads(chords, 0.85f);
  c.Bass(chords, ".rro.rrr.rro.rrf");
  c.Drums(s.kick, f, last, "x...x...x...x...");
  c.Drums(s.clap, f, last, "....x.......x...");
  c.Drums(s.closedHat, f, last, "o.x.o.xoo.x.o.xo", 0.85f);
  c.Drums(s.openHat, f, last, "..x...x...x...x.", 0.6f);
  c.Drums(s.ride, f + 8, last, "x.x.x.x.x.x.x.x.", 0.4f);
  c.Arp(chords, kArpRolling, 1, 0.45f);
  c.Lead(f, kPhraseLift, 8, 1.0f);
  c.Roll(s.snare, c.Beat(kFinaleHit1Ms) - 1, c.Beat(kFinaleHit1Ms), 4, 0.3f, 0.6f);
  c.Roll(s.snare, c.Beat(kFinaleHit3Ms) - 1, c.Beat(kFinaleHit3Ms), 4, 0.3f, 0.6f);
  c.Roll(s.snare, last - 1, last, 8, 0.3f, 0.9f);
  c.Lead(c.Beat(kFinaleHit1Ms), kPhraseCrest, 8, 1.0f);
  c.Lead(c.Beat(kFinaleHit2Ms), kPhraseHome, 8, 1.0f);
  c.Lead(c.Beat(kFinaleHit3Ms), kPhraseCrest, 8, 1.05f);
  c.Lead(c.Beat(kFinaleHit4Ms), kPhraseLast, 8, 1.05f);
  c.Lead(last, kPhraseEnd, 6, 0.9f);

  // The outro: the last chord held and left to ring out.
  s.pad.push_back({c.Time(last), 4.5, kBm.tones, 0.9f});
  Note lastBass{c.Time(last), 1.5, kBm.root, 1.0f};
  lastBass.release = 2.5;
  s.bass.push_back(lastBass);
  At(s.arpCutoff, kFinaleMs, 3800.0f);
  At(s.arpCutoff, kFinaleHit5Ms, 4200.0f);
  At(s.arpCutoff, 131000, 1200.0f);
  At(s.padCutoff, kFinaleMs, 2600.0f);
  At(s.padCutoff, kFinaleHit5Ms, 3000.0f);
  At(s.padCutoff, kSectionsEndMs, 700.0f);
  At(s.bassCutoff, kFinaleMs, 800.0f);
  At(s.bassCutoff, kFinaleHit5Ms, 1000.0f);
  At(s.bassCutoff, 132000, 300.0f);
}

// How far the quiet sections are turned down before mastering, so that
// they sit about 5 LU under the drops (the sparser ones need less).
constexpr float kIntroDb = -3.6f;
constexpr float kBreakDb = -2.5f;
constexpr float kBreakdownDb = -5.0f;

// Each sync time a downbeat. The tempo ramps through the intro into the
// drop (the bar before it gets a ninth beat, so it keeps 140 BPM), swings
// between about 130 and 146 BPM through the swarm modes, whose spans allow
// no steadier fit, and steps only where a riser and its stop hide it: into
// the half-time part, into the break and into the finale. The break's
// opening hit rings alone for one beat, to the first tracer, where the
// break's own tempo starts.
constexpr bool kJump = true;
constexpr TempoAnchor kShowAnchors[] = {
    {kShowStartMs, 4},     {kCut1Ms, 4},         {kCut2Ms, 4},
    {kCut3Ms, 4},          {kCut4Ms, 4},         {kCut5Ms, 4},
    {kCut6Ms, 9},          {kDropMs, 32},        {kSwarmMode1Ms, 8},
    {kSwarmMode2Ms, 8},    {kSwarmMode3Ms, 14},  {kHeavyMs, 8, kJump},
    {kHeavyHit1Ms, 8},     {kHeavyHit2Ms, 8},    {kHeavyHit3Ms, 4},
    {kBreakMs, 1, kJump},  {kFirstTracerMs, 13, kJump},
    {kSecondTracerMs, 16}, {kAcidDropMs, 30},
    {kDriveMs, 32},        {kSwitchMs, 32},      {kFinaleMs, 8, kJump},
    {kFinaleHit1Ms, 8},    {kFinaleHit2Ms, 8},   {kFinaleHit3Ms, 8},
    {kFinaleHit4Ms, 8},    {kFinaleHit5Ms, 16}};
constexpr double kTailBpm = 120.0;

// Each stretch's beats, spread evenly between its cues, keep a dance tempo:
// a cue moved by a beat or more needs a new beat count, and says so here.
constexpr bool EveryStretchDanceable() {
  for (std::size_t i = 0; i + 1 < std::size(kShowAnchors); ++i) {
    const double bpm = BpmOver(kShowAnchors[i].ms, kShowAnchors[i + 1].ms, kShowAnchors[i].beats);
    if (bpm < 110.0 || bpm > 150.0) return false;
  }
  return true;
}
static_assert(EveryStretchDanceable(), "a stretch between two cues is outside 110-150 BPM");

}  // namespace

TempoMap ShowTempoMap() {
  return TempoMap(std::vector<TempoAnchor>(std::begin(kShowAnchors), std::end(kShowAnchors)), kTailBpm);
}

Score ComposeShow(const TempoMap& map) {
  Score score;
  score.lengthSeconds = kTrackSeconds;
  Composer c(map, score);
  Intro(c);
  Drop(c);
  Heavy(c);
  AcidPart(c);
  Drive(c);
  Finale(c);
  c.BreatheBeforeImpacts();
  // The space between the stars: loud where the music thins out (intro,
  // break, breakdown, outro), a breath under the grooves.
  Curve& wind = score.windLevel;
  wind = Curve();
  const std::pair<int64_t, float> levels[] = {
      {kShowStartMs, 0.25f},           {4000, 0.7f},
      {13000, 0.8f},                   {kDropMs + 30, 0.15f},
      {RiserStartMs(kHeavyMs), 0.3f},  {kHeavyMs, 0.35f},
      {kBreakMs - 100, 0.3f},          {kBreakMs, 0.8f},
      {kSecondTracerMs - 100, 0.8f},   {kSecondTracerMs, 0.3f},
      {kAcidDropMs, 0.12f},            {kDriveMs, 0.1f},
      {kSwitchMs, 0.7f},               {104000, 0.5f},
      {kFinaleMs, 0.15f},              {kFinaleHit5Ms, 0.4f},
      {131000, 0.8f},                  {135500, 0.0f}};
  for (const auto& [ms, v] : levels) At(wind, ms, v);
  // The intro, the break and the breakdown sit under the drops. Each drops
  // its level only after the hit that opens it has rung, and the breakdown
  // climbs back while its drums build.
  Curve& level = score.sectionDb;
  level = Curve();
  const std::pair<int64_t, float> sections[] = {
      {kShowStartMs, kIntroDb},        {13000, kIntroDb},
      {kDropMs, 0.0f},                 {kBreakMs + 150, 0.0f},
      {kBreakMs + 700, kBreakDb},      {kAcidDropMs - 100, kBreakDb},
      {kAcidDropMs, 0.0f},             {kSwitchMs + 150, 0.0f},
      {kSwitchMs + 700, kBreakdownDb}, {103000, kBreakdownDb},
      {kFinaleMs - 100, -1.0f},        {kFinaleMs, 0.0f}};
  for (const auto& [ms, v] : sections) At(level, ms, v);
  return score;
}

}  // namespace music
