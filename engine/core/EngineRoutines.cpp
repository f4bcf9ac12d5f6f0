// The engine's routines and delayed calls: started and stopped through their behaviour, stepped
// once a frame after Update.
#include "engine/core/Engine.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

// release() hands the coroutine frame over to this function, so a refused routine must be
// destroyed here, or nothing would free it.
RoutineId Engine::StartRoutine(Behaviour* owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  if (!owner || !owner->gameObject_ || !owner->gameObject_->activeInHierarchy_) {
    Log::Warning(std::string("Routine not started: ") + (owner ? owner->GetName() : "?") + " is inactive");
    h.destroy();
    return {};
  }
  uint64_t id = nextRoutineId_++;
  routines_.push_back({id, Ref<Behaviour>(owner), h});
  // A copy, since the first step may start further routines: their push_back can move the storage
  // of routines_ and leave a reference into it dangling. Both copies of the handle name the same
  // frame.
  RoutineEntry entry = routines_.back();
  StepRoutine(entry);  // the first step runs now
  return {id};
}

// Clears the old wait before resuming, so whatever the body leaves in the promise is what
// StepRoutines tests next. With nothing left there, the routine is ready on the next pass.
void Engine::StepRoutine(RoutineEntry& r) {
  auto& p = r.handle.promise();
  p.resumeAt = 0;
  p.until = nullptr;
  r.handle.resume();
}

// Leaves the entry in place with an empty handle, because StepRoutines may be walking routines_ by
// index; the erase after its loop drops it.
void Engine::StopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r.id == id.value && r.handle) {
      r.handle.destroy();
      r.handle = {};
    }
}

void Engine::StopRoutinesOf(const Component* owner) {
  for (auto& r : routines_)
    if (r.handle && (owner ? r.owner.get() == owner : !r.owner)) {
      r.handle.destroy();
      r.handle = {};
    }
}

void Engine::AddInvoke(Behaviour* owner, std::function<void()> fn, float delay) {
  invokes_.push_back({Ref<Behaviour>(owner), time_ + std::max(0.0f, delay), std::move(fn)});
}

void Engine::CancelInvokes(const Behaviour* owner) {
  for (auto& i : invokes_)
    if (i.owner.get() == owner) i.cancelled = true;
}

bool Engine::HasInvokes(const Behaviour* owner) const {
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [owner](const InvokeEntry& i) { return !i.cancelled && i.owner.get() == owner; });
}

void Engine::StepRoutines() {
  // Routines started during this pass wait for the next frame.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry r = routines_[i];
    if (!r.handle) continue;
    Behaviour* owner = r.owner.get();
    // A routine whose owner is gone or inactive is ended, not paused: activating the owner again
    // does not bring it back.
    if (!owner || !owner->gameObject_->activeInHierarchy_) {
      r.handle.destroy();
      routines_[i].handle = {};
      continue;
    }
    auto& p = r.handle.promise();
    bool ready = true;
    if (p.resumeAt > 0) ready = (p.realtime ? unscaledTime_ : time_) + kTimeEpsilon >= p.resumeAt;
    if (ready && p.until) ready = p.until();
    if (!ready) continue;
    StepRoutine(r);
    // Looked up again through routines_[i], not the copy, as the step may have stopped this
    // routine and emptied the slot.
    if (routines_[i].handle && routines_[i].handle.done()) {
      routines_[i].handle.destroy();
      routines_[i].handle = {};
    }
  }
  std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle || r.handle.done(); });

  // Delayed calls, earliest first; those added while calling wait for the next pass.
  std::vector<InvokeEntry> due;
  for (auto& i : invokes_)
    if (!i.cancelled && i.at <= time_ + kTimeEpsilon) {
      // Due calls are copied out and erased before the first one runs, so a call may add to
      // invokes_ without disturbing this loop.
      due.push_back(i);
      i.cancelled = true;
    }
  std::erase_if(invokes_, [](const InvokeEntry& i) { return i.cancelled || !i.owner; });
  // Stable, so calls due at the same time keep the order they were added in.
  std::stable_sort(due.begin(), due.end(), [](const InvokeEntry& a, const InvokeEntry& b) { return a.at < b.at; });
  for (auto& i : due)
    if (i.owner) i.fn();
}

}  // namespace engine
