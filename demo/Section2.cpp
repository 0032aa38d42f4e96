// Section 2, 14170 <= t < 41000 ms: the greeble scene with the Menger swarm over it, through the glow.
#include "demo/DemoGraphics.h"

void DemoGraphics::RenderSection2() {}
