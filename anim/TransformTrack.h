// A keyframe track of position, rotation and scale, owned by a scene object.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3dx/D3DXMath.h"

struct TransformKey {
  std::int32_t frame = 0;
  std::int32_t time = 0;           // frame x 40 ms
  std::int32_t interpolation = 0;  // InterpolationMode code
  D3DXVECTOR3 position;
  D3DXVECTOR3 rotation;  // Euler angles, radians
  D3DXVECTOR3 scale;
};

struct TransformTrack {
  // Current values, as of the last Evaluate; zero at creation.
  D3DXVECTOR3 position;
  D3DXVECTOR3 rotation;
  D3DXVECTOR3 scale;
  std::int32_t keyCount = 0;
  std::vector<TransformKey> keys;  // ascending time, as in the file

  // Sets the current values for the scene time t (milliseconds). Rotations
  // blend as Euler angles. An unknown interpolation code keeps the values of
  // that segment as they were.
  void Evaluate(std::int64_t t);
};
