// How many worker contexts share a large instanced draw (the stand-in's split
// draw, platform/d3d11/SplitDraw.h). On software GL one thread shades and
// bins every vertex of a draw, so the swarm's draw is split over several
// contexts there; a real GPU draws it whole.
#pragma once

// TESSARY_SPLIT_DRAWS=off (or 0) keeps every draw whole, =N uses N workers
// (at most 15); unset or empty: the default for the adapter. Another value
// is reported on stderr once and taken as unset.
int SplitDrawWorkers(const char* adapterDescription);
