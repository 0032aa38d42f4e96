// Section 3, 41000 <= t < 55000 ms: the blob scene with shadows from its first light, copied with mode 8.
#include "demo/DemoGraphics.h"

void DemoGraphics::RenderSection3() {}
