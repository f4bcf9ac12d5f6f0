/*
 * Makes tweens in the shared pool that P() returns and changes or ends them through handles. A
 * maker takes a slot from Alloc, fills its hot record through Init and keeps the reader or the
 * callables at the same index; later calls check the handle with Live first, so an ended tween is
 * left alone. Sequences are slots of the same kind: adding a tween marks it kNested, and from then
 * on it is killed, completed and counted only through its sequence. The pool's Pass and
 * CompleteSlot do the playing.
 */
#include "engine/tween/Tweens.h"

#include <cmath>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Motion.h"
#include "engine/tween/TweenPool.h"

namespace engine {

namespace tween_detail {

namespace {

// NaN and both infinities fail isfinite, so only lengths that can be summed and inverted get
// through. A bad value such as -1 still makes a tween, one of length 0.
float CheckedDuration(float seconds) {
  if (std::isfinite(seconds) && seconds >= 0) return seconds;
  Log::Warning(Format("Tween: duration {0} is not a number of seconds of at least 0; using 0", seconds));
  return 0;
}

Hot& Init(uint32_t i, float duration, int count, WriteFn write) {
  Hot& h = P().hot[i];
  const float made = CheckedDuration(duration);
  // Kept apart from h.duration, which reduced motion may zero, so that KeepDuration can bring the
  // real length back.
  P().cold[i].madeDuration = made;
  // With reduced motion a tween shows its end at once; its delay still runs, and so does a
  // sequence's interval, so that what must be read or waited for keeps its time.
  h.duration = Motion::Reduced() ? 0.0f : made;
  // An inverse of 0 stands for a zero length and keeps infinity out; a 0.5 second tween stores 2.
  h.invDuration = h.duration > 0 ? 1.0f / h.duration : 0.0f;
  h.count = static_cast<uint8_t>(count);
  h.write = write;
  return h;
}

// The writer of slots that carry no value, sequences and delayed calls, which are made with a
// count of 0.
void NoWrite(uint32_t, void*, const float*) {}

template <typename V>
bool ReadGeneric(uint32_t i, void*, float* out) {
  // Without a getter `out` stays as it was and the result is still true, because false would mean
  // that the target is gone.
  auto* a = std::get_if<GenericAccess<V>>(&P().access[i]);
  if (a && a->getter) ValueTraits<V>::Pack(a->getter(), out);
  return true;
}
template <typename V>
void WriteGeneric(uint32_t i, void*, const float* v) {
  auto* a = std::get_if<GenericAccess<V>>(&P().access[i]);
  // The setter needs no check for being empty here, since MakeGeneric refuses to make such a
  // tween.
  if (a) a->setter(ValueTraits<V>::Unpack(v));
}
void WriteValue(uint32_t i, void*, const float* v) {
  // Here the function may be empty, because Value stores whatever it is given; such a tween runs
  // its time and calls nothing.
  auto* fn = std::get_if<std::function<void(float)>>(&P().access[i]);
  if (fn && *fn) (*fn)(v[0]);
}

template <typename V>
Tween MakeGeneric(std::function<V()> getter, std::function<void(V)> setter, V to, float duration) {
  // Refused before Alloc, so that no slot is taken for a tween that is never handed out.
  if (!setter) {
    Log::Warning("Tween: a value tween was made without a setter; no tween made");
    return {};
  }
  Pool& p = P();
  uint32_t i = p.Alloc();
  Hot& h = Init(i, duration, ValueTraits<V>::count, &WriteGeneric<V>);
  ValueTraits<V>::Pack(to, h.to);
  // Without a getter the tween starts from its end value: nothing to read, nothing to jump.
  if (!getter) ValueTraits<V>::Pack(to, h.from);
  p.cold[i].read = &ReadGeneric<V>;
  // V must be the same here as in the two function pointers above: they look the accessors up by
  // type and would find nothing under another one.
  p.access[i].template emplace<GenericAccess<V>>(GenericAccess<V>{std::move(getter), std::move(setter)});
  return Tween(p.HandleOf(i));
}

// Looks a handle up; empty handles are silently ignored, stale ones too (a tween that has
// ended is a normal thing to hold).
bool Live(Handle h) { return P().Valid(h); }

}  // namespace

// Only the target's id is stored, not the pointer. ReadProperty and WriteProperty look the object
// up through TargetOf at each call, so they do nothing once it is destroyed.
Handle MakeValueTween(ReadFn read, WriteFn write, const Floats& to, int count, float duration, const Object* target) {
  if (!target) {
    Log::Warning("Tween: the object to tween is missing; no tween made");
    return {};
  }
  Pool& p = P();
  uint32_t i = p.Alloc();
  Hot& h = Init(i, duration, count, write);
  // Copying all four floats suits any count, since Pack fills the unused ones with zero.
  for (int n = 0; n < 4; ++n) h.to[n] = to[static_cast<size_t>(n)];
  h.flags |= kTargeted;
  p.cold[i].target = target->id();
  p.cold[i].read = read;
  return p.HandleOf(i);
}

// Hands back raw bytes: the caller must construct both callables there before the tween is read or
// written. The setter sits at byte 0 and the getter at byte 16 (kLocalSize), the offsets
// WriteLocal and ReadLocal use. LocalCallable admits only trivially destructible types, so no
// destructor has to run when the slot ends.
Handle MakeLocalTween(ReadFn read, WriteFn write, const Floats& to, int count, float duration, void** setterRoom,
                      void** getterRoom) {
  Pool& p = P();
  uint32_t i = p.Alloc();
  Hot& h = Init(i, duration, count, write);
  for (int n = 0; n < 4; ++n) h.to[n] = to[static_cast<size_t>(n)];
  p.cold[i].read = read;
  *setterRoom = p.local[i].bytes;
  *getterRoom = p.local[i].bytes + kLocalSize;
  return p.HandleOf(i);
}

void SetAngles(Handle h) {
  if (Live(h)) P().hot[h.index].flags |= kAngles;
}

bool IsActive(Handle h) { return Live(h); }
// Only the pause flag is looked at, so a tween still waiting out its delay counts as playing.
bool IsPlaying(Handle h) { return Live(h) && !(P().hot[h.index].flags & kPaused); }

void SetEase(Handle h, Ease ease) {
  if (!Live(h)) return;
  Hot& hot = P().hot[h.index];
  if (static_cast<int>(ease) >= kEaseCount) {
    Log::Warning("Tween: unknown ease; using the default");
    ease = kDefaultEase;
  }
  hot.ease = ease;
  // A named ease replaces a curve set earlier: the flag goes, and an empty curve takes the place
  // of the old keys.
  if (hot.flags & kCurve) {
    hot.flags &= static_cast<uint16_t>(~kCurve);
    P().cold[h.index].curve = AnimationCurve();
  }
}

void SetEaseCurve(Handle h, const AnimationCurve& curve) {
  if (!Live(h)) return;
  if (curve.length() == 0) {
    Log::Warning("Tween: an ease curve without keys; using Linear");
    // Going through SetEase also drops a curve from an earlier call.
    SetEase(h, Ease::Linear);
    return;
  }
  P().cold[h.index].curve = curve;
  P().hot[h.index].flags |= kCurve;
}

void SetId(Handle h, const TweenId& id) {
  if (Live(h)) P().cold[h.index].id = id;
}
TweenId GetId(Handle h) { return Live(h) ? P().cold[h.index].id : TweenId(); }

void SetLoops(Handle h, int loops, LoopType type) {
  if (!Live(h)) return;
  Hot& hot = P().hot[h.index];
  // AddToSequence has already multiplied the loop count into the step's length, so a later change
  // would no longer fit the sequence's timing.
  if (hot.flags & kNested) {
    Log::Warning("Tween: loops of a tween inside a sequence are fixed when it is added; ignored");
    return;
  }
  // Negative counts become -1, which means forever, and 0 becomes 1: -5 gives -1, 0 gives 1, 3
  // stays 3.
  hot.loops = loops < 0 ? -1 : std::max(loops, 1);
  if (type == LoopType::Yoyo) hot.flags |= kYoyo;
  else hot.flags &= static_cast<uint16_t>(~kYoyo);
}

void KeepDuration(Handle h) {
  if (!Live(h)) return;
  Pool& p = P();
  Hot& hot = p.hot[h.index];
  // A sequence copies the tween's length when it is added, so the duration has to be settled
  // before that.
  if (hot.flags & (kNested | kStarted)) {
    Log::Warning("Tween: a duration can only be kept before the tween starts or goes into a sequence; ignored");
    return;
  }
  hot.flags |= kKeepTime;
  // A sequence is made with a madeDuration of 0; restoring that would wipe out the length its
  // steps have built up.
  if (hot.flags & kSequence) return;  // its length is its steps' and intervals'
  hot.duration = p.cold[h.index].madeDuration;
  hot.invDuration = hot.duration > 0 ? 1.0f / hot.duration : 0.0f;
}

void SetDelay(Handle h, float seconds) {
  if (!Live(h)) return;
  Pool& p = P();
  Hot& hot = p.hot[h.index];
  if (hot.flags & (kNested | kStarted)) {
    Log::Warning("Tween: a delay can only be set before the tween starts or goes into a sequence; ignored");
    return;
  }
  if (!(std::isfinite(seconds) && seconds >= 0)) {
    Log::Warning(Format("Tween: delay {0} is not a number of seconds of at least 0; using 0", seconds));
    seconds = 0;
  }
  p.cold[h.index].delay = seconds;
  // A delay is time below zero: 2 seconds sets elapsed to -2, which Elapsed reports as 0.
  hot.elapsed = -seconds;
}

void SetTarget(Handle h, const Object* target) {
  if (!Live(h)) return;
  Pool& p = P();
  p.cold[h.index].target = target ? target->id() : ObjectId{};
  // The flag must follow the id, because ByObject and AddToSequence look at the target only when
  // kTargeted is set.
  if (target) p.hot[h.index].flags |= kTargeted;
  else p.hot[h.index].flags &= static_cast<uint16_t>(~kTargeted);
}

void SetSnapping(Handle h, bool snapping) {
  if (!Live(h)) return;
  Hot& hot = P().hot[h.index];
  if (snapping) hot.flags |= kSnap;
  else hot.flags &= static_cast<uint16_t>(~kSnap);
}

// There is one function per event, so a second call replaces the first.
void SetCallback(Handle h, Callback which, std::function<void()> fn) {
  if (!Live(h)) return;
  Pool& p = P();
  Cold& c = p.cold[h.index];
  switch (which) {
    case Callback::Start: c.onStart = std::move(fn); break;
    case Callback::Update: c.onUpdate = std::move(fn); break;
    case Callback::StepComplete: c.onStepComplete = std::move(fn); break;
    case Callback::Complete: c.onComplete = std::move(fn); break;
  }
  p.hot[h.index].flags |= kCallbacks;
}

void Kill(Handle h, bool complete) {
  if (!Live(h)) return;
  Pool& p = P();
  if (p.hot[h.index].flags & kNested) {
    Log::Warning("Tween: a tween inside a sequence cannot be killed on its own; kill the sequence");
    return;
  }
  // KillSlot is also the fallback when CompleteSlot returns false, so a tween asked to complete
  // does not live on.
  if (!complete || !p.CompleteSlot(h.index)) p.KillSlot(h.index);
}

void Complete(Handle h) {
  if (!Live(h)) return;
  if (P().hot[h.index].flags & kNested) {
    Log::Warning("Tween: a tween inside a sequence cannot be completed on its own; complete the sequence");
    return;
  }
  P().CompleteSlot(h.index);
}

void Pause(Handle h) {
  if (!Live(h)) return;
  Hot& hot = P().hot[h.index];
  hot.flags |= kPaused;
  // Play does not set this flag again, so pausing clears it for good.
  hot.flags &= static_cast<uint16_t>(~kFresh);
}
void Play(Handle h) {
  if (Live(h)) P().hot[h.index].flags &= static_cast<uint16_t>(~kPaused);
}

// The delay is not included. A 2 second tween with 3 loops gives 6, and one that loops forever
// gives -1.
float Duration(Handle h, bool includeLoops) {
  if (!Live(h)) return 0;
  const Hot& hot = P().hot[h.index];
  if (!includeLoops) return hot.duration;
  return hot.loops < 0 ? -1.0f : hot.duration * static_cast<float>(hot.loops);
}

float Elapsed(Handle h, bool includeLoops) {
  if (!Live(h)) return 0;
  const Hot& hot = P().hot[h.index];
  float e = std::max(hot.elapsed, 0.0f);
  // With 2 second loops, one loop done and 0.5 seconds into the next, this gives 2.5.
  return includeLoops ? e + hot.duration * static_cast<float>(hot.loopsDone) : e;
}

int CompletedLoops(Handle h) { return Live(h) ? P().hot[h.index].loopsDone : 0; }

Handle NewSequence() {
  Pool& p = P();
  uint32_t i = p.Alloc();
  // Starts with no length; Lengthen stretches it as steps, callbacks and intervals come in.
  Hot& h = Init(i, 0, 0, &NoWrite);
  h.flags |= kSequence;
  h.ease = Ease::Linear;
  // Swapping in a spare list reuses the room it already has instead of allocating for the first
  // steps.
  if (!p.spareSteps.empty()) {
    p.cold[i].steps.swap(p.spareSteps.back());
    p.spareSteps.pop_back();
  }
  return p.HandleOf(i);
}

namespace {
// The sequence's slot when steps may still be added to it, else kNone (with a warning).
uint32_t OpenSequence(Handle seq) {
  if (!Live(seq)) {
    // Generation 0 marks an empty handle, which is passed over silently; a stale one warns,
    // because the caller's step is lost.
    if (seq.generation != 0) Log::Warning("Tween: the sequence has already ended; nothing added");
    return kNone;
  }
  const Hot& h = P().hot[seq.index];
  if (!(h.flags & kSequence)) {
    Log::Warning("Tween: steps can only be added to a sequence");
    return kNone;
  }
  if (h.flags & (kStarted | kNested)) {
    Log::Warning("Tween: the sequence is already playing or inside another sequence; nothing added");
    return kNone;
  }
  return seq.index;
}

void Lengthen(uint32_t s, float end) {
  Hot& h = P().hot[s];
  // The length only grows, so a step placed inside the sequence never shortens it. `end` is above
  // a length of at least 0 here, so the division cannot be by zero.
  if (end > h.duration) {
    h.duration = end;
    h.invDuration = 1.0f / end;
  }
}
}  // namespace

// The refusals come before anything is changed, so false leaves both tweens as they were. A
// sequence can be added too, but must be filled first, since OpenSequence turns nested ones away.
bool AddToSequence(Handle seq, Handle tween, int mode, float at) {
  uint32_t s = OpenSequence(seq);
  if (s == kNone) return false;
  Pool& p = P();
  if (!Live(tween)) {
    if (tween.generation != 0) Log::Warning("Tween: the tween has already ended; not added to the sequence");
    return false;
  }
  const uint32_t k = tween.index;
  Hot& kh = p.hot[k];
  if (k == s || (kh.flags & (kNested | kStarted))) {
    Log::Warning("Tween: only a tween that has not started and is in no sequence can be added to one");
    return false;
  }
  if (kh.loops < 0) {
    Log::Warning("Tween: a tween inside a sequence cannot loop forever; it plays once");
    kh.loops = 1;
  }
  Cold& kc = p.cold[k];
  // Loops must be finite by now, as -1 would make this negative. A delay of 0.5 with 3 loops of 2
  // seconds takes 6.5.
  const float length = kc.delay + kh.duration * static_cast<float>(kh.loops);
  Cold& sc = p.cold[s];
  // Mode 0 appends at the end, 1 joins the last added tween, others use `at`. Appending 2 seconds
  // and then 1 gives starts 0 and 2; joining 3 seconds then also starts at 2 and stretches the
  // sequence to 5.
  float start = mode == 0 ? p.hot[s].duration : mode == 1 ? sc.lastStepStart : at;
  if (!(std::isfinite(start) && start >= 0)) start = 0;
  Step step;
  step.index = k;
  step.start = start;
  step.length = length;
  sc.steps.push_back(std::move(step));
  sc.lastStepStart = start;
  kh.flags |= kNested;
  kh.flags &= static_cast<uint16_t>(~kFresh);
  p.dirty = true;
  kc.parent = s;
  Lengthen(s, start + length);
  // A sequence belongs to the object of its first targeted tween unless told otherwise.
  Hot& sh = p.hot[s];
  if (!(sh.flags & kTargeted) && (kh.flags & kTargeted)) {
    sh.flags |= kTargeted;
    sc.target = kc.target;
  }
  return true;
}

// A callback has no length, but one at 4 stretches a 3 second sequence to 4. It leaves
// lastStepStart alone, so a later join still lines up with the last tween.
void AddSequenceCallback(Handle seq, int mode, float at, std::function<void()> fn) {
  uint32_t s = OpenSequence(seq);
  if (s == kNone) return;
  Pool& p = P();
  float start = mode == 0 ? p.hot[s].duration : at;
  if (!(std::isfinite(start) && start >= 0)) start = 0;
  Step step;
  step.start = start;
  step.callback = std::move(fn);
  p.cold[s].steps.push_back(std::move(step));
  Lengthen(s, start);
}

// Adds no step, only length: after 2 seconds of steps an interval of 0.5 makes the next append
// start at 2.5.
void AddSequenceInterval(Handle seq, float seconds) {
  uint32_t s = OpenSequence(seq);
  if (s == kNone || !(std::isfinite(seconds) && seconds > 0)) return;
  Lengthen(s, P().hot[s].duration + seconds);
}

}  // namespace tween_detail

namespace Tweens {

using namespace tween_detail;

Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
  return MakeGeneric<float>(std::move(getter), std::move(setter), to, duration);
}
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to, float duration) {
  return MakeGeneric<Vector2>(std::move(getter), std::move(setter), to, duration);
}
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration) {
  return MakeGeneric<Vector3>(std::move(getter), std::move(setter), to, duration);
}
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
  return MakeGeneric<Color>(std::move(getter), std::move(setter), to, duration);
}

