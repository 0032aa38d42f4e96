// D3DX maths against values worked out by hand and against the identities the
// program relies on (row vectors, left-handed, depth 0..1).
#include "platform/d3dx/D3DXMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks vectors, matrices, quaternions and projections in two ways: against numbers worked out by
// hand, and against identities such as a matrix times its inverse. The ExpectNear overloads
// compare component by component, and Transform sends a point through a matrix, so many tests
// assert where a point lands and not what the matrix holds. Exact comparison suits values that
// floats hold without rounding, such as small whole numbers; results of sines, roots and divisions
// get a tolerance. The tests share no state and can run in any order.
constexpr float kEps = 1e-5f;

// The tolerance is absolute. From 64 upwards neighbouring floats are already about 7.6e-6 apart,
// so larger coordinates need a wider eps than the default.
void ExpectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

void ExpectNear(const D3DXMATRIX& a, const D3DXMATRIX& b, float eps = kEps) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], eps) << "row " << r << " col " << c;
}

// Treats p as the row vector (x, y, z, 1), multiplies it by m and divides by the resulting w. That
// division lets the same helper serve the projection tests.
D3DXVECTOR3 Transform(const D3DXVECTOR3& p, const D3DXMATRIX& m) {
  D3DXVECTOR3 out;
  D3DXVec3TransformCoord(&out, &p, &m);
  return out;
}

TEST(D3DXMathLayout, MatrixIsRowMajorWithTranslationInTheFourthRow) {
  D3DXMATRIX t;
  D3DXMatrixTranslation(&t, 3.0f, 4.0f, 5.0f);
  // The matrix converts to a pointer to its 16 floats, stored row by row, so the index is 4 * row
  // + column: f[12] is row 3, column 0.
  const float* f = t;
  EXPECT_EQ(f[12], 3.0f);
  EXPECT_EQ(f[13], 4.0f);
  EXPECT_EQ(f[14], 5.0f);
  EXPECT_EQ(t(3, 0), 3.0f);
  // The named fields count from 1 and m counts from 0, so _21 and m[1][0] are the same storage.
  EXPECT_EQ(&t._21, &t.m[1][0]);
  ExpectNear(Transform({1, 2, 3}, t), {4, 6, 8});
}

TEST(D3DXMathLayout, DefaultConstructedValuesAreZero) {
  D3DXMATRIX m;
  // Later tests depend on this: they declare a zero vector or a singular matrix without setting
  // any value.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(static_cast<const float*>(m)[i], 0.0f);
  D3DXVECTOR3 v;
  EXPECT_EQ(v, D3DXVECTOR3(0, 0, 0));
}

TEST(D3DXMathMatrix, IdentityMultiplyAndTranspose) {
  D3DXMATRIX id, a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16), out;
  D3DXMatrixIdentity(&id);
  EXPECT_TRUE(D3DXMatrixIsIdentity(&id));
  EXPECT_FALSE(D3DXMatrixIsIdentity(&a));
  D3DXMatrixMultiply(&out, &id, &a);
  EXPECT_EQ(out, a);
  D3DXMatrixMultiply(&out, &a, &id);
  EXPECT_EQ(out, a);

  // Worked by hand: row 1 of a times the columns of a.
  D3DXMATRIX sq;
  D3DXMatrixMultiply(&sq, &a, &a);
  EXPECT_EQ(sq._11, 1 * 1 + 2 * 5 + 3 * 9 + 4 * 13);    // 90
  EXPECT_EQ(sq._14, 1 * 4 + 2 * 8 + 3 * 12 + 4 * 16);   // 120
  EXPECT_EQ(sq._43, 13 * 3 + 14 * 7 + 15 * 11 + 16 * 15);  // 542

  D3DXMATRIX t;
  D3DXMatrixTranspose(&t, &a);
  EXPECT_EQ(t._12, 5.0f);
  EXPECT_EQ(t._41, 4.0f);
  // The output may alias the input.
  D3DXMATRIX b = a;
  // Written entry by entry without a temporary, _12 would be overwritten before it could be copied
  // to _21.
  D3DXMatrixTranspose(&b, &b);
  EXPECT_EQ(b, t);
  b = a;
  D3DXMatrixMultiply(&b, &b, &a);
  EXPECT_EQ(b, sq);
  EXPECT_EQ(a * a, sq);
}

