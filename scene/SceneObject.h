// The part shared by polygon objects, cameras and lights: identity, transform,
// the matrices built from it, and an optional keyframe track.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "anim/TransformTrack.h"
#include "platform/d3dx/D3DXMath.h"

inline D3DXMATRIX IdentityMatrix() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

struct SceneObject {
  std::int32_t number = 0;  // from the file, not used
  std::wstring name;
  bool isNull = false;           // polyobjects only: no geometry
  std::uint64_t uid = 0;
  std::uint64_t parentUid = 0;   // polyobjects only; 0 = no parent
  std::uint64_t targetUid = 0;   // cameras and lights only
  D3DXVECTOR3 position;
  D3DXVECTOR3 rotation;  // Euler angles, radians
  D3DXVECTOR3 scale;     // zero until the file sets it
  D3DXMATRIX translationMatrix = IdentityMatrix();
  D3DXMATRIX rotationMatrix = IdentityMatrix();
  D3DXMATRIX scaleMatrix = IdentityMatrix();
  D3DXMATRIX worldMatrix = IdentityMatrix();  // scale x rotation x translation x parent
  bool hasTrack = false;
  std::unique_ptr<TransformTrack> track;

  // Rebuilds the four matrices from position, rotation and scale.
  void UpdateTransform(const D3DXMATRIX& parent);
  // Evaluates the track at t (if there is one with keys) and copies its
  // values in.
  void ApplyTrack(std::int64_t t);
};
