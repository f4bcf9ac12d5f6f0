/*
 * Builds, multiplies and inverts 4x4 transforms through the (row, col) accessor, so the formulas
 * do not depend on the storage order. The builders start from a default matrix, which is the
 * identity, and write only the entries they need. Point and vector transforms share the Vector4
 * product and differ in the w they feed in and in their use of the resulting w.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

// Scales first, then rotates, then moves. q must be unit length, since it is not normalised here.
Matrix4x4 Matrix4x4::TRS(Vector3 t, const Quaternion& q, Vector3 s) {
  Matrix4x4 r;
  float x = q.x, y = q.y, z = q.z, w = q.w;
  float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
  r(0, 0) = (1 - 2 * (yy + zz)) * s.x;
  r(1, 0) = (2 * (xy + wz)) * s.x;
  r(2, 0) = (2 * (xz - wy)) * s.x;
  r(0, 1) = (2 * (xy - wz)) * s.y;
  r(1, 1) = (1 - 2 * (xx + zz)) * s.y;
  r(2, 1) = (2 * (yz + wx)) * s.y;
  r(0, 2) = (2 * (xz + wy)) * s.z;
  r(1, 2) = (2 * (yz - wx)) * s.z;
  r(2, 2) = (1 - 2 * (xx + yy)) * s.z;
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

// Maps the box to -1..1 on each axis, with z = -n going to -1 and z = -f to 1. With l = 0 and rt =
// 10, x = 10 gives 0.2 * 10 - 1 = 1. The two limits of an axis must differ.
Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
  Matrix4x4 r;
  r(0, 0) = 2.0f / (rt - l);
  r(1, 1) = 2.0f / (t - b);
  r(2, 2) = -2.0f / (f - n);
  r(0, 3) = -(rt + l) / (rt - l);
  r(1, 3) = -(t + b) / (t - b);
  r(2, 3) = -(f + n) / (f - n);
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, col);
      r(row, col) = s;
    }
  return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
  const float in[4] = {v.x, v.y, v.z, v.w};
  float out[4];
  for (int row = 0; row < 4; ++row) {
    out[row] = 0;
    for (int k = 0; k < 4; ++k) out[row] += (*this)(row, k) * in[k];
  }
  return {out[0], out[1], out[2], out[3]};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 r = *this * Vector4(p, 1.0f);
  // A w of 0 would divide by zero, so the point is then returned undivided.
  float w = r.w == 0 ? 1.0f : r.w;
  return {r.x / w, r.y / w, r.z / w};
}
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const { return (*this * Vector4(p, 1.0f)).xyz(); }
// With w = 0 the translation column drops out.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const { return (*this * Vector4(v, 0.0f)).xyz(); }

bool Matrix4x4::operator==(const Matrix4x4& o) const {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (m[c][r] != o.m[c][r]) return false;
  return true;
}

Matrix4x4 Matrix4x4::inverse() const {
  // Gauss-Jordan elimination with partial pivoting; a singular matrix gives the zero matrix.
  float a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = (*this)(r, c);
      a[r][c + 4] = r == c ? 1.0f : 0.0f;
    }
  for (int c = 0; c < 4; ++c) {
    int piv = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
    if (std::fabs(a[piv][c]) < 1e-12f) {
      Matrix4x4 z;
      // A new matrix is the identity, so it must be cleared.
      for (auto& col : z.m)
        for (float& v : col) v = 0;
      return z;
    }
    if (piv != c)
      for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[piv][k]);
    float d = a[c][c];
    for (int k = 0; k < 8; ++k) a[c][k] /= d;
    for (int r = 0; r < 4; ++r)
      if (r != c) {
        // Saved first, because the loop overwrites a[r][c] when k reaches c.
        float f = a[r][c];
        for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
      }
  }
  // The left half is now the identity and the right half the inverse.
  Matrix4x4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out(r, c) = a[r][c + 4];
  return out;
}

}  // namespace engine
