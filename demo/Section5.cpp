// Section 5, 82000 <= t < 109800 ms: the particle box, an attractor from 96000 ms.
#include "demo/DemoGraphics.h"

void DemoGraphics::RenderSection5() {}