// With row vectors the point stands on the left, p * s * t, so the left factor acts first. Here
// (1,1,1) becomes (2,3,4) and then (3,4,5); the other way round it becomes (2,2,2) and then
// (4,6,8).
TEST(D3DXMathMatrix, MultiplyAppliesTheLeftMatrixFirst) {
  D3DXMATRIX s, t;
  D3DXMatrixScaling(&s, 2.0f, 3.0f, 4.0f);
  D3DXMatrixTranslation(&t, 1.0f, 1.0f, 1.0f);
  ExpectNear(Transform({1, 1, 1}, s * t), {3, 4, 5});  // scaled, then moved
  ExpectNear(Transform({1, 1, 1}, t * s), {4, 6, 8});  // moved, then scaled
}

// The three single-axis builders share one signature, so a function pointer lets one loop test
// them all.
struct RotationCase {
  const char* name;
  D3DXMATRIX* (*build)(D3DXMATRIX*, FLOAT);
  D3DXVECTOR3 in, out;  // by a quarter turn
};

TEST(D3DXMathMatrix, QuarterTurnsAreLeftHanded) {
  // Left-handed: looking from +axis towards the origin, positive angles turn clockwise.
  const RotationCase cases[] = {
      {"X", D3DXMatrixRotationX, {0, 1, 0}, {0, 0, 1}},
      {"Y", D3DXMatrixRotationY, {0, 0, 1}, {1, 0, 0}},
      {"Z", D3DXMatrixRotationZ, {1, 0, 0}, {0, 1, 0}},
  };
  for (const RotationCase& c : cases) {
    SCOPED_TRACE(c.name);
    D3DXMATRIX r;
    c.build(&r, D3DX_PI / 2);
    ExpectNear(Transform(c.in, r), c.out);
    D3DXMATRIX expect;
    // The case's name is also data: its first letter selects the axis, with true and false
    // converting to 1 and 0. "X" gives (1,0,0), so renaming a case changes what it tests.
    D3DXVECTOR3 axis(c.name[0] == 'X', c.name[0] == 'Y', c.name[0] == 'Z');
    D3DXMatrixRotationAxis(&expect, &axis, D3DX_PI / 2);
    ExpectNear(r, expect);
  }
  D3DXMATRIX rx;
  D3DXMatrixRotationX(&rx, 0.3f);
  // For row vectors +sin sits above the diagonal: y = (0,1,0) picks out the second row, (0, cos,
  // sin), and so turns towards +z. A transposed matrix would swap the two signs.
  EXPECT_FLOAT_EQ(rx._23, std::sin(0.3f));
  EXPECT_FLOAT_EQ(rx._32, -std::sin(0.3f));
}

TEST(D3DXMathMatrix, InverseUndoesATransform) {
  D3DXMATRIX r, t, m, inv, prod, id;
  D3DXMatrixRotationYawPitchRoll(&r, 0.4f, -1.1f, 2.0f);
  D3DXMatrixTranslation(&t, 5, -3, 7);
  m = r * t;
  float det = 0;
  ASSERT_NE(D3DXMatrixInverse(&inv, &det, &m), nullptr);
  // A rotation has determinant 1, and a translation does not change it.
  EXPECT_NEAR(det, 1.0f, kEps);
  D3DXMatrixMultiply(&prod, &m, &inv);
  // D3DXMatrixIdentity returns its output pointer, which is why the call can be dereferenced in
  // place.
  ExpectNear(prod, *D3DXMatrixIdentity(&id), 1e-5f);

  D3DXMATRIX singular;  // all zero
  // A singular matrix is reported by a null return, and the determinant pointer may be null when
  // the caller does not want it.
  EXPECT_EQ(D3DXMatrixInverse(&inv, nullptr, &singular), nullptr);
}

