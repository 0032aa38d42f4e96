// Section 1, 0 < t < 14170 ms: the jupiter scene over the red Milky Way, cut on the bar, through the glow.
#include "demo/DemoGraphics.h"

void DemoGraphics::RenderSection1() {}
