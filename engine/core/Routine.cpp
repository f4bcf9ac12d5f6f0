/*
 * Logs an exception that escapes a routine, and turns a wait in seconds into an absolute resume
 * time on the game clock or the unscaled one.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // A failing routine ends; the frame goes on.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Log::Error("Routine failed");
  }
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.realtime = false;
  p.resumeAt = Engine::Get().time() + seconds;
  // 0 is reserved for "next step", so a wait of 0 seconds at time 0 is stored as a tiny positive
  // time instead.
  if (p.resumeAt <= 0) p.resumeAt = 1e-9;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.realtime = true;
  p.resumeAt = Engine::Get().unscaledTime() + seconds;
  if (p.resumeAt <= 0) p.resumeAt = 1e-9;
}

}  // namespace engine