Tween Value(float from, float to, float duration, std::function<void(float)> onValue) {
  Pool& p = P();
  uint32_t i = p.Alloc();
  Hot& h = Init(i, duration, 1, &WriteValue);
  h.from[0] = from;
  h.to[0] = to;
  // Stored as a plain function rather than a GenericAccess, which is the type WriteValue looks
  // for.
  p.access[i] = std::move(onValue);
  return Tween(p.HandleOf(i));
}

// The wait is the tween's duration, not its delay, so `fn` runs as its completion. KeepDuration is
// needed because Init would make the wait 0 under reduced motion.
Tween DelayedCall(float delay, std::function<void()> fn) {
  Pool& p = P();
  uint32_t i = p.Alloc();
  Init(i, delay, 0, &NoWrite);
  Tween t(p.HandleOf(i));
  t.KeepDuration();
  if (fn) t.OnComplete(std::move(fn));
  return t;
}

engine::Sequence Sequence() { return engine::Sequence(NewSequence()); }

namespace {
template <typename Match>
int ForEachRoot(Match match, bool complete) {
  Pool& p = P();
  int n = 0;
  const size_t count = p.active.size();  // not the tweens that completions make
  // Goes by index because completion callbacks may make tweens and grow the list, which would
  // break iterators.
  for (size_t k = 0; k < count; ++k) {
    const uint32_t i = p.active[k];
    // One comparison tests both bits: the slot must be alive and must not be nested.
    if ((p.hot[i].flags & (kAlive | kNested)) != kAlive || !match(i)) continue;
    ++n;
    if (!complete || !p.CompleteSlot(i)) p.KillSlot(i);
  }
  return n;
}
template <typename Match>
bool AnyRoot(Match match) {
  Pool& p = P();
  for (uint32_t i : p.active)
    if ((p.hot[i].flags & (kAlive | kNested)) == kAlive && match(i)) return true;
  return false;
}
auto ById(const TweenId& id) {
  // The id is copied, so matching does not depend on the caller's object while callbacks run.
  return [id](uint32_t i) { return P().cold[i].id == id; };
}
// Needs a non-null object. Its ids are taken up front, so the object itself is not read again
// should a callback destroy it.
auto ByObject(const Object* object) {
  return [target = object->id(), id = TweenId(object)](uint32_t i) {
    Pool& p = P();
    const Cold& c = p.cold[i];
    return c.id == id || ((p.hot[i].flags & kTargeted) && c.target == target);
  };
}
}  // namespace

