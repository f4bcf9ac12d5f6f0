#include "engine/tween/TweenPool.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Motion.h"
#include "engine/math/Mathf.h"
#include "engine/tween/EaseFunctions.h"

namespace engine::tween_detail {

Pool gTweenPool;

namespace {

// from * (1 - p) + to * p lands exactly on both ends. Written out for all four lanes: cheaper
// than looping over the used ones.
inline void Mix(const Hot& h, float p, float* v) {
  const float q = 1.0f - p;
  v[0] = h.from[0] * q + h.to[0] * p;
  v[1] = h.from[1] * q + h.to[1] * p;
  v[2] = h.from[2] * q + h.to[2] * p;
  v[3] = h.from[3] * q + h.to[3] * p;
}

void Call(std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("Tween: a callback failed: ") + e.what());
  } catch (...) {
    Log::Error("Tween: a callback failed");
  }
}
}  // namespace

Object* TargetOf(uint32_t index) { return Registry::Get(gTweenPool.cold[index].target); }

// ---- engine binding -------------------------------------------------------------------------

double Pool::Now() const {
  if (engine && quitWatch.connected()) return engine->time();
  return manualClock;
}

void Pool::Bind() {
  Engine* current = Engine::Current();
  if (current == engine && (!engine || quitWatch.connected())) return;
  if (engine) {
    // The engine these tweens ran in has quit or is gone: they go with it, without callbacks.
    engine = nullptr;
    quitWatch.reset();
    DropAll();
  }
  if (!current) return;
  engine = current;
  systemId = current->AddSystem(FramePhase::Tweens, [] { gTweenPool.Pass(gTweenPool.engine->deltaTime()); });
  quitWatch = current->onQuit.Subscribe([] { gTweenPool.Unbind(); });
}

void Pool::Unbind() {
  if (engine && quitWatch.connected()) engine->RemoveSystem(systemId);
  engine = nullptr;
  systemId = 0;
  quitWatch.reset();
  DropAll();
}

// ---- slots ----------------------------------------------------------------------------------

uint32_t Pool::Alloc() {
  Bind();
  uint32_t i;
  if (!freeSlots.empty()) {
    i = freeSlots.back();
    freeSlots.pop_back();
  } else {
    if (used == hot.capacity()) Grow();
    i = used++;
  }
  hot[i] = Hot{};
  hot[i].flags = kAlive | kFresh;
  Cold& c = cold[i];
  c.createdAt = Now();
  c.delay = 0;
  c.lastStepStart = 0;
  active.push_back(i);
  return i;
}

void Pool::KillSlot(uint32_t i) {
  Hot& h = hot[i];
  if (!(h.flags & kAlive)) return;
  h.flags &= static_cast<uint16_t>(~kAlive);
  dirty = true;
  Cold& c = cold[i];
  if (++c.generation == 0) c.generation = 1;
  for (Step& s : c.steps)
    if (s.index != kNone) KillSlot(s.index);
}

void Pool::FreeSlot(uint32_t i) {
  Cold& c = cold[i];
  for (Step& s : c.steps)
    if (s.index != kNone) FreeSlot(s.index);
  c.steps.clear();
  if (c.steps.capacity() > 0) {
    spareSteps.push_back(std::move(c.steps));
    c.steps = {};
  }
  c.onStart = nullptr;
  c.onUpdate = nullptr;
  c.onStepComplete = nullptr;
  c.onComplete = nullptr;
  c.id = TweenId();
  c.target = ObjectId{};
  c.parent = kNone;
  c.read = nullptr;
  if (hot[i].flags & kCurve) c.curve = AnimationCurve();
  access[i] = std::monostate{};
  hot[i].flags = 0;
  freeSlots.push_back(i);
}

void Pool::Compact() {
  if (!dirty) return;
  dirty = false;
  size_t w = 0;
  for (size_t k = 0; k < active.size(); ++k) {
    uint32_t i = active[k];
    uint16_t f = hot[i].flags;
    if (!(f & kAlive)) {
      if (!(f & kNested)) toFree.push_back(i);  // nested tweens are freed with their sequence
      continue;
    }
    if (f & kNested) continue;
    active[w++] = i;
  }
  active.resize(w);
  for (uint32_t i : toFree) FreeSlot(i);
  toFree.clear();
}

void Pool::DropAll() {
  for (uint32_t i : active) KillSlot(i);
  if (!inPass) Compact();
}

// ---- the frame update -------------------------------------------------------------------------

