// Smooth shading for a bare c4o mesh: face normals, vertex normals as the
// normalised sum of the normals of the faces around each vertex, and the
// mesh for the instanced renderer, as an unindexed triangle list or as the
// mesh's own vertices with an index list. Every corner of a face takes its
// vertex's normal, so both draw the same triangles with the same values.
#pragma once

#include <cstdint>

#include "fx/InstanceVertices.h"
#include "scene/PolyMesh.h"

// Writes each face's normal into its three trailing values and each vertex's
// normal into its own, then fills `vertices` (3 per face: the face's corners
// with their vertex normals, colour (1, 1, 1, 0)). A degenerate face and a
// vertex that no face uses get a zero normal. False, with nothing written,
// when a face names a vertex that does not exist.
bool BuildSmoothMeshVertices(PolyMesh& mesh, InstanceMeshVertex* vertices);

// The same normals, written once per mesh vertex: `vertices` gets one record
// per mesh vertex (position, normal, colour (1, 1, 1, 0)) and `indices` the
// faces' corners, three per face. False, with nothing written, when a face
// names a vertex that does not exist.
bool BuildSharedMeshVertices(PolyMesh& mesh, InstanceMeshVertex* vertices, std::uint32_t* indices);

// The largest distance of a vertex that some face uses from the mesh origin.
float MeshRadius(const PolyMesh& mesh);

// The normal stored in a face's trailing values.
D3DXVECTOR3 FaceNormal(const PolyMeshFace& face);