TEST(D3DXMathQuaternion, YawPitchRollAppliesRollThenPitchThenYaw) {
  const float yaw = 0.7f, pitch = -0.4f, roll = 1.3f;
  D3DXQUATERNION q;
  D3DXQuaternionRotationYawPitchRoll(&q, yaw, pitch, roll);
  D3DXMATRIX fromQ, rx, ry, rz;
  D3DXMatrixRotationQuaternion(&fromQ, &q);
  D3DXMatrixRotationX(&rx, pitch);
  D3DXMatrixRotationY(&ry, yaw);
  D3DXMatrixRotationZ(&rz, roll);
  // The arguments are given as yaw, pitch, roll but applied as roll about z, pitch about x, yaw
  // about y. All three angles differ and none is zero, so a wrong order shows.
  ExpectNear(fromQ, rz * rx * ry);
  D3DXMATRIX direct;
  D3DXMatrixRotationYawPitchRoll(&direct, yaw, pitch, roll);
  ExpectNear(direct, fromQ);
  EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, kEps);
}

TEST(D3DXMathQuaternion, HandWorkedValues) {
  // Yaw alone: (0, sin(a/2), 0, cos(a/2)).
  D3DXQUATERNION q;
  // Half of the quarter turn is pi/4, whose sine and cosine are both sqrt(0.5), about 0.7071.
  D3DXQuaternionRotationYawPitchRoll(&q, D3DX_PI / 2, 0, 0);
  EXPECT_NEAR(q.x, 0.0f, kEps);
  EXPECT_NEAR(q.y, std::sqrt(0.5f), kEps);
  EXPECT_NEAR(q.z, 0.0f, kEps);
  EXPECT_NEAR(q.w, std::sqrt(0.5f), kEps);
  D3DXMATRIX m;
  D3DXMatrixRotationQuaternion(&m, &q);
  ExpectNear(Transform({0, 0, 1}, m), {1, 0, 0});

  D3DXQUATERNION id;
  D3DXQuaternionIdentity(&id);
  D3DXMatrixRotationQuaternion(&m, &id);
  EXPECT_TRUE(D3DXMatrixIsIdentity(&m));
}

TEST(D3DXMathQuaternion, MultiplyComposesLikeMatrices) {
  D3DXQUATERNION a, b;
  // Neither axis has unit length; (1,2,3) measures sqrt(14), about 3.74. The quaternions are pure
  // rotations only if the function normalises the axis.
  D3DXVECTOR3 ax(1, 2, 3), bx(-1, 0.5f, 2);
  D3DXQuaternionRotationAxis(&a, &ax, 0.8f);
  D3DXQuaternionRotationAxis(&b, &bx, -1.9f);
  D3DXMATRIX ma, mb, mab;
  D3DXMatrixRotationQuaternion(&ma, &a);
  D3DXMatrixRotationQuaternion(&mb, &b);
  // a * b turns by a first and then by b, the same order as the matrix product ma * mb.
  D3DXQUATERNION ab = a * b;
  D3DXMatrixRotationQuaternion(&mab, &ab);
  ExpectNear(mab, ma * mb);
}

