// Section 6, 109800 <= t < 135000 ms: the balls scene over the bees.
#include "demo/DemoGraphics.h"

void DemoGraphics::RenderSection6() {}
