/*
 * Lists a box's corners edge by edge, so each corner appears three times, once per axis.
 */
#include "fx/BoxOutline.h"

// Half extents of (1, 2, 3) give edges 2, 4 and 6 long.
std::array<D3DXVECTOR3, kBoxOutlinePointCount> BoxOutlinePoints(const D3DXVECTOR3& halfExtent) {
  const float X = halfExtent.x, Y = halfExtent.y, Z = halfExtent.z;
  return {{
      // Along x.
      {-X, Y, Z}, {X, Y, Z}, {-X, -Y, Z}, {X, -Y, Z}, {-X, Y, -Z}, {X, Y, -Z}, {-X, -Y, -Z}, {X, -Y, -Z},
      // Along y.
      {-X, Y, Z}, {-X, -Y, Z}, {X, Y, Z}, {X, -Y, Z}, {-X, Y, -Z}, {-X, -Y, -Z}, {X, Y, -Z}, {X, -Y, -Z},
      // Along z.
      {X, Y, Z}, {X, Y, -Z}, {-X, Y, Z}, {-X, Y, -Z}, {X, -Y, Z}, {X, -Y, -Z}, {-X, -Y, Z}, {-X, -Y, -Z},
  }};
}