TEST(D3DXMathView, LookAtSendsTheEyeToTheOriginAndTheTargetOntoPlusZ) {
  const struct {
    D3DXVECTOR3 eye, at, up;
  } cases[] = {
      {{0, 0, -60}, {0, 0, 0}, {0, 1, 0}},
      {{3, 4, 5}, {-2, 1, 9}, {0, 1, 0}},
      {{10, -20, 5}, {0.2f, 0.3f, -0.9f}, {0.1f, 0.9f, 0.2f}},
  };
  for (const auto& c : cases) {
    D3DXMATRIX v;
    D3DXMatrixLookAtLH(&v, &c.eye, &c.at, &c.up);
    ExpectNear(Transform(c.eye, v), {0, 0, 0}, 1e-4f);
    D3DXVECTOR3 diff = c.at - c.eye;
    // The target ends up straight ahead at its distance from the eye. In the second case the
    // difference is (-5,-3,4), giving z = sqrt(50), about 7.07.
    ExpectNear(Transform(c.at, v), {0, 0, D3DXVec3Length(&diff)}, 1e-4f);
    // Up lands in the y-z plane with positive y.
    D3DXVECTOR3 up;
    // TransformNormal leaves out the translation row, as up is a direction and not a point.
    D3DXVec3TransformNormal(&up, &c.up, &v);
    EXPECT_NEAR(up.x, 0.0f, 1e-5f);
    EXPECT_GT(up.y, 0.0f);
  }
  // Hand-worked: eye (0,0,-60) looking at the origin is a translation by +60 in z.
  D3DXMATRIX v, expect;
  D3DXVECTOR3 eye(0, 0, -60), at(0, 0, 0), up(0, 1, 0);
  D3DXMatrixLookAtLH(&v, &eye, &at, &up);
  ExpectNear(v, *D3DXMatrixTranslation(&expect, 0, 0, 60));
  // Left-handed: +x of the world stays on the right (+x of view).
  ExpectNear(Transform({1, 0, 0}, v), {1, 0, 60});
}

TEST(D3DXMathView, LookAtAtTheEyeGivesNoNaN) {
  D3DXMATRIX v;
  D3DXVECTOR3 eye(1, 2, 3), up(0, 1, 0);
  // Eye and target coincide, so the view direction has length zero and dividing by that length
  // would give NaN. Only the absence of NaN is checked, not which matrix results.
  D3DXMatrixLookAtLH(&v, &eye, &eye, &up);
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(std::isnan(static_cast<const float*>(v)[i]));
}

TEST(D3DXMathProjection, PerspectiveSendsNearAndFarToDepthZeroAndOne) {
  const float zn = 1.0f, zf = 10000.0f, fov = 0.785398185f, aspect = 800.0f / 600.0f;
  D3DXMATRIX p;
  D3DXMatrixPerspectiveFovLH(&p, fov, aspect, zn, zf);
  EXPECT_NEAR(Transform({0, 0, zn}, p).z, 0.0f, 1e-6f);
  EXPECT_NEAR(Transform({0, 0, zf}, p).z, 1.0f, 1e-6f);
  // Depth grows with distance but not evenly: z = 10 already gives about 0.900, and z = 50 about
  // 0.980.
  EXPECT_GT(Transform({0, 0, 50}, p).z, Transform({0, 0, 10}, p).z);
  // Hand-worked entries: cot(pi/8) = 1 + sqrt(2).
  EXPECT_NEAR(p._22, 1.0f + std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(p._11, (1.0f + std::sqrt(2.0f)) / aspect, 1e-5f);
  // This entry copies view z into w, which makes the later division by w the perspective divide.
  EXPECT_EQ(p._34, 1.0f);
  EXPECT_EQ(p._44, 0.0f);
  // The top edge of the field of view maps to y = 1.
  const float z = 7.0f;
  // At z = 7 the top edge is y = 7 * tan(pi/8), about 2.90. Times _22 that is 7, and divided by w
  // = 7 it is 1.
  EXPECT_NEAR(Transform({0, z * std::tan(fov / 2), z}, p).y, 1.0f, 1e-5f);
  EXPECT_NEAR(Transform({z * std::tan(fov / 2) * aspect, 0, z}, p).x, 1.0f, 1e-5f);
}

TEST(D3DXMathProjection, OrthoMapsTheBoxToClipSpace) {
  D3DXMATRIX o;
  D3DXMatrixOrthoLH(&o, 800.0f, 600.0f, 0.1f, 1000.0f);
  // The box is centred on the axis, so its corners lie at half the width and height: 400 * 2 / 800
  // = 1.
  ExpectNear(Transform({400, 300, 0.1f}, o), {1, 1, 0});
  ExpectNear(Transform({-400, -300, 1000}, o), {-1, -1, 1});
  EXPECT_EQ(o._44, 1.0f);
  EXPECT_FLOAT_EQ(o._11, 2.0f / 800.0f);
}

TEST(D3DXMathVector, NormalizeCrossAndDot) {
  D3DXVECTOR3 v(-500, -500, 500), n;
  D3DXVec3Normalize(&n, &v);
  ExpectNear(n, {-0.57735f, -0.57735f, 0.57735f});
  // nz starts at nines, so the zeros checked below must have been written by the call. A zero
  // vector has no direction and normalises to zero.
  D3DXVECTOR3 zero, nz(9, 9, 9);
  D3DXVec3Normalize(&nz, &zero);
  EXPECT_EQ(nz, D3DXVECTOR3(0, 0, 0));

  D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0), c;
  D3DXVec3Cross(&c, &x, &y);
  EXPECT_EQ(c, D3DXVECTOR3(0, 0, 1));
  D3DXVECTOR3 a(1, 2, 3), b(4, 5, 6);
  D3DXVec3Cross(&c, &a, &b);
  EXPECT_EQ(c, D3DXVECTOR3(-3, 6, -3));
  D3DXVec3Cross(&a, &a, &b);  // aliasing the output
  EXPECT_EQ(a, D3DXVECTOR3(-3, 6, -3));
  EXPECT_EQ(D3DXVec3Dot(&b, &b), 77.0f);
}