void Pool::Pass(float dt) {
  if (inPass) {
    Log::Warning("Tween: an update was asked for from inside a tween callback; ignored");
    return;
  }
  inPass = true;
  const double now = Now();
  const bool reduced = Motion::Reduced();
  // Tweens made by callbacks during the pass join the end of the list and get their first
  // update in this same pass (with no time elapsed yet).
  for (size_t k = 0; k < active.size(); ++k) {
    const uint32_t i = active[k];
    Hot& h = hot[i];
    if (reduced && h.loops < 0 && (h.flags & (kAlive | kNested | kKeepTime)) == kAlive) {
      Rest(i);
      continue;
    }
    if ((h.flags & kFastMask) == kFastValue) {
      float e = h.elapsed + dt;
      const float d = h.duration;
      // A loop that simply starts again needs no callbacks, so it stays on the short path.
      if (e >= d && e < 2 * d && (h.loops < 0 || h.loopsDone + 1 < h.loops)) {
        e -= d;
        ++h.loopsDone;
      }
      if (e < d) {
        h.elapsed = e;
        float v[4];
        Mix(h, EaseEval(h.ease, e * h.invDuration), v);
        h.write(i, LocalOf(i), v);
        continue;
      }
    }
    if ((h.flags & (kAlive | kNested)) != kAlive) continue;
    UpdateSlow(i, dt, now);
  }
  inPass = false;
  Compact();
}

void Pool::UpdateSlow(uint32_t i, float dt, double now) {
  Hot& h = hot[i];
  Cold& c = cold[i];
  if (h.flags & kPaused) return;
  if (h.flags & kFresh) {
    // Time counts from the moment the tween was made, not from the last frame.
    h.flags &= static_cast<uint16_t>(~kFresh);
    const double since = now - c.createdAt;
    dt = since > 0 && since < 1e9 ? static_cast<float>(since) : 0.0f;
  }
  if ((h.flags & kTargeted) && !Registry::Get(c.target)) {
    KillSlot(i);
    return;
  }
  h.elapsed += dt;
  if (h.elapsed < 0) return;  // still in its start delay
  const uint32_t gen = c.generation;
  if (!(h.flags & kStarted) && (!Startup(i) || c.generation != gen)) return;
  AdvanceRoot(i);
}

void Pool::Rest(uint32_t i) {
  Hot& h = hot[i];
  if (h.flags & kStarted) {
    if (h.flags & kSequence) Rewind(i);
    else Render(i, 0, false);
  }
  KillSlot(i);
}

bool Pool::Startup(uint32_t i) {
  Hot& h = hot[i];
  Cold& c = cold[i];
  if (c.read && !c.read(i, LocalOf(i), h.from)) {
    if (!(h.flags & kNested)) KillSlot(i);
    return false;
  }
  h.flags |= kStarted;
  if (h.flags & kAngles)
    for (int n = 0; n < h.count; ++n) h.to[n] = h.from[n] + Mathf::DeltaAngle(h.from[n], h.to[n]);
  if (c.onStart) Fire(i, c.onStart);
  return true;
}

void Pool::AdvanceRoot(uint32_t i) {
  const uint32_t gen = cold[i].generation;
  Hot& h = hot[i];
  Cold& c = cold[i];
  bool finished = false;
  for (;;) {
    const bool backward = (h.flags & kYoyo) && (h.loopsDone & 1);
    if (h.elapsed < h.duration) {
      if (!Render(i, h.elapsed, backward)) return;
      break;
    }
    // This loop ends in this frame.
    if (!Render(i, h.duration, backward)) return;
    ++h.loopsDone;
    if (h.loops >= 0 && h.loopsDone >= h.loops) {
      finished = true;
      break;
    }
    if (c.onStepComplete) {
      Fire(i, c.onStepComplete);
      if (c.generation != gen) return;
    }
    h.elapsed -= h.duration;
    if (h.flags & kSequence) ResetSteps(i);  // the next goto also puts unreached steps back
    if (h.duration <= 0) break;              // an instant loop: one per frame
  }
  // Once per frame, after the frame's last change.
  if (c.onUpdate) {
    Fire(i, c.onUpdate);
    if (c.generation != gen) return;
  }
  if (!finished) return;
  if (c.onStepComplete) {
    Fire(i, c.onStepComplete);
    if (c.generation != gen) return;
  }
  std::function<void()> done;
  done.swap(c.onComplete);
  KillSlot(i);
  if (done && mute == 0) Call(done);
}

float Pool::EaseOf(uint32_t i, float t) {
  Hot& h = hot[i];
  return (h.flags & kCurve) ? cold[i].curve.Evaluate(t) : EaseEval(h.ease, t);
}

bool Pool::Render(uint32_t i, float position, bool backward) {
  Hot& h = hot[i];
  if (h.flags & kSequence) {
    const float d = h.duration;
    float q = backward ? d - position : position;
    if (d > 0 && (h.ease != Ease::Linear || (h.flags & kCurve))) q = d * EaseOf(i, q / d);
    return SequenceGoto(i, q, !backward);
  }
  if (h.count == 0) return true;
  float t = h.duration > 0 ? std::min(position * h.invDuration, 1.0f) : 1.0f;
  if (backward) t = 1.0f - t;
  float v[4];
  Mix(h, EaseOf(i, t), v);
  if (h.flags & kSnap)
    for (float& x : v) x = std::round(x);
  h.write(i, LocalOf(i), v);
  return true;
}

