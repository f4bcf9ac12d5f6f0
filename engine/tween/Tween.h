#pragma once
// Handles to running tweens and sequences.
//
// A tween is owned by the tweening library; a Tween or Sequence value is only a handle (slot and
// generation) that reads as inactive once the tween has completed or was killed, so keeping one
// after the fact is harmless: every call on a stale handle does nothing.
//
// Settings return the handle itself so that a tween reads as one sentence:
//   Tweens::Move(transform, to, 0.6f).SetEase(Ease::OutQuad).SetId("Glide").OnComplete(done);
// Settle a tween (delay, loops) before adding it to a sequence: its place in the sequence is
// fixed when it is added.
#include <cstdint>
#include <functional>

#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"

namespace engine {

class Object;
class Tween;

enum class LoopType : uint8_t {
  Restart,  // every loop runs from the start again
  Yoyo,     // every second loop runs backwards
};

namespace tween_detail {
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: no tween
};

bool IsActive(Handle h);
bool IsPlaying(Handle h);
void SetEase(Handle h, Ease ease);
void SetEaseCurve(Handle h, const AnimationCurve& curve);
void SetId(Handle h, const TweenId& id);
TweenId GetId(Handle h);
void SetLoops(Handle h, int loops, LoopType type);
void SetDelay(Handle h, float seconds);
void KeepDuration(Handle h);
void SetTarget(Handle h, const Object* target);
void SetSnapping(Handle h, bool snapping);
enum class Callback : uint8_t { Start, Update, StepComplete, Complete };
void SetCallback(Handle h, Callback which, std::function<void()> fn);
void Kill(Handle h, bool complete);
void Complete(Handle h);
void Pause(Handle h);
void Play(Handle h);
float Duration(Handle h, bool includeLoops);
float Elapsed(Handle h, bool includeLoops);
int CompletedLoops(Handle h);

Handle NewSequence();
bool AddToSequence(Handle sequence, Handle tween, int mode, float at);
void AddSequenceCallback(Handle sequence, int mode, float at, std::function<void()> fn);
void AddSequenceInterval(Handle sequence, float seconds);
}  // namespace tween_detail

/// The settings and controls shared by tweens and sequences.
template <typename Self>
class TweenControls {
 public:
  /// True until the tween completes or is killed.
  bool IsActive() const { return tween_detail::IsActive(h_); }
  /// Active and not paused.
  bool IsPlaying() const { return tween_detail::IsPlaying(h_); }

