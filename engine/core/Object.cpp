/*
 * Hands out generation-checked slots for objects and redirects ids while a tree is being copied.
 * An Object reserves and binds a slot when it is constructed and releases it when destroyed; the
 * release raises the slot's generation, so older ids stop resolving. While a CloneContext is
 * current, a copied object takes the slot that the context's map holds for it.
 */
#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace engine {

namespace {
struct Slot {
  Object* obj = nullptr;
  uint32_t generation = 1;
  bool reserved = false;
};
struct RegistryState {
  std::vector<Slot> slots{Slot{}};  // slot 0 unused
  std::vector<uint32_t> freeList;
  size_t live = 0;
};
RegistryState& R() {
  static RegistryState r;
  return r;
}
thread_local CloneContext* gClone = nullptr;
int gNextInstanceId = 1;
}  // namespace

// Until Bind is called the id resolves to null, so ids can be given out before their objects
// exist.
ObjectId Registry::Reserve() {
  RegistryState& r = R();
  uint32_t index;
  if (!r.freeList.empty()) {
    index = r.freeList.back();
    r.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back(Slot{});
  }
  Slot& s = r.slots[index];
  s.reserved = true;
  s.obj = nullptr;
  ++r.live;
  return {index, s.generation};
}

void Registry::Bind(ObjectId id, Object* obj) {
  Slot& s = R().slots[id.index];
  assert(s.generation == id.generation && s.reserved);
  s.obj = obj;
}

void Registry::Release(ObjectId id) {
  RegistryState& r = R();
  if (id.index == 0 || id.index >= r.slots.size()) return;
  Slot& s = r.slots[id.index];
  // A stale id or a second release stops here; otherwise the index would enter the free list twice
  // and two objects would share one slot.
  if (s.generation != id.generation || !s.reserved) return;
  s.obj = nullptr;
  s.reserved = false;
  ++s.generation;
  // On wrap-around generation 0 is skipped, because the default, empty id carries it.
  if (s.generation == 0) s.generation = 1;
  r.freeList.push_back(id.index);
  --r.live;
}

Object* Registry::Get(ObjectId id) {
  RegistryState& r = R();
  if (id.index >= r.slots.size()) return nullptr;
  const Slot& s = r.slots[id.index];
  return s.generation == id.generation ? s.obj : nullptr;
}

size_t Registry::LiveCount() { return R().live; }

CloneContext* CloneContext::Current() { return gClone; }

CloneContext::CloneContext(std::unordered_map<uint32_t, ObjectId> map) : map_(std::move(map)), previous_(gClone) {
  gClone = this;
}
// Contexts nest like a stack, so they must end in the reverse order of their creation.
CloneContext::~CloneContext() { gClone = previous_; }

ObjectId CloneContext::Remap(ObjectId original) const {
  auto it = map_.find(original.index);
  if (it == map_.end()) return original;
  // Only a handle to the same generation is a reference into the copied tree.
  return Registry::Get(original) ? it->second : original;
}

Object::Object() : id_(Registry::Reserve()), instanceId_(gNextInstanceId++) { Registry::Bind(id_, this); }

Object::Object(const Object& other) : instanceId_(gNextInstanceId++) {
  ObjectId mapped = gClone ? gClone->Remap(other.id_) : other.id_;
  // The mapped slot is taken only while it is still empty; a second copy of the same original
  // within one context gets a fresh slot.
  if (gClone && mapped != other.id_ && Registry::Get(mapped) == nullptr) {
    id_ = mapped;  // the slot reserved for this copy
  } else {
    id_ = Registry::Reserve();
  }
  Registry::Bind(id_, this);
}

Object::~Object() { Registry::Release(id_); }

}  // namespace engine
