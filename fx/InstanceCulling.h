// Which instances of the swarm can reach the picture: a bounding sphere per
// instance against the four side planes of the view. An instance wholly
// outside one of them has every vertex outside it, so clipping leaves none of
// its triangles and it draws no fragment; dropping it is exact. The kept
// instances stay in their order, so depth ties resolve as before.
#pragma once

#include "fx/InstanceVertices.h"

// The side planes (left, right, bottom, top) of `objectToClip` (world x view x
// projection, row vectors) in the space the instance positions live in, each
// (a, b, c, d) with a point p inside when a p.x + b p.y + c p.z + d >= 0, and
// (a, b, c) of unit length.
struct SidePlanes {
  D3DXVECTOR4 plane[4];
};
SidePlanes ExtractSidePlanes(const D3DXMATRIX& objectToClip);

// True when the sphere lies wholly outside one of the planes, by a margin that
// covers the difference between this arithmetic and the vertex stage's.
bool SphereOutside(const SidePlanes& planes, const D3DXVECTOR3& centre, float radius);

// Copies the instances whose mesh (within `meshRadius` of the mesh origin,
// times the instance's largest scale) may show into `out`, in order; returns
// how many.
int CopyVisibleInstances(const SidePlanes& planes, float meshRadius, const InstanceRecord* instances, int count,
                         InstanceRecord* out);
