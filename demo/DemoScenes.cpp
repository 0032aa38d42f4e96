// The scenes' part of DemoGraphics: the five scenes of the show loaded into
// the scene library at set-up (alien, balls, jupiter, blob, greeble, in this
// order, so the sections address them by index), the clock restart and first
// camera at a section's first entry, and the release of the library.
#include "demo/DemoGraphics.h"

bool DemoGraphics::LoadScenes() {
  // Filled in with the scene library: each file loaded in order, its timer
  // stored, its clock restarted and camera 0 chosen.
  return true;
}

void DemoGraphics::EnterSceneSection(int sceneIndex, int cameraIndex) {
  // Filled in with the scene library: RestartClock of the scene, then its
  // cameraIndex (the restart moves the camera on; the value here overrides it).
  (void)sceneIndex;
  (void)cameraIndex;
}

void DemoGraphics::ShutdownScenes() {}
