#pragma once
// Storage of the tweening library (private to engine/tween).
//
// Every tween, sequence or not, is one slot. A slot's data is split three ways so that the
// per-frame loop streams as little memory as possible: `Hot` (one cache line: timing, ease, the
// values and the writer) is all that a plain running tween touches; `Access` holds the getter and
// setter of generic tweens; `Cold` holds what is read rarely (callbacks, id, target, the steps of
// a sequence). Slots live in fixed-size chunks, so references stay valid while new tweens are
// made from inside callbacks, and are recycled through a free list, so that steady use allocates
// nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenValue.h"

namespace engine {
class Engine;
}

namespace engine::tween_detail {

inline constexpr uint32_t kNone = 0xFFFFFFFFu;

enum Flags : uint16_t {
  kAlive = 1 << 0,
  kStarted = 1 << 1,  // start values read, OnStart run
  kFresh = 1 << 2,    // not updated yet: its first update measures time from its creation
  kNested = 1 << 3,   // inside a sequence; the sequence drives it
  kPaused = 1 << 4,
  kTargeted = 1 << 5,   // ends quietly when its target is destroyed
  kCallbacks = 1 << 6,  // has OnStart, OnUpdate, OnStepComplete or OnComplete
  kSequence = 1 << 7,
  kYoyo = 1 << 8,
  kCurve = 1 << 9,  // eased by an authored curve
  kSnap = 1 << 10,
  kAngles = 1 << 11,
  kKeepTime = 1 << 12,  // measures time, not motion: reduced motion leaves it alone
};
// A tween whose flags under this mask equal kFastValue is updated by the short path: advance the
// clock, ease, interpolate, write. Everything else (delays, loop ends, callbacks, targets,
// sequences) takes the full path.
inline constexpr uint16_t kFastMask = kAlive | kStarted | kFresh | kNested | kPaused | kTargeted | kCallbacks |
                                      kSequence | kYoyo | kCurve | kSnap;
inline constexpr uint16_t kFastValue = kAlive | kStarted;

struct alignas(64) Hot {
  float elapsed = 0;      // seconds into the current loop; negative while the start delay runs
  float duration = 0;     // one loop
  float invDuration = 0;  // 1 / duration, or 0 for an instant tween
  int32_t loops = 1;      // -1: forever
  int32_t loopsDone = 0;
  uint16_t flags = 0;
  Ease ease = kDefaultEase;
  uint8_t count = 0;  // floats in the value; 0 for sequences and value-less tweens
  float from[4]{};
  float to[4]{};
  WriteFn write = nullptr;
};
static_assert(sizeof(Hot) == 64, "Hot must stay one cache line");

template <typename V>
struct GenericAccess {
  std::function<V()> getter;
  std::function<void(V)> setter;
};
using Access = std::variant<std::monostate, GenericAccess<float>, GenericAccess<Vector2>, GenericAccess<Vector3>,
                            GenericAccess<Color>, std::function<void(float)>>;

/// One entry of a sequence's timeline: a nested tween or a callback.
struct Step {
  uint32_t index = kNone;  // the nested tween's slot; kNone for a callback
  float start = 0;
  float length = 0;  // delay + all loops of the nested tween
  float last = -1;   // the local time last shown (-1: not yet in this loop)
  bool started = false;
  bool done = false;  // callback run / completion reported in the current loop
  std::function<void()> callback;
};

struct Cold {
  uint32_t generation = 1;
  uint32_t parent = kNone;
  ObjectId target;
  TweenId id;
  double createdAt = 0;
  float delay = 0;
  float lastStepStart = 0;  // where Join places the next step
  float madeDuration = 0;   // as made, before reduced motion took it to 0
  ReadFn read = nullptr;
  AnimationCurve curve;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete;
  std::vector<Step> steps;
};

// The room each tween has for small callables: setter first, getter second.
struct alignas(16) Local {
  unsigned char bytes[2 * kLocalSize];
};

template <typename T>
class Chunked {
 public:
  static constexpr uint32_t kShift = 10, kSize = 1u << kShift, kMask = kSize - 1;
  T& operator[](uint32_t i) { return chunks_[i >> kShift][i & kMask]; }
  uint32_t capacity() const { return static_cast<uint32_t>(chunks_.size()) << kShift; }
  void Grow() { chunks_.push_back(std::make_unique<T[]>(kSize)); }
  void Clear() { chunks_.clear(); }

 private:
  std::vector<std::unique_ptr<T[]>> chunks_;
};

class Pool {
 public:
  Chunked<Hot> hot;
  Chunked<Cold> cold;
  Chunked<Access> access;
  Chunked<Local> local;
  uint32_t used = 0;  // slots handed out at least once
  std::vector<uint32_t> freeSlots;
  std::vector<uint32_t> active;  // tweens not inside sequences, in creation order
  std::vector<uint32_t> toFree;
  // Step lists of ended sequences, kept with their capacity for the next sequences.
  std::vector<std::vector<Step>> spareSteps;
  bool inPass = false;
  bool dirty = false;  // some tween ended or went into a sequence since the last sweep
  int mute = 0;        // while above 0, callbacks do not run (jumping to an end)

  // The engine that drives the tweens.
  Engine* engine = nullptr;
  int systemId = 0;
  Subscription quitWatch;  // disconnected once that engine has quit or is gone
  double manualClock = 0;

  double Now() const;
  void Bind();
  void Unbind();

  void Grow() {
    hot.Grow();
    cold.Grow();
    access.Grow();
    local.Grow();
  }
  void* LocalOf(uint32_t i) { return local[i].bytes; }
  uint32_t Alloc();
  bool Valid(Handle h) {
    return h.generation != 0 && h.index < used && cold[h.index].generation == h.generation &&
           (hot[h.index].flags & kAlive);
  }
  Handle HandleOf(uint32_t i) { return {i, cold[i].generation}; }

  void Pass(float dt);
  void KillSlot(uint32_t i);
  bool CompleteSlot(uint32_t i);
  void DropAll();

 private:
  void UpdateSlow(uint32_t i, float dt, double now);
  /// Reduced motion: a loop that never ends goes back to its start values (no callbacks) and ends.
  void Rest(uint32_t i);
  bool Startup(uint32_t i);
  void AdvanceRoot(uint32_t i);
  bool Render(uint32_t i, float position, bool backward);
  bool SequenceGoto(uint32_t i, float q, bool forward);
  void NestedGoto(uint32_t k, float local);
  void ResetSteps(uint32_t i);
  void Rewind(uint32_t i);
  float EaseOf(uint32_t i, float t);
  void Fire(uint32_t owner, std::function<void()>& slot);
  void Compact();
  void FreeSlot(uint32_t i);
};

extern Pool gTweenPool;
inline Pool& P() { return gTweenPool; }

}  // namespace engine::tween_detail
