#pragma once
// Making tweens, and reaching them by id or target.
//
// Tweens run on the engine's game time, once per frame (after routines and delayed calls, before
// LateUpdate). A tween made during a frame counts its time from that frame's game time, so a
// 1-second tween made at time T ends in the first frame at or after T + 1. Start values are read
// when a tween starts (after its delay; inside a sequence, when the sequence reaches it), end
// values are fixed when it is made.
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class Transform;

namespace Tweens {

// -- Plain values through a getter and a setter.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to, float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);
/// The same for lambdas: small ones (capturing a pointer or two) are kept inside the tween and
/// called directly, the fastest kind of tween there is; others go through std::function.
template <typename Getter, typename Setter, typename V>
requires tween_detail::Tweenable<V> && std::is_invocable_r_v<V, Getter&> && std::is_invocable_v<Setter&, V> Tween
To(Getter getter, Setter setter, V to, float duration) {
  if constexpr (tween_detail::LocalCallable<Getter> && tween_detail::LocalCallable<Setter>) {
    void* setterRoom = nullptr;
    void* getterRoom = nullptr;
    tween_detail::Handle h = tween_detail::MakeLocalTween(
        &tween_detail::ReadLocal<V, Getter>, &tween_detail::WriteLocal<V, Setter>, tween_detail::Pack(to),
        tween_detail::ValueTraits<V>::count, duration, &setterRoom, &getterRoom);
    ::new (setterRoom) Setter(setter);
    ::new (getterRoom) Getter(getter);
    return Tween(h);
  } else {
    return To(std::function<V()>(std::move(getter)), std::function<void(V)>(std::move(setter)), to, duration);
  }
}

/// A value from `from` to `to`, handed to `onValue` on every update (no getter).
Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
/// Runs `fn` after `delay` seconds of game time.
Tween DelayedCall(float delay, std::function<void()> fn);
/// An empty sequence to fill with Append, Join, Insert and intervals.
engine::Sequence Sequence();

/// A tween of a property of a scene object, read and written through member functions (or free
/// functions taking the object); the object is the tween's target. Allocates nothing, so
/// shortcuts for components are one line each:
///   Tweens::Property<&Graphic::color, &Graphic::SetColor>(image, Color::white(), 1.0f)
template <auto Get, auto Set, typename T>
Tween Property(T* target, tween_detail::PropertyValue<Get, T> to, float duration) {
  using V = tween_detail::PropertyValue<Get, T>;
  return Tween(tween_detail::MakeValueTween(&tween_detail::ReadProperty<T, V, Get>,
                                            &tween_detail::WriteProperty<T, V, Set>, tween_detail::Pack(to),
                                            tween_detail::ValueTraits<V>::count, duration, target));
}

// -- Transform shortcuts (the transform is the target).
/// World position.
Tween Move(Transform* transform, Vector3 to, float duration, bool snapping = false);
Tween MoveX(Transform* transform, float to, float duration, bool snapping = false);
Tween MoveY(Transform* transform, float to, float duration, bool snapping = false);
Tween LocalMove(Transform* transform, Vector3 to, float duration, bool snapping = false);
/// Local scale, all three axes to `to`.
Tween Scale(Transform* transform, float to, float duration);
Tween Scale(Transform* transform, Vector3 to, float duration);
Tween ScaleX(Transform* transform, float to, float duration);
Tween ScaleY(Transform* transform, float to, float duration);
/// World Euler angles in degrees, each angle turning the shortest way.
Tween Rotate(Transform* transform, Vector3 to, float duration);

// -- Reaching tweens. Only tweens that are not inside a sequence are reached (a sequence is
// reached as a whole). Each returns how many tweens it reached.
/// Every tween with this id; with `complete` each first jumps to its end and runs OnComplete.
int Kill(const TweenId& id, bool complete = false);
/// Every tween whose target or id is `object`.
int Kill(const Object* object, bool complete = false);
int KillAll(bool complete = false);
/// Every tween with this id jumps to its end and completes.
int Complete(const TweenId& id);
bool IsTweening(const TweenId& id);
bool IsTweening(const Object* object);
/// Tweens playing or waiting, not counting those inside sequences.
int ActiveCount();

/// Advances every tween by `dt` seconds. The engine does this each frame; call it yourself only
/// where no engine runs (tools, benchmarks).
void Update(float dt);
/// Makes room for `count` tweens up front, so that a burst of new tweens does not grow storage.
void Reserve(int count);

}  // namespace Tweens
}  // namespace engine
