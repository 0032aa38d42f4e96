// The draw variants of the whole show (see platform/d3d11/DrawVariant.h), as
// recorded by tools/drawlist from a headless run of the show; the device
// compiles them while the show loads.
#pragma once

const char* ShowDrawVariants();
