#pragma once
// Helpers shared by the gameplay and menu code.
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
class RectTransform;
}

namespace Extensions {

/// The words of an item id or stage name: "12_WaterBucket-2 (Clone)" -> "Water Bucket".
std::string FormatItemName(std::string_view itemName);

/// Copies anchors, anchored position, size, pivot, local scale, rotation and position.
void CopyRectTransformSettings(engine::RectTransform* destination, const engine::RectTransform* source);

/// The nearest T on the object or its ancestors; none when the object has no parent.
template <typename T>
T* GetComponentInParents(const engine::GameObject* go) {
  if (!go || !go->transform()->parent()) return nullptr;
  return go->GetComponentInParent<T>(true);
}
template <typename T>
T* GetComponentInParents(const engine::Component* c) {
  return c ? GetComponentInParents<T>(c->gameObject()) : nullptr;
}

/// One log line: "Count [n]\n", each element and "\n", then "}".
template <typename Collection>
void DebugCollection(const Collection& items) {
  std::ostringstream os;
  os << "Count [" << std::size(items) << "]\n";
  for (const auto& i : items) os << i << "\n";
  os << "}";
  engine::Log::Info(os.str());
}

template <typename T>
const T& Log(const T& obj) {
  std::ostringstream os;
  os << obj;
  engine::Log::Info(os.str());
  return obj;
}

/// Circular index: (index + step + length) mod length, for a step of -1 or +1.
inline int CircularIndex(int index, int step, int length) {
  return length <= 0 ? 0 : ((index + step) % length + length) % length;
}

template <typename TKey, typename TValue>
struct SerializableKeyValuePair {
  TKey Key;
  TValue Value;
  SerializableKeyValuePair(TKey k, TValue v) : Key(std::move(k)), Value(std::move(v)) {}
};

}  // namespace Extensions
