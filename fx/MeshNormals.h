// Smooth shading for a bare c4o mesh: face normals, vertex normals as the
// normalised sum of the normals of the faces around each vertex, and the
// unindexed triangle list the instanced renderer draws.
#pragma once

#include "fx/InstanceVertices.h"
#include "scene/PolyMesh.h"

// Writes each face's normal into its three trailing values and each vertex's
// normal into its own, then fills `vertices` (3 per face: the face's corners
// with their vertex normals, colour (1, 1, 1, 0)). A degenerate face and a
// vertex that no face uses get a zero normal. False, with nothing written,
// when a face names a vertex that does not exist.
bool BuildSmoothMeshVertices(PolyMesh& mesh, InstanceMeshVertex* vertices);

// The normal stored in a face's trailing values.
D3DXVECTOR3 FaceNormal(const PolyMeshFace& face);