// An empty id reaches nothing, rather than all tweens that were never given one.
int Kill(const TweenId& id, bool complete) { return id.empty() ? 0 : ForEachRoot(ById(id), complete); }
int Kill(const Object* object, bool complete) { return object ? ForEachRoot(ByObject(object), complete) : 0; }
int KillAll(bool complete) {
  return ForEachRoot([](uint32_t) { return true; }, complete);
}
int Complete(const TweenId& id) {
  if (id.empty()) return 0;
  Pool& p = P();
  int n = 0;
  const size_t count = p.active.size();
  for (size_t k = 0; k < count; ++k) {
    const uint32_t i = p.active[k];
    // Counts only tweens that CompleteSlot accepted and leaves the others running, unlike Kill
    // with `complete`.
    if ((p.hot[i].flags & (kAlive | kNested)) == kAlive && p.cold[i].id == id && p.CompleteSlot(i)) ++n;
  }
  return n;
}
bool IsTweening(const TweenId& id) { return !id.empty() && AnyRoot(ById(id)); }
bool IsTweening(const Object* object) { return object && AnyRoot(ByObject(object)); }

int ActiveCount() {
  Pool& p = P();
  int n = 0;
  for (uint32_t i : p.active)
    if ((p.hot[i].flags & (kAlive | kNested)) == kAlive) ++n;
  return n;
}

void Update(float dt) {
  Pool& p = P();
  // A bad step becomes 0, but the pass still runs.
  if (!(std::isfinite(dt) && dt >= 0)) dt = 0;
  // The manual clock moves only while no engine is connected.
  if (!(p.engine && p.quitWatch.connected())) p.manualClock += dt;
  p.Pass(dt);
}

void Reserve(int count) {
  Pool& p = P();
  if (count <= 0) return;
  const auto want = static_cast<uint32_t>(count);
  while (p.hot.capacity() < want) p.Grow();
  p.active.reserve(want);
  p.freeSlots.reserve(want);
  p.toFree.reserve(want);
}

}  // namespace Tweens
}  // namespace engine
