// The two vertex streams of the instanced renderer: the mesh (slot 0) and one
// record per instance (slot 1).
#pragma once

#include <cstddef>

#include "platform/d3dx/D3DXMath.h"

struct InstanceMeshVertex {
  D3DXVECTOR3 position;
  D3DXVECTOR3 normal;
  D3DXVECTOR4 color;
};

struct InstanceRecord {
  D3DXVECTOR3 position;
  D3DXVECTOR4 color;
  D3DXVECTOR3 scale;
};

// The instance input layout reads these offsets from packed arrays.
static_assert(sizeof(InstanceMeshVertex) == 40);
static_assert(offsetof(InstanceMeshVertex, normal) == 12 && offsetof(InstanceMeshVertex, color) == 24);
static_assert(sizeof(InstanceRecord) == 40);
static_assert(offsetof(InstanceRecord, color) == 12 && offsetof(InstanceRecord, scale) == 28);

constexpr unsigned int kInstanceMeshVertexStride = sizeof(InstanceMeshVertex);
constexpr unsigned int kInstanceRecordStride = sizeof(InstanceRecord);
