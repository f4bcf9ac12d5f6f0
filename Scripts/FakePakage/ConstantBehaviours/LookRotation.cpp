/*
 * Builds a facing rotation from a direction. LookRotation makes three perpendicular unit axes with
 * cross products and converts them to a quaternion, and LookAt feeds it the direction from the
 * transform to a point. Squared lengths below 1e-12 count as zero, which avoids normalizing a
 * vector without a direction.
 */
#include "Scripts/FakePakage/ConstantBehaviours/LookRotation.h"

#include <cmath>

using namespace engine;

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  if (forward.sqrMagnitude() < 1e-12f) return Quaternion::identity();
  Vector3 f = forward.normalized();
  Vector3 r = Vector3::Cross(up, f);
  // Here `up` and `f` are parallel and their cross product vanishes. For f = (0, 1, 0) this gives
  // r = (1, 0, 0), and the top then points to -z.
  if (r.sqrMagnitude() < 1e-12f) r = Vector3::Cross(Vector3{0, 0, -1} * f.y, f);  // looking straight up or down
  if (r.sqrMagnitude() < 1e-12f) r = Vector3::right();
  r = r.normalized();
  Vector3 u = Vector3::Cross(f, r);
  // The basis (r, u, f) as the columns of a rotation matrix, turned into a quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch first finds a part that is not small, because s is four times that part and
  // divides the others. A half turn about y has trace -1, so the m11 branch gives s = 4 and y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

void LookAt(Transform& t, Vector3 worldPoint) {
  Vector3 d = worldPoint - t.position();
  if (d.sqrMagnitude() < 1e-12f) return;
  t.SetRotation(LookRotation(d));
}
