#pragma once
// State that a module keeps for the running engine. Tests make a new Engine per test (often at
// the same address as the last one), so the state is tied to one engine's life: it is made on
// first use, marked closing when that engine quits, and replaced when a new engine runs.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace engine {

template <typename T>
class PerEngine {
 public:
  /// The state of the running engine, made (as T(Engine&)) on first use; null with no engine.
  T* Get() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    if (!Valid(e)) Reset(e);
    return state_.get();
  }
  /// The state of the running engine if it was made; never makes one.
  T* Find() {
    Engine* e = Engine::Current();
    return e && Valid(e) ? state_.get() : nullptr;
  }

 private:
  bool Valid(Engine* e) const {
    // A closing state belongs to an engine that quit; while that engine tears down it still
    // answers, but a fresh engine (not quitting) at the same address must not inherit it.
    return state_ && engine_ == e && !(closing_ && !e->quitRequested());
  }
  void Reset(Engine* e) {
    quit_.reset();
    state_.reset();
    engine_ = e;
    closing_ = false;
    state_ = std::make_unique<T>(*e);
    quit_ = e->onQuit.Subscribe([this] { closing_ = true; });
  }

  std::unique_ptr<T> state_;
  Engine* engine_ = nullptr;
  bool closing_ = false;
  Subscription quit_;
};

}  // namespace engine
