// Section 4, 55000 <= t < 82000 ms: the three curve tracers, the alien scene from 68500 ms.
#include "demo/DemoGraphics.h"

void DemoGraphics::RenderSection4() {}
