/*
 * Checks how an object's position, angles, scale and parent combine into matrices, and how the
 * camera takes its roll from the rotation matrix. The cases send known points through the results
 * and compare them, within a small tolerance, with D3DX calls or values worked out by hand. They
 * share two helpers but no state, so their order does not matter.
 */
#include "anim/ObjectTransform.h"

#include <gtest/gtest.h>

#include "anim/CameraAim.h"

namespace {

// Takes p as a point with w = 1, so the translation in the matrix counts too.
D3DXVECTOR3 Apply(const D3DXVECTOR3& p, const D3DXMATRIX& m) {
  D3DXVECTOR3 out;
  D3DXVec3TransformCoord(&out, &p, &m);
  return out;
}

void ExpectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(ObjectTransform, ScalesThenRotatesByTheNegatedAnglesThenTranslatesThenAppliesTheParent) {
  D3DXMATRIX parent;
  D3DXMatrixTranslation(&parent, 0, 0, 100);
  ObjectMatrices m;
  const D3DXVECTOR3 rotation(0.3f, -0.7f, 1.1f);
  BuildObjectMatrices(D3DXVECTOR3(1, 2, 3), rotation, D3DXVECTOR3(2, 2, 2), parent, m);

  D3DXMATRIX expectedRotation;
  D3DXMatrixRotationYawPitchRoll(&expectedRotation, -rotation.x, -rotation.y, -rotation.z);
  // All sixteen elements are compared, so neither the scale of 2 nor the translation may leak into
  // rotationMatrix.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.rotationMatrix(r, c), expectedRotation(r, c), 1e-6f);

  const D3DXVECTOR3 p(1, 0, 0);
  // The scale makes (1, 0, 0) into (2, 0, 0) before the turn; z gets 3 from the object and 100
  // from the parent.
  ExpectNear(Apply(p, m.worldMatrix), Apply(D3DXVECTOR3(2, 0, 0), expectedRotation) + D3DXVECTOR3(1, 2, 103));
}

TEST(ObjectTransform, RotationXIsANegatedYaw) {
  ObjectMatrices m;
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  BuildObjectMatrices(D3DXVECTOR3(), D3DXVECTOR3(D3DX_PI / 2, 0, 0), D3DXVECTOR3(1, 1, 1), identity, m);
  // A yaw of -90 degrees (left-handed, about y) takes +x to +z.
  ExpectNear(Apply(D3DXVECTOR3(1, 0, 0), m.worldMatrix), D3DXVECTOR3(0, 0, 1));
}

TEST(CameraAim, RotationRollsThePictureButNeverMovesItsCentre) {
  const D3DXVECTOR3 eye(0, 5, -20), target(3, 1, 4);
  for (float roll : {0.0f, 0.4f, 1.5f, 3.0f}) {
    ObjectMatrices m;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    BuildObjectMatrices(eye, D3DXVECTOR3(0, 0, roll), D3DXVECTOR3(1, 1, 1), identity, m);
    const D3DXMATRIX view = CameraLookAtView(eye, target, m.rotationMatrix);
    const D3DXVECTOR3 inView = Apply(target, view);
    EXPECT_NEAR(inView.x, 0.0f, 1e-4f) << roll;
    EXPECT_NEAR(inView.y, 0.0f, 1e-4f) << roll;
    EXPECT_GT(inView.z, 0.0f);
    // The up vector is (0, 1, 0) rolled: a point above the target in world
    // space turns in the picture by the roll angle.
    const D3DXVECTOR3 up = CameraUpVector(m.rotationMatrix);
    // Sending the up vector through as a point is fine because rotationMatrix carries no
    // translation.
    ExpectNear(up, Apply(D3DXVECTOR3(0, 1, 0), m.rotationMatrix));
  }
}

TEST(CameraAim, DirectionIsAUnitVectorOrZero) {
  ExpectNear(AimDirection(D3DXVECTOR3(1, 1, 1), D3DXVECTOR3(1, 1, 5)), D3DXVECTOR3(0, 0, 1));
  // With eye and target equal there is no direction, and the result must be zero, not a division
  // by zero length.
  ExpectNear(AimDirection(D3DXVECTOR3(2, 2, 2), D3DXVECTOR3(2, 2, 2)), D3DXVECTOR3(0, 0, 0));
}

}  // namespace
