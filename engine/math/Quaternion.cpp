/*
 * Converts between quaternions, axis-angle and Euler angles, with degrees at the interface and
 * radians inside. Euler() and eulerAngles() must agree on one rotation order, so changing either
 * means changing the other.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {

Quaternion Quaternion::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-9f) return identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  // Applied in the order z, x, y (the usual convention for 2D/3D scene editors).
  Quaternion qx = AngleAxis(ex, {1, 0, 0});
  Quaternion qy = AngleAxis(ey, {0, 1, 0});
  Quaternion qz = AngleAxis(ez, {0, 0, 1});
  // The rightmost factor acts first on a vector, hence qz at the end.
  return (qy * qx * qz).normalized();
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  // Half the angle: 90 degrees about z gives z = w = 0.7071.
  float h = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  // fmod keeps the sign of its input, so -90 becomes 270 here.
  if (r < 0) r += 360.0f;
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz.
  Quaternion q = normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  // Rounding can push the value past 1, where asin returns NaN.
  sinX = std::fmax(-1.0f, std::fmin(1.0f, sinX));
  float ax, ay, az;
  if (std::fabs(sinX) > 0.99999f) {
    // Looking straight up or down: fold the roll into the yaw.
    ax = std::copysign(90.0f, sinX);
    ay = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * Mathf::Rad2Deg;
    az = 0.0f;
  } else {
    ax = std::asin(sinX) * Mathf::Rad2Deg;
    ay = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * Mathf::Rad2Deg;
    az = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * Mathf::Rad2Deg;
  }
  return {Wrap360(ax), Wrap360(ay), Wrap360(az)};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  float d = std::fmin(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

}  // namespace engine