bool Pool::SequenceGoto(uint32_t i, float q, bool forward) {
  const uint32_t gen = cold[i].generation;
  std::vector<Step>& steps = cold[i].steps;  // fixed once the sequence plays
  // Steps not reached at q go back to their start values first, latest first, so that where
  // several steps drive one property the earliest one's start value is what remains; then the
  // reached steps play in order, so that the latest one reached has the last word.
  for (size_t j = steps.size(); j-- > 0;) {
    Step& s = steps[j];
    if (s.index == kNone || !s.started || q >= s.start || s.last == 0) continue;
    s.last = 0;
    if (hot[s.index].flags & kSequence) {
      Rewind(s.index);
      ResetSteps(s.index);
    } else {
      ++mute;
      NestedGoto(s.index, 0);
      --mute;
    }
  }
  for (size_t j = 0; j < steps.size(); ++j) {
    Step& s = steps[j];
    if (s.index == kNone) {
      if (!s.done && (forward ? q >= s.start : q <= s.start)) {
        s.done = true;
        Fire(i, s.callback);
        if (cold[i].generation != gen) return false;
      }
      continue;
    }
    if (q < s.start) continue;
    const float local = std::min(q - s.start, s.length);
    if (local == s.last && (local != 0 || s.done)) continue;
    s.started = true;
    s.last = local;
    NestedGoto(s.index, local);
    if (cold[i].generation != gen) return false;
    if (forward && !s.done && local >= s.length) {
      s.done = true;
      Cold& kc = cold[s.index];
      if (kc.onComplete) {
        Fire(s.index, kc.onComplete);
        if (cold[i].generation != gen) return false;
      }
    }
  }
  return true;
}

void Pool::NestedGoto(uint32_t k, float local) {
  Hot& h = hot[k];
  Cold& c = cold[k];
  if ((h.flags & kTargeted) && !Registry::Get(c.target)) return;  // its object is gone: skip it
  float inner = local - c.delay;
  const uint32_t gen = c.generation;
  if (!(h.flags & kStarted)) {
    if (inner < 0 || !Startup(k) || c.generation != gen) return;
  }
  inner = std::max(inner, 0.0f);
  const int loops = std::max(h.loops, 1);
  const float d = h.duration;
  int loop;
  float within;
  if (d <= 0 || inner >= d * static_cast<float>(loops)) {
    loop = loops - 1;
    within = d;
  } else {
    loop = std::min(static_cast<int>(inner / d), loops - 1);
    within = inner - static_cast<float>(loop) * d;
  }
  if ((h.flags & kSequence) && loop != h.loopsDone) {
    if (!(h.flags & kYoyo)) Rewind(k);
    ResetSteps(k);
  }
  h.loopsDone = loop;
  h.elapsed = within;
  if (Render(k, within, (h.flags & kYoyo) && (loop & 1)) && c.generation == gen && c.onUpdate) Fire(k, c.onUpdate);
}

void Pool::ResetSteps(uint32_t i) {
  for (Step& s : cold[i].steps) {
    s.done = false;
    s.last = -1;
    if (s.index != kNone && (hot[s.index].flags & kSequence)) ResetSteps(s.index);
  }
}

void Pool::Rewind(uint32_t i) {
  // Back to the start values, latest step first, so that where several steps drive one
  // property the earliest one's start value is what remains.
  ++mute;
  std::vector<Step>& steps = cold[i].steps;
  for (size_t j = steps.size(); j-- > 0;) {
    Step& s = steps[j];
    if (s.index == kNone || !s.started) continue;
    if (hot[s.index].flags & kSequence) {
      Rewind(s.index);
    } else if (s.last != 0) {
      NestedGoto(s.index, 0);
    }
    s.last = -1;
  }
  --mute;
}

void Pool::Fire(uint32_t owner, std::function<void()>& slot) {
  if (mute > 0 || !slot) return;
  const uint32_t gen = cold[owner].generation;
  // Run it from a local so that the callback may replace it or kill its own tween.
  std::function<void()> fn;
  fn.swap(slot);
  Call(fn);
  if (cold[owner].generation == gen && !slot) slot.swap(fn);
}

bool Pool::CompleteSlot(uint32_t i) {
  Hot& h = hot[i];
  if ((h.flags & (kAlive | kNested)) != kAlive || h.loops < 0) return false;
  Cold& c = cold[i];
  if ((h.flags & kTargeted) && !Registry::Get(c.target)) {
    KillSlot(i);
    return false;
  }
  const uint32_t gen = c.generation;
  ++mute;
  if ((h.flags & kStarted) || Startup(i)) {
    h.flags &= static_cast<uint16_t>(~kFresh);
    h.loopsDone = std::max(h.loops - 1, 0);
    h.elapsed = h.duration;
    Render(i, h.duration, (h.flags & kYoyo) && (h.loopsDone & 1));
    h.loopsDone = h.loops;
  }
  --mute;
  if (c.generation != gen) return false;
  std::function<void()> done;
  done.swap(c.onComplete);
  KillSlot(i);
  if (done) Call(done);
  return true;
}

}  // namespace engine::tween_detail
