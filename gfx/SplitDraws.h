// How many worker contexts share a large instanced draw (the stand-in's split
// draw, platform/d3d11/SplitDraw.h). On software GL one thread shades and
// bins every vertex of a draw, so the swarm's draw is split over several
// contexts there; a real GPU draws it whole.
#pragma once

// Each worker keeps a layer of partial targets the size of the draw's target
// (24 bytes a pixel with a float colour target) and bins of its own: the
// default count for a width x height target falls as the screen grows, so
// that a large screen keeps the show's memory in bounds.
//
// TESSARY_SPLIT_DRAWS=off (or 0) keeps every draw whole, =N uses N workers
// (at most 15, whatever the budget); unset or empty: the default for the
// adapter and size. Another value is reported on stderr once and taken as
// unset.
int SplitDrawWorkers(const char* adapterDescription, int width, int height);