  /// A Penner ease (default OutQuad for tweens; sequences run linearly unless given one, which
  /// then spans the whole sequence).
  Self& SetEase(Ease ease) {
    tween_detail::SetEase(h_, ease);
    return self();
  }
  /// An authored curve from time 0 to 1 as the ease.
  Self& SetEase(const AnimationCurve& curve) {
    tween_detail::SetEaseCurve(h_, curve);
    return self();
  }
  Self& SetId(const TweenId& id) {
    tween_detail::SetId(h_, id);
    return self();
  }
  TweenId id() const { return tween_detail::GetId(h_); }
  /// Number of loops; -1 loops forever. Set before the tween goes into a sequence.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    tween_detail::SetLoops(h_, loops, type);
    return self();
  }
  /// Seconds to wait before the first loop starts (once, not per loop).
  Self& SetDelay(float seconds) {
    tween_detail::SetDelay(h_, seconds);
    return self();
  }
  /// This tween measures time (a wait, a press held, a timer) rather than showing motion: reduced
  /// motion leaves its duration and its loops alone. Call it before the tween starts or goes
  /// into a sequence.
  Self& KeepDuration() {
    tween_detail::KeepDuration(h_);
    return self();
  }
  /// The object the tween belongs to: when it is destroyed the tween ends quietly, and
  /// Tweens::Kill(object) reaches the tween. Shortcut tweens set their target themselves.
  Self& SetTarget(const Object* target) {
    tween_detail::SetTarget(h_, target);
    return self();
  }
  /// Rounds the tweened values to whole numbers.
  Self& SetSnapping(bool snapping = true) {
    tween_detail::SetSnapping(h_, snapping);
    return self();
  }

  /// Runs once, when the tween starts after its delay (its start values are read just before).
  Self& OnStart(std::function<void()> fn) { return On(tween_detail::Callback::Start, std::move(fn)); }
  /// Runs after every update that changed the tweened values.
  Self& OnUpdate(std::function<void()> fn) { return On(tween_detail::Callback::Update, std::move(fn)); }
  /// Runs at the end of every loop.
  Self& OnStepComplete(std::function<void()> fn) { return On(tween_detail::Callback::StepComplete, std::move(fn)); }
  /// Runs once when the last loop ends (or Complete / Kill(true) finishes the tween); not when
  /// the tween is killed or its target is destroyed.
  Self& OnComplete(std::function<void()> fn) { return On(tween_detail::Callback::Complete, std::move(fn)); }

  /// Stops the tween; with `complete` it first jumps to its end and runs OnComplete.
  void Kill(bool complete = false) { tween_detail::Kill(h_, complete); }
  /// Jumps to the end, runs OnComplete and ends. No effect on a tween that loops forever.
  void Complete() { tween_detail::Complete(h_); }
  void Pause() { tween_detail::Pause(h_); }
  void Play() { tween_detail::Play(h_); }

  /// Seconds of one loop, or of all loops (-1 when it loops forever); the delay not included.
  float Duration(bool includeLoops = true) const { return tween_detail::Duration(h_, includeLoops); }
  /// Seconds played (after the delay), within the current loop or over all loops.
  float Elapsed(bool includeLoops = true) const { return tween_detail::Elapsed(h_, includeLoops); }
  int CompletedLoops() const { return tween_detail::CompletedLoops(h_); }

  tween_detail::Handle handle() const { return h_; }
  bool operator==(const TweenControls& o) const { return h_.index == o.h_.index && h_.generation == o.h_.generation; }

 protected:
  TweenControls() = default;
  explicit TweenControls(tween_detail::Handle h) : h_(h) {}
  tween_detail::Handle h_;

 private:
  Self& self() { return static_cast<Self&>(*this); }
  Self& On(tween_detail::Callback which, std::function<void()> fn) {
    tween_detail::SetCallback(h_, which, std::move(fn));
    return self();
  }
};

class Tween : public TweenControls<Tween> {
 public:
  Tween() = default;
  explicit Tween(tween_detail::Handle h) : TweenControls(h) {}
};

/// Tweens and callbacks placed on one timeline. Build it in one go: once it has started
/// playing (the first frame after it was made), nothing more can be added.
class Sequence : public TweenControls<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(tween_detail::Handle h) : TweenControls(h) {}
  operator Tween() const { return Tween(h_); }  // NOLINT: a sequence nests like any tween

  /// Adds `tween` after everything added so far.
  Sequence& Append(const Tween& tween) { return Add(tween, 0, 0); }
  /// Adds `tween` to start together with the previously added one.
  Sequence& Join(const Tween& tween) { return Add(tween, 1, 0); }
  /// Adds `tween` to start `at` seconds into the sequence.
  Sequence& Insert(float at, const Tween& tween) { return Add(tween, 2, at); }
  /// Lengthens the sequence by an empty stretch.
  Sequence& AppendInterval(float seconds) {
    tween_detail::AddSequenceInterval(h_, seconds);
    return *this;
  }
  /// Runs `fn` when the sequence reaches its current end (every loop).
  Sequence& AppendCallback(std::function<void()> fn) {
    tween_detail::AddSequenceCallback(h_, 0, 0, std::move(fn));
    return *this;
  }
  /// Runs `fn` when the sequence reaches `at` seconds (every loop).
  Sequence& InsertCallback(float at, std::function<void()> fn) {
    tween_detail::AddSequenceCallback(h_, 2, at, std::move(fn));
    return *this;
  }

 private:
  Sequence& Add(const Tween& tween, int mode, float at) {
    tween_detail::AddToSequence(h_, tween.handle(), mode, at);
    return *this;
  }
};

}  // namespace engine
