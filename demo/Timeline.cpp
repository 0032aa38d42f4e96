/*
 * Turns a clock time into one frame's decision: show over, no section, or a section with a
 * possible scene restart. StepTimeline finds the section with SectionAt, reads its row in
 * kSections and checks the caller's flag. Those flags are the only state that changes.
 */
#include "demo/Timeline.h"

#include "demo/ShowScenes.h"
#include "show/Cues.h"

namespace {

constexpr int kNoScene = -1;
constexpr int kAlien = SceneIndex(ShowSceneId::Alien);
constexpr int kBalls = SceneIndex(ShowSceneId::Balls);
constexpr int kJupiter = SceneIndex(ShowSceneId::Jupiter);
constexpr int kBlob = SceneIndex(ShowSceneId::Blob);
constexpr int kGreeble = SceneIndex(ShowSceneId::Greeble);

// Rows stay in section order without gaps, because StepTimeline reads section n from row n - 1.
constexpr SectionRange kSections[kTimelineSectionCount] = {
    {1, cues::kShowStartMs + 1, cues::kDropMs, kJupiter, 0},  // 0 < t: the first millisecond is overlays only
    {2, cues::kDropMs, cues::kHeavyMs, kGreeble, 0},
    {3, cues::kHeavyMs, cues::kBreakMs, kBlob, 1},
    {4, cues::kBreakMs, cues::kDriveMs, kAlien, 0},
    {5, cues::kDriveMs, cues::kFinaleMs, kNoScene, 0},
    {6, cues::kFinaleMs, cues::kSectionsEndMs, kBalls, 0},
};

bool* EntryFlag(int section, const SectionEntryFlags& flags) {
  switch (section) {
    case 1: return flags.section1;
    case 2: return flags.section2;
    case 3: return flags.section3;
    case 4: return flags.section4;
    case 6: return flags.section6;
    default: return nullptr;
  }
}

}  // namespace

const SectionRange* TimelineSections() { return kSections; }

int SectionAt(std::int64_t t) {
  for (const SectionRange& range : kSections) {
    // The end is exclusive, so at kDropMs section 1 is over and section 2 runs.
    if (range.begin <= t && t < range.end) return range.section;
  }
  return 0;
}

TimelineStep StepTimeline(std::int64_t t, const SectionEntryFlags& flags) {
  TimelineStep step;
  if (t > kShowLastFrameMs) {
    step.showOver = true;
    return step;
  }
  step.section = SectionAt(t);
  if (step.section == 0) return step;
  const SectionRange& range = kSections[step.section - 1];
  bool* flag = EntryFlag(step.section, flags);
  // Section 5 has neither a scene nor a flag, so its step keeps restartScene at -1.
  if (range.sceneIndex >= 0 && flag != nullptr && !*flag) {
    *flag = true;
    step.restartScene = range.sceneIndex;
    step.cameraIndex = range.cameraIndex;
  }
  return step;
}
