/*
 * Keeps the reduced-motion flag in state reached through the running engine; when that state is
 * not found, Reduced gives false.
 */
#include "engine/core/Motion.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct MotionState {
  bool reduced = false;
};
}  // namespace

bool Motion::Reduced() {
  const MotionState* s = FindRunningState<MotionState>();
  return s && s->reduced;
}

void Motion::SetReduced(bool reduced) {
  if (MotionState* s = RunningState<MotionState>()) s->reduced = reduced;
}

}  // namespace engine
