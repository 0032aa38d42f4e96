#include "demo/Timeline.h"

namespace {

// Library indices of the scenes: 0 alien, 1 balls, 2 jupiter, 3 blob, 4 greeble.
constexpr SectionRange kSections[kTimelineSectionCount] = {
    {1, 1, 14170, 2, 0},          // 0 < t: the first millisecond is overlays only
    {2, 14170, 41000, 4, 0},
    {3, 41000, 55000, 3, 1},
    {4, 55000, 82000, 0, 0},
    {5, 82000, 109800, -1, 0},
    {6, 109800, 135000, 1, 0},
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
  if (range.sceneIndex >= 0 && flag != nullptr && !*flag) {
    *flag = true;
    step.restartScene = range.sceneIndex;
    step.cameraIndex = range.cameraIndex;
  }
  return step;
}
