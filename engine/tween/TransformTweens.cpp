/*
 * Builds tweens that drive a transform's position, scale or rotation, each by pairing a getter
 * with a setter. Whole-vector tweens use the transform's own methods, while single-axis ones go
 * through small helpers that replace one component. The returned handle takes further settings,
 * such as an ease or a delay.
 */
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace engine::Tweens {

namespace {
float PositionX(const Transform& t) { return t.position().x; }
float PositionY(const Transform& t) { return t.position().y; }
// Reads the position afresh on each write, so y and z keep what other code or a concurrent MoveY
// last set.
void SetPositionX(Transform& t, float x) {
  Vector3 p = t.position();
  p.x = x;
  t.SetPosition(p);
}
void SetPositionY(Transform& t, float y) {
  Vector3 p = t.position();
  p.y = y;
  t.SetPosition(p);
}
float ScaleXOf(const Transform& t) { return t.localScale().x; }
float ScaleYOf(const Transform& t) { return t.localScale().y; }
void SetScaleX(Transform& t, float x) {
  Vector3 s = t.localScale();
  s.x = x;
  t.SetLocalScale(s);
}
void SetScaleY(Transform& t, float y) {
  Vector3 s = t.localScale();
  s.y = y;
  t.SetLocalScale(s);
}
}  // namespace

// Snapping rounds the end value too: a target of 2.5 finishes at 3.
Tween Move(Transform* transform, Vector3 to, float duration, bool snapping) {
  return Property<&Transform::position, &Transform::SetPosition>(transform, to, duration).SetSnapping(snapping);
}
Tween MoveX(Transform* transform, float to, float duration, bool snapping) {
  return Property<&PositionX, &SetPositionX>(transform, to, duration).SetSnapping(snapping);
}
Tween MoveY(Transform* transform, float to, float duration, bool snapping) {
  return Property<&PositionY, &SetPositionY>(transform, to, duration).SetSnapping(snapping);
}
Tween LocalMove(Transform* transform, Vector3 to, float duration, bool snapping) {
  return Property<&Transform::localPosition, &Transform::SetLocalPosition>(transform, to, duration)
      .SetSnapping(snapping);
}
Tween Scale(Transform* transform, float to, float duration) { return Scale(transform, Vector3(to, to, to), duration); }
Tween Scale(Transform* transform, Vector3 to, float duration) {
  return Property<&Transform::localScale, &Transform::SetLocalScale>(transform, to, duration);
}
Tween ScaleX(Transform* transform, float to, float duration) {
  return Property<&ScaleXOf, &SetScaleX>(transform, to, duration);
}
Tween ScaleY(Transform* transform, float to, float duration) {
  return Property<&ScaleYOf, &SetScaleY>(transform, to, duration);
}
Tween Rotate(Transform* transform, Vector3 to, float duration) {
  Tween t = Property<&Transform::eulerAngles, &Transform::SetEulerAngles>(transform, to, duration);
  // At startup each target angle becomes the start plus the shortest difference: 350 to 10 runs up
  // to 370, not back through 340, and 0 to 360 does not turn at all.
  tween_detail::SetAngles(t.handle());
  return t;
}

}  // namespace engine::Tweens
