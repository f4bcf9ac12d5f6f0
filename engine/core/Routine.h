#pragma once
// Routines: C++20 coroutines owned by a behaviour and stepped once per frame by the engine.
//
//   Routine Blink() { while (true) { co_await WaitForSeconds(0.5f); Toggle(); } }
//   StartRoutine(Blink());
//
// A routine ends with its owner (destroyed, or its object deactivated) or by StopRoutine.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Routine {
 public:
  struct promise_type {
    // What the routine waits for before its next step.
    double resumeAt = 0;  // game time; 0 = next step
    bool realtime = false;
    std::function<bool()> until;  // resume when true
    int framesToSkip = 0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

/// Waits `seconds` of game time.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Waits `seconds` of real time (unaffected by the time scale).
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Waits for the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle) const noexcept {}
  void await_resume() const noexcept {}
};

/// Waits until `condition` is true (checked once per frame).
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const { h.promise().until = condition; }
  void await_resume() const noexcept {}
};

/// Identifies a started routine, for StopRoutine.
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

}  // namespace engine
