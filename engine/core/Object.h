#pragma once
// Base of everything that lives in a scene, and the handles that refer to it.
//
// Every Object owns one slot in the registry (index + generation). A Ref<T> stores that pair and
// reads as empty once the object is destroyed, so holding a Ref across frames is always safe;
// a raw pointer is valid only while its owner guarantees it.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {

struct ObjectId {
  uint32_t index = 0;  // 0 is never a live slot
  uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr bool valid() const { return index != 0; }
};

class Object;

/// Maps ids to live objects. One registry per process.
class Registry {
 public:
  static ObjectId Reserve();
  static void Bind(ObjectId id, Object* obj);
  static void Release(ObjectId id);
  static Object* Get(ObjectId id);
  static size_t LiveCount();
};

/// While objects are being copied from a template, maps original ids to the copies' ids so that
/// handles copied along point into the copy.
class CloneContext {
 public:
  static CloneContext* Current();
  explicit CloneContext(std::unordered_map<uint32_t, ObjectId> map);
  ~CloneContext();
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;
  /// The copy's id for an original id, or the original id itself when it lies outside the copy.
  ObjectId Remap(ObjectId original) const;

 private:
  std::unordered_map<uint32_t, ObjectId> map_;
  CloneContext* previous_;
};

class Object {
 public:
  Object();
  Object(const Object& other);  // a copy gets its own identity (see CloneContext)
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId id() const { return id_; }
  /// Run-time instance number: unique among all objects created in this process.
  int GetInstanceID() const { return instanceId_; }
  virtual std::string GetName() const = 0;

 private:
  ObjectId id_;
  int instanceId_;
};

/// Handle to an Object of type T; empty when unset or when the object was destroyed.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}           // NOLINT
  Ref(T* obj) : id_(IdOf(obj)) {}  // NOLINT: handles convert from pointers
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : id_(o.id()) {}  // NOLINT
  Ref(const Ref& o) : id_(Remapped(o.id_)) {}
  Ref& operator=(const Ref& o) {
    id_ = Remapped(o.id_);
    return *this;
  }
  Ref& operator=(T* obj) {
    id_ = IdOf(obj);
    return *this;
  }

  T* get() const { return id_.valid() ? static_cast<T*>(Registry::Get(id_)) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT
  ObjectId id() const { return id_; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void reset() { id_ = {}; }

 private:
  // Through Object, so that a derived class may have a member of its own called `id`.
  static ObjectId IdOf(const T* obj) { return obj ? static_cast<const Object*>(obj)->id() : ObjectId{}; }
  static ObjectId Remapped(ObjectId id) {
    CloneContext* ctx = CloneContext::Current();
    return ctx ? ctx->Remap(id) : id;
  }
  ObjectId id_;
};

}  // namespace engine
