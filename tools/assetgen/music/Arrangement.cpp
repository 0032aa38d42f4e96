// The arrangement, section by section, in A minor: a dark intro of pads and
// arpeggio with a hit on every bar of the camera cuts, a driving drop, a
// heavy half-time part, a break into the acid line, a driving groove with a
// breakdown, and the finale that sinks into silence.
#include "tools/assetgen/music/Arrangement.h"

#include "tools/assetgen/music/Composer.h"

namespace music {
namespace {

// Chords: bass root (E1..E2) and pad voicing around middle C.
const Harmony kAm{33, {57, 60, 64, 69}};
const Harmony kF{29, {57, 60, 65, 69}};
const Harmony kC{36, {55, 60, 64, 67}};
const Harmony kG{31, {55, 59, 62, 67}};
const Harmony kDm{38, {57, 62, 65, 69}};
const Harmony kE{28, {56, 59, 64, 68}};
const Harmony kBb{34, {58, 62, 65, 70}};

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
const std::vector<PhraseNote> kPhraseFG = {
    {0, 1, 72}, {1, 1, 69}, {2, 1, 72}, {3, 1, 77}, {4, 2, 74}, {6, 1, 71}, {7, 1, 74}};
const std::vector<PhraseNote> kPhraseEnd = {{0, 6, 69}};

const std::vector<int> kArpUp = {0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1};
const std::vector<int> kArpRolling = {0, 2, 1, 3, 2, 4, 3, 5};
const std::vector<int> kArpHigh = {7, 4, 6, 5};

// Acid lines over an A root, 16 steps a bar.
const char* kAcidA = "0A 0 12S 0 . 3 0A 10S 0 12A 0 1 0S 7A 0 15S";
const char* kAcidB = "0A 12 0 0S 3A . 0 1S 0 12A 10S 0 7 0A 13 12S";

// Intro: one bar per camera cut, each downbeat a hit with the flash.
void Intro(Composer& c) {
  Score& s = c.score();
  const int64_t bars[] = {0, 1745, 3460, 5175, 6885, 8600, 10315};
  const Harmony* chords[] = {&kAm, &kF, &kC, &kG, &kAm, &kF};
  for (int i = 0; i < 6; ++i) {
    double b = c.Beat(bars[i]);
    c.Impact(bars[i], i == 0 ? 1.1f : 0.8f, i == 0 ? &kAm : nullptr);
    c.Pads(c.Progression(b, {{chords[i], 4}}), 0.8f);
  }
  double last = c.Beat(10315);
  c.Impact(10315, 0.85f, nullptr);
  auto tail = c.Progression(last, {{&kDm, 4}, {&kE, 4}});
  c.Pads(tail, 0.9f);

  double cut1 = c.Beat(1745);
  auto arpSpans = c.Progression(cut1, {{&kF, 4}, {&kC, 4}, {&kG, 4}, {&kAm, 4}, {&kF, 4}, {&kDm, 4}, {&kE, 4}});
  c.Arp(arpSpans, kArpUp, 0, 0.6f);
  s.arpCutoff = Curve();
  s.arpCutoff.Add(1.7, 500.0f);
  s.arpCutoff.Add(14.1, 3200.0f);
  s.padCutoff = Curve();
  s.padCutoff.Add(0.0, 600.0f);
  s.padCutoff.Add(14.1, 2400.0f);

  // Hats and a held bass come in for the second half.
  double half = c.Beat(6885);
  c.Drums(s.closedHat, half, last + 8, "..x...x...x...x.", 0.6f);
  c.Drums(s.closedHat, last, last + 8, "o...o...o...o...", 0.5f);
  c.Bass(c.Progression(half, {{&kAm, 4}, {&kF, 4}, {&kDm, 4}, {&kE, 4}}), "R---------------", 0, 0.7f);
  c.RiseInto(13170, 14170, 1.0f);
}

// Section 2: the drop, then the three swarm modes, each a change with a crash.
void Drop(Composer& c) {
  Score& s = c.score();
  double d = c.Beat(14170);
  double m1 = c.Beat(27885), m2 = c.Beat(31440), m3 = c.Beat(34785), end = c.Beat(41000);
  c.Impact(14170, 1.2f, &kAm);
  c.Impact(27885, 1.0f, &kAm);
  c.Impact(31440, 0.9f, nullptr);
  c.Impact(34785, 1.1f, &kAm);

  auto groove = c.Progression(d, {{&kAm, 4}, {&kF, 4}, {&kC, 4}, {&kG, 4}, {&kAm, 4}, {&kF, 4}, {&kC, 4}, {&kG, 4}});
  auto mode1 = c.Progression(m1, {{&kAm, 4}, {&kF, 4}});
  auto mode2 = c.Progression(m2, {{&kDm, 4}, {&kE, 3}});
  auto mode3 = c.Progression(m3, {{&kAm, 4}, {&kF, 4}, {&kC, 4}, {&kG, 2}});
  for (const auto* part : {&groove, &mode1, &mode2, &mode3}) c.Pads(*part, 0.75f);

  c.Drums(s.kick, d, end - 2, "x...x...x...x...");
  c.Drums(s.clap, d, end - 2, "....x.......x...");
  c.Drums(s.closedHat, d, end, "o.x.o.xoo.x.o.xo", 0.8f);
  c.Drums(s.openHat, m1, end - 2, "..x...x...x...x.", 0.6f);
  c.Drums(s.ride, m2, end - 2, "x...x...x...x...", 0.5f);

  c.Bass(groove, ".rro.rrr.rro.rrr");
  c.Bass(mode1, ".rro.rrr.rro.rrr");
  c.Bass(mode2, "R.o.r.o.R.o.r.of", 0, 1.05f);
  c.Bass(mode3, ".rro.rrf.rro.rro");

  c.Arp(groove, kArpRolling, 0, 0.5f);
  c.Arp(mode1, kArpRolling, 0, 0.5f);
  c.Arp(mode2, kArpRolling, 0, 0.55f);
  c.Arp(mode3, kArpRolling, 1, 0.5f);
  s.arpCutoff.Add(14.2, 2200.0f);
  s.arpCutoff.Add(40.0, 4200.0f);
  s.padCutoff.Add(14.2, 2000.0f);
  s.padCutoff.Add(40.9, 2600.0f);
  s.bassCutoff = Curve();
  s.bassCutoff.Add(13.0, 350.0f);
  s.bassCutoff.Add(27.8, 700.0f);
  s.bassCutoff.Add(41.0, 900.0f);

  // Phrase ends: a snare fill into bar 5 and into the first mode change.
  c.Roll(s.snare, d + 15, d + 16, 4, 0.3f, 0.55f);
  c.Roll(s.snare, m1 - 1, m1, 4, 0.35f, 0.7f);
  c.Strike(s.crash, d + 16, 0.6f);
  c.Lead(m1, kPhraseAmF, 8, 0.8f);
  c.Lead(m2, kPhraseDmE, 7, 0.85f);
  c.Lead(m3, kPhraseAmF, 8, 0.95f);
  c.Lead(m3 + 8, kPhraseCG, 6, 0.95f);
  c.RiseInto(40000, 41000, 1.0f);
}

// Section 3: heavy half-time, a big hit on every white flash.
void Heavy(Composer& c) {
  Score& s = c.score();
  double h = c.Beat(41000), end = c.Beat(55000);
  const int64_t hits[] = {41000, 44900, 48900, 52900};
  const Harmony* stabs[] = {&kAm, &kBb, &kF, &kE};
  for (int i = 0; i < 4; ++i) c.Impact(hits[i], 1.25f, stabs[i]);

  auto chords = c.Progression(h, {{&kAm, 8}, {&kBb, 8}, {&kF, 4}, {&kG, 4}, {&kE, 4}});
  c.Pads(chords, 0.85f);
  c.Bass(chords, "R-----r---R-----", -0, 1.1f);
  c.Drums(s.kick, h, end - 2, "x.....x.........");
  c.Drums(s.kick, h, end - 2, "..........x.....", 0.8f);
  c.Drums(s.snare, h, end - 2, "........X.......", 1.1f);
  c.Drums(s.closedHat, h, end - 2, "x.x.x.x.x.x.x.o.", 0.55f);
  c.Drums(s.openHat, h, end - 2, "..............x.", 0.6f);
  c.Arp(chords, kArpHigh, 1, 0.32f, 2);
  s.bassDrive = Curve(1.0f);
  s.bassDrive.Add(40.9, 1.0f);
  s.bassDrive.Add(41.0, 3.2f);
  s.bassDrive.Add(54.9, 3.2f);
  s.bassDrive.Add(55.0, 1.0f);
  s.bassCutoff.Add(41.0, 1100.0f);
  s.bassCutoff.Add(54.9, 1500.0f);
  s.bassCutoff.Add(55.0, 600.0f);
  s.padCutoff.Add(41.0, 1300.0f);
  s.padCutoff.Add(54.9, 1800.0f);
  c.RiseInto(54000, 55000, 1.0f);
}

// Section 4: the break with arpeggios, the acid line at 61500, the drop at 68500.
void AcidPart(Composer& c) {
  Score& s = c.score();
  double b = c.Beat(55000), a = c.Beat(61500), d = c.Beat(68500), end = c.Beat(82000);
  c.Impact(55000, 0.9f, &kAm);
  auto brk = c.Progression(b, {{&kAm, 4}, {&kF, 4}, {&kC, 4}, {&kG, 2}});
  c.Pads(brk, 0.9f);
  c.Arp(brk, kArpUp, 0, 0.6f);
  c.Arp(brk, kArpHigh, 1, 0.35f, 2);
  c.Drums(s.closedHat, b + 8, a, "..o...o...o...o.", 0.5f);
  s.arpCutoff.Add(55.0, 900.0f);
  s.arpCutoff.Add(61.4, 3600.0f);
  s.padCutoff.Add(55.0, 1500.0f);
  s.padCutoff.Add(68.4, 2400.0f);

  // The acid line enters on the flash, first alone with hats, then with a kick.
  c.Impact(61500, 0.8f, nullptr);
  auto build = c.Progression(a, {{&kAm, 8}, {&kF, 8}});
  c.Pads(build, 0.7f);
  c.Acid(a, a + 16, 33, kAcidA);
  c.Drums(s.closedHat, a, a + 16, "o.x.o.x.o.x.o.xo", 0.7f);
  c.Drums(s.kick, a + 8, a + 14, "x...x...x...x...", 0.8f);
  c.Drums(s.clap, a + 8, a + 14, "....x.......x...", 0.8f);
  c.RiseInto(67500, 68500, 0.7f);

  c.Impact(68500, 1.2f, &kAm);
  auto drop = c.Progression(d, {{&kAm, 4}, {&kF, 4}, {&kC, 4}, {&kG, 4}, {&kAm, 4}, {&kF, 4}, {&kC, 4}, {&kG, 2}});
  c.Pads(drop, 0.75f);
  c.Acid(d, d + 16, 33, kAcidB);
  c.Acid(d + 16, end, 33, kAcidA);
  c.Drums(s.kick, d, end - 2, "x...x...x...x...");
  c.Drums(s.clap, d, end - 2, "....x.......x...");
  c.Drums(s.closedHat, d, end, "o.x.o.xoo.x.o.xo", 0.8f);
  c.Drums(s.openHat, d, end - 2, "..x...x...x...x.", 0.55f);
  c.Arp(drop, kArpHigh, 1, 0.3f, 2);
  c.Roll(s.snare, d + 15, d + 16, 4, 0.3f, 0.6f);
  c.Strike(s.crash, d + 16, 0.65f);
  c.Lead(d + 8, kPhraseCG, 8, 0.7f);
  c.Lead(d + 24, kPhraseCG, 6, 0.75f);
  s.acidCutoff = Curve();
  s.acidCutoff.Add(61.5, 260.0f);
  s.acidCutoff.Add(68.4, 1400.0f);
  s.acidCutoff.Add(68.5, 700.0f);
  s.acidCutoff.Add(75.0, 1800.0f);
  s.acidCutoff.Add(78.0, 900.0f);
  s.acidCutoff.Add(82.0, 2400.0f);
  s.acidResonance = Curve();
  s.acidResonance.Add(61.5, 0.72f);
  s.acidResonance.Add(82.0, 0.86f);
  c.RiseInto(81000, 82000, 1.0f);
}

// Section 5: the driving groove, then the switch at 96000 and the build.
void Drive(Composer& c) {
  Score& s = c.score();
  double g = c.Beat(82000), sw = c.Beat(96000), end = c.Beat(109800);
  c.Impact(82000, 1.2f, &kAm);
  c.Impact(96000, 1.1f, &kDm);
  auto groove = c.Progression(g, {{&kAm, 8}, {&kF, 8}, {&kC, 8}, {&kG, 8}});
  c.Pads(groove, 0.7f);
  c.Bass(groove, "roroRoror.orRoro");
  c.Drums(s.kick, g, sw, "x...x...x...x...");
  c.Drums(s.clap, g, sw, "....x.......x...");
  c.Drums(s.closedHat, g, sw, "xoxoxoxoxoxoxoxo", 0.7f);
  c.Drums(s.ride, g, sw, "..x...x...x...x.", 0.55f);
  c.Arp(groove, kArpRolling, 1, 0.45f);
  for (double bar = g; bar < sw; bar += 8) c.Stab(bar + 3.5, kAm, 0.45f, 0.5);
  c.Roll(s.snare, g + 15, g + 16, 4, 0.3f, 0.6f);
  c.Strike(s.crash, g + 16, 0.65f);
  c.Roll(s.snare, sw - 1, sw, 8, 0.3f, 0.8f);
  s.bassCutoff.Add(82.0, 800.0f);
  s.bassCutoff.Add(95.9, 1300.0f);
  s.bassCutoff.Add(96.0, 500.0f);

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
  s.acidCutoff.Add(96.0, 250.0f);
  s.acidCutoff.Add(109.7, 2600.0f);
  s.acidCutoff.Add(109.8, 400.0f);
  s.acidResonance.Add(96.0, 0.8f);
  s.acidResonance.Add(109.8, 0.9f);
  s.arpCutoff.Add(82.0, 3000.0f);
  s.arpCutoff.Add(96.0, 1200.0f);
  s.arpCutoff.Add(109.7, 3800.0f);
  s.padCutoff.Add(96.0, 1200.0f);
  s.padCutoff.Add(109.7, 2800.0f);
  c.RiseInto(108800, 109800, 1.1f);
}

// Section 6: the finale, a big hit on every flash, then the long decay.
void Finale(Composer& c) {
  Score& s = c.score();
  double f = c.Beat(109800), last = c.Beat(129700);
  c.Impact(109800, 1.2f, &kF);
  const int64_t hits[] = {113700, 117700, 121700, 125700};
  const Harmony* stabs[] = {&kAm, &kC, &kAm, &kDm};
  for (int i = 0; i < 4; ++i) c.Impact(hits[i], 1.25f, stabs[i]);
  c.Impact(129700, 1.35f, &kAm);

  auto chords = c.Progression(f, {{&kF, 4}, {&kG, 4}, {&kAm, 4}, {&kF, 4}, {&kC, 4}, {&kG, 4},
                                  {&kAm, 4}, {&kF, 4}, {&kDm, 4}, {&kE, 4}});
  c.Pads(chords, 0.85f);
  c.Bass(chords, ".rro.rrr.rro.rrf");
  c.Drums(s.kick, f, last, "x...x...x...x...");
  c.Drums(s.clap, f, last, "....x.......x...");
  c.Drums(s.closedHat, f, last, "o.x.o.xoo.x.o.xo", 0.85f);
  c.Drums(s.openHat, f, last, "..x...x...x...x.", 0.6f);
  c.Drums(s.ride, f + 8, last, "x.x.x.x.x.x.x.x.", 0.4f);
  c.Arp(chords, kArpRolling, 1, 0.45f);
  c.Lead(f, kPhraseFG, 8, 1.0f);
  c.Roll(s.snare, c.Beat(113700) - 1, c.Beat(113700), 4, 0.3f, 0.6f);
  c.Roll(s.snare, c.Beat(121700) - 1, c.Beat(121700), 4, 0.3f, 0.6f);
  c.Roll(s.snare, last - 1, last, 8, 0.3f, 0.9f);
  c.Lead(c.Beat(113700), kPhraseAmF, 8, 1.0f);
  c.Lead(c.Beat(117700), kPhraseCG, 8, 1.0f);
  c.Lead(c.Beat(121700), kPhraseAmF, 8, 1.05f);
  c.Lead(c.Beat(125700), kPhraseDmE, 8, 1.05f);
  c.Lead(last, kPhraseEnd, 6, 0.9f);

  // The outro: the last chord held and left to ring out.
  s.pad.push_back({c.Time(last), 4.5, kAm.tones, 0.9f});
  Note lastBass{c.Time(last), 1.5, kAm.root, 1.0f};
  lastBass.release = 2.5;
  s.bass.push_back(lastBass);
  s.arpCutoff.Add(109.8, 3800.0f);
  s.arpCutoff.Add(129.7, 4200.0f);
  s.arpCutoff.Add(131.0, 1200.0f);
  s.padCutoff.Add(109.8, 2600.0f);
  s.padCutoff.Add(129.7, 3000.0f);
  s.padCutoff.Add(135.0, 700.0f);
  s.bassCutoff.Add(109.8, 800.0f);
  s.bassCutoff.Add(129.7, 1000.0f);
  s.bassCutoff.Add(132.0, 300.0f);
}

}  // namespace

TempoMap ShowTempoMap() {
  // Each sync time a downbeat; the beat counts keep every stretch near
  // 120-140 BPM. Two stretches cannot hold a whole number of beats inside that
  // range: 5175-6885 runs at 140.4 and 52900-55000 slows to 114.3 into the break.
  return TempoMap({{0, 4},      {1745, 4},   {3460, 4},   {5175, 4},   {6885, 4},    {8600, 4},
                   {10315, 8},  {14170, 32}, {27885, 8},  {31440, 7},  {34785, 14},  {41000, 8},
                   {44900, 8},  {48900, 8},  {52900, 4},  {55000, 14}, {61500, 16},  {68500, 30},
                   {82000, 32}, {96000, 32}, {109800, 8}, {113700, 8}, {117700, 8},  {121700, 8},
                   {125700, 8}, {129700, 16}},
                  120.0);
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
  // The space between the stars: loud where the music thins out (intro,
  // break, breakdown, outro), a breath under the grooves.
  Curve& wind = score.windLevel;
  wind = Curve();
  const std::pair<double, float> levels[] = {
      {0.0, 0.25f},  {4.0, 0.7f},  {13.0, 0.8f},  {14.2, 0.15f}, {40.0, 0.3f},  {41.0, 0.35f},
      {54.9, 0.3f},  {55.0, 0.8f}, {61.4, 0.8f},  {61.5, 0.3f},  {68.5, 0.12f}, {82.0, 0.1f},
      {96.0, 0.7f},  {104.0, 0.5f}, {109.8, 0.15f}, {129.7, 0.4f}, {131.0, 0.8f}, {135.5, 0.0f}};
  for (const auto& [t, v] : levels) wind.Add(t, v);
  return score;
}

}  // namespace music
