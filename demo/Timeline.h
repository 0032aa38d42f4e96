// The show's fixed timeline: which section runs at a given millisecond of the
// music clock, and the one-time action when a section is first entered (its
// scene's clock restarts and its first camera is chosen).
#pragma once

#include <cstdint>

#include "show/Cues.h"

constexpr std::int64_t kShowLastFrameMs = cues::kShowLastFrameMs;

struct SectionRange {
  int section;          // 1 to 6
  std::int64_t begin;   // first millisecond of the section (section 1: exclusive)
  std::int64_t end;     // first millisecond after it
  int sceneIndex;       // scene restarted at first entry, -1 for none
  int cameraIndex;      // that scene's camera after the restart
};

// The six sections in show order.
const SectionRange* TimelineSections();
constexpr int kTimelineSectionCount = 6;

// 0 for none (t <= 0, the black tail 135000..136000 and after the end), else
// the section (1 to 6) whose range holds t.
int SectionAt(std::int64_t t);

// The five first-entry flags, by section (section 5 has no entry action).
struct SectionEntryFlags {
  bool* section1;
  bool* section2;
  bool* section3;
  bool* section4;
  bool* section6;
};

struct TimelineStep {
  bool showOver = false;   // t > 136000: present a cleared frame and stop
  int section = 0;         // the section to run, 0 for none
  int restartScene = -1;   // first entry: the scene whose clock restarts
  int cameraIndex = 0;     // ... and the camera it then shows
};

// One frame's decision at t. Sets the section's flag on its first entry, so a
// section's scene restarts at most once per run and a section skipped
// entirely by a stall never restarts its scene.
TimelineStep StepTimeline(std::int64_t t, const SectionEntryFlags& flags);
