#pragma once
// How tweened values are stored: up to four floats, read from and written to their owner by a
// pair of plain function pointers. Used by Tweens::Property and the component shortcuts.
#include <array>
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace engine::tween_detail {

using Floats = std::array<float, 4>;
/// Every tween has this much room of its own (`local`) for small callables stored in place.
inline constexpr size_t kLocalSize = 16;
/// Reads the tween's current value into `out`; false when the target is gone.
using ReadFn = bool (*)(uint32_t index, void* local, float* out);
/// Writes a value to the tween's owner.
using WriteFn = void (*)(uint32_t index, void* local, const float* value);

template <typename V>
struct ValueTraits;
template <>
struct ValueTraits<float> {
  static constexpr int count = 1;
  static void Pack(float v, float* o) { o[0] = v; }
  static float Unpack(const float* o) { return o[0]; }
};
template <>
struct ValueTraits<Vector2> {
  static constexpr int count = 2;
  static void Pack(Vector2 v, float* o) {
    o[0] = v.x;
    o[1] = v.y;
  }
  static Vector2 Unpack(const float* o) { return {o[0], o[1]}; }
};
template <>
struct ValueTraits<Vector3> {
  static constexpr int count = 3;
  static void Pack(Vector3 v, float* o) {
    o[0] = v.x;
    o[1] = v.y;
    o[2] = v.z;
  }
  static Vector3 Unpack(const float* o) { return {o[0], o[1], o[2]}; }
};
template <>
struct ValueTraits<Color> {
  static constexpr int count = 4;
  static void Pack(Color v, float* o) {
    o[0] = v.r;
    o[1] = v.g;
    o[2] = v.b;
    o[3] = v.a;
  }
  static Color Unpack(const float* o) { return {o[0], o[1], o[2], o[3]}; }
};

template <typename V>
Floats Pack(V v) {
  Floats f{};
  ValueTraits<V>::Pack(v, f.data());
  return f;
}

/// The value type a property getter returns.
template <auto Get, typename T>
using PropertyValue = std::decay_t<std::invoke_result_t<decltype(Get), const T&>>;

/// The live target of tween `index` (null when it was destroyed).
Object* TargetOf(uint32_t index);

template <typename T, typename V, auto Get>
bool ReadProperty(uint32_t index, void*, float* out) {
  T* t = static_cast<T*>(TargetOf(index));
  if (!t) return false;
  ValueTraits<V>::Pack(std::invoke(Get, static_cast<const T&>(*t)), out);
  return true;
}
template <typename T, typename V, auto Set>
void WriteProperty(uint32_t index, void*, const float* value) {
  if (T* t = static_cast<T*>(TargetOf(index))) std::invoke(Set, *t, ValueTraits<V>::Unpack(value));
}

/// A tween of `count` floats towards `to`, with `target` as its target (may be null).
Handle MakeValueTween(ReadFn read, WriteFn write, const Floats& to, int count, float duration, const Object* target);
/// A value tween with no target whose getter and setter are stored in the tween's own room:
/// `*setterRoom` and `*getterRoom` receive where to construct them.
Handle MakeLocalTween(ReadFn read, WriteFn write, const Floats& to, int count, float duration, void** setterRoom,
                      void** getterRoom);

template <typename V>
concept Tweenable = std::is_same_v<V, float> || std::is_same_v<V, Vector2> || std::is_same_v<V, Vector3> ||
    std::is_same_v<V, Color>;
/// Callables small and plain enough to live in a tween's own room (a lambda capturing a pointer
/// or two): they are called directly, without std::function in between.
template <typename F>
concept LocalCallable = std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F> &&
                            sizeof(F) <= kLocalSize
                        && alignof(F) <= alignof(std::max_align_t);

template <typename V, typename G>
bool ReadLocal(uint32_t, void* local, float* out) {
  ValueTraits<V>::Pack(static_cast<V>((*std::launder(reinterpret_cast<G*>(static_cast<char*>(local) + kLocalSize)))()),
                       out);
  return true;
}
template <typename V, typename S>
void WriteLocal(uint32_t, void* local, const float* value) {
  (*std::launder(reinterpret_cast<S*>(local)))(ValueTraits<V>::Unpack(value));
}

/// Marks the value as angles in degrees: each one turns the shortest way.
void SetAngles(Handle h);

}  // namespace engine::tween_detail
