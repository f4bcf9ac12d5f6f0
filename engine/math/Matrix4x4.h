/*
 * Holds a transform as 16 floats that start as the identity, and hides the column-first storage
 * behind an accessor that takes the row first.
 */
#pragma once
// Column-major 4x4 matrix: m[col][row]; points are column vectors.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

struct Matrix4x4 {
  // Each inner brace is a column, so translation sits in m[3][0..2].
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 TRS(Vector3 t, const Quaternion& r, Vector3 s);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  // Swaps the indices: (0, 3) reads m[3][0], the x translation.
  float operator()(int row, int col) const { return m[col][row]; }
  float& operator()(int row, int col) { return m[col][row]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(const Vector4& v) const;
  Vector3 MultiplyPoint(Vector3 p) const;  // with the perspective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4x4 inverse() const;
  bool operator==(const Matrix4x4& o) const;
};

}  // namespace engine
