#pragma once
// The interface walks its objects' components on every frame (layout passes, pointer tests,
// drawing) asking each for a handful of classes and interfaces. Most answers are "no", and a failed
// dynamic_cast walks the whole class hierarchy comparing type names. Whether a class can be a T at
// all is the same for all its objects, so it is asked once per class; only the classes that can
// are cast.
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/ComponentBase.h"

namespace engine {

/// dynamic_cast<T*>(c), for a Component* or a const Component*.
template <typename T, typename C>
T* ComponentAs(C* c) {
  static_assert(std::is_base_of_v<Component, std::remove_const_t<C>>);
  if (!c) return nullptr;
  // Per thread, so a scene built off the main thread needs no lock.
  thread_local std::unordered_map<const std::type_info*, bool> canBe;
  const std::type_info* type = &typeid(*c);
  auto it = canBe.find(type);
  if (it == canBe.end()) it = canBe.emplace(type, dynamic_cast<T*>(c) != nullptr).first;
  return it->second ? dynamic_cast<T*>(c) : nullptr;
}

}  // namespace engine
