#pragma once
// Multicast events. Listeners run in subscription order. Subscribing or unsubscribing while the
// event is being raised is safe: a listener removed during a raise is not called afterwards, one
// added during a raise is first called by the next raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct EventStateBase {
  virtual ~EventStateBase() = default;
  virtual void Remove(uint64_t id) = 0;
};
}  // namespace detail

/// Scoped subscription: unsubscribes when destroyed or reset. Safe when the event died first.
/// Only moved: one token, one listener. A component keeps its own as NotCopied<Subscription>, so
/// that a copy of it makes its own.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::EventStateBase> state, uint64_t id) : state_(std::move(state)), id_(id) {}
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& o) noexcept : state_(std::move(o.state_)), id_(std::exchange(o.id_, 0)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      reset();
      state_ = std::move(o.state_);
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  ~Subscription() { reset(); }

  void reset() {
    if (id_ != 0)
      if (auto s = state_.lock()) s->Remove(id_);
    id_ = 0;
    state_.reset();
  }
  /// Keeps the listener subscribed for the event's whole life.
  void release() {
    id_ = 0;
    state_.reset();
  }
  bool connected() const { return id_ != 0 && !state_.expired(); }

 private:
  std::weak_ptr<detail::EventStateBase> state_;
  uint64_t id_ = 0;
};

template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  // A copy starts with no listeners: listeners belong to the instance they were added to.
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  /// Adds a listener; the token removes it.
  [[nodiscard]] Subscription Subscribe(Listener fn) {
    uint64_t id = Add(std::move(fn));
    return Subscription(state_, id);
  }
  /// Adds a listener for the event's whole life (author wiring); returns an id for RemoveListener.
  uint64_t AddListener(Listener fn) { return Add(std::move(fn)); }
  void RemoveListener(uint64_t id) {
    if (state_) state_->Remove(id);
  }
  /// Adds a listener that belongs to `owner`; RemoveListeners(owner) removes all of an owner's.
  uint64_t AddListener(Listener fn, const void* owner) {
    uint64_t id = Add(std::move(fn));
    state_->slots.back()->owner = owner;
    return id;
  }
  void RemoveListeners(const void* owner) {
    if (!state_ || !owner) return;
    for (auto& s : state_->slots)
      if (s->owner == owner) s->alive = false;
    state_->Compact();
  }
  void RemoveAllListeners() {
    if (!state_) return;
    for (auto& s : state_->slots) s->alive = false;
    state_->Compact();
  }
  size_t listenerCount() const {
    if (!state_) return 0;
    size_t n = 0;
    for (auto& s : state_->slots) n += s->alive ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) const {
    if (!state_) return;
    std::shared_ptr<State> keep = state_;  // a listener may destroy the event's owner
    ++keep->depth;
    size_t n = keep->slots.size();
    for (size_t i = 0; i < n && i < keep->slots.size(); ++i) {
      std::shared_ptr<Slot> slot = keep->slots[i];
      if (slot->alive) slot->fn(args...);
    }
    if (--keep->depth == 0) keep->Compact();
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Slot {
    uint64_t id;
    Listener fn;
    bool alive = true;
    const void* owner = nullptr;
  };
  struct State : detail::EventStateBase {
    std::vector<std::shared_ptr<Slot>> slots;
    uint64_t nextId = 1;
    int depth = 0;
    void Remove(uint64_t id) override {
      for (auto& s : slots)
        if (s->id == id) s->alive = false;
      Compact();
    }
    void Compact() {
      if (depth > 0) return;
      std::erase_if(slots, [](const std::shared_ptr<Slot>& s) { return !s->alive; });
    }
  };
  uint64_t Add(Listener fn) {
    if (!state_) state_ = std::make_shared<State>();
    uint64_t id = state_->nextId++;
    state_->slots.push_back(std::make_shared<Slot>(Slot{id, std::move(fn)}));
    return id;
  }
  std::shared_ptr<State> state_;
};

/// Author-wired event: no arguments, listeners wired by the scene builders.
using Action = Event<>;

}  // namespace engine