TEST(D3DXMathVector, TransformCoordDividesByW) {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  m._44 = 2.0f;
  m._41 = 2.0f;
  // x = 2 * 1 + 2 = 4 and w = 2, so the result is (4/2, 4/2, 6/2) = (2,2,3). D3DXVec3Transform
  // below keeps w and returns (4,4,6,2) undivided.
  ExpectNear(Transform({2, 4, 6}, m), {2, 2, 3});
  D3DXVECTOR4 h;
  D3DXVECTOR3 p(2, 4, 6);
  D3DXVec3Transform(&h, &p, &m);
  EXPECT_EQ(h, D3DXVECTOR4(4, 4, 6, 2));
}

TEST(D3DXMathVector, HermiteWithZeroTangentsIsTheSmoothstepBlend) {
  const D3DXVECTOR3 k0(1, -2, 10), k1(5, 2, -10), zero;
  const float cases[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  for (float s : cases) {
    D3DXVECTOR3 out;
    D3DXVec3Hermite(&out, &k0, &zero, &k1, &zero, s);
    const float w = 3 * s * s - 2 * s * s * s;
    ExpectNear(out, k0 + (k1 - k0) * w);
  }
  D3DXVECTOR3 mid;
  D3DXVec3Hermite(&mid, &k0, &zero, &k1, &zero, 0.25f);
  // 3/16 - 2/64 = 0.15625
  ExpectNear(mid, {1 + 4 * 0.15625f, -2 + 4 * 0.15625f, 10 - 20 * 0.15625f});
  // Tangents: the slope at s = 0 is T1.
  D3DXVECTOR3 t1(1, 0, 0), a, b;
  D3DXVec3Hermite(&a, &zero, &t1, &zero, &zero, 0.0f);
  D3DXVec3Hermite(&b, &zero, &t1, &zero, &zero, 1e-3f);
  // A slope taken over a small step is slightly off: here it is 1 - 2s + s * s, about 0.998 at s =
  // 0.001, hence the wide tolerance.
  EXPECT_NEAR((b.x - a.x) / 1e-3f, 1.0f, 1e-2f);
}

}  // namespace
