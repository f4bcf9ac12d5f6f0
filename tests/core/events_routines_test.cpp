/*
 * Checks how events pass a raise to their listeners, and how routines and delayed calls wait on
 * game time. Handlers and routine steps write to a log, which is then compared with the expected
 * order. A listener lives as long as its Subscription token, and a wait belongs to the component
 * that started it. The routine tests set the step length and advance frames by hand, so elapsed
 * time follows from the number of steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Services.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

TEST(Events, UnsubscribeDuringDispatchAndScopedTokens) {
  Event<int> ev;
  std::vector<std::string> calls;
  Subscription second;
  Subscription first = ev.Subscribe([&](int v) {
    calls.push_back("first" + std::to_string(v));
    second.reset();  // removed while raising: not called now
  });
  second = ev.Subscribe([&](int v) { calls.push_back("second" + std::to_string(v)); });
  Subscription added;
  auto third = ev.Subscribe([&](int v) {
    calls.push_back("third" + std::to_string(v));
    // The guard makes the third listener subscribe the late one on raise 1 only; without it, raise
    // 2 would replace that subscription.
    if (!added.connected()) added = ev.Subscribe([&](int x) { calls.push_back("late" + std::to_string(x)); });
  });
  ev.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first1", "third1"}));  // the late one waits for the next raise
  calls.clear();
  ev.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first2", "third2", "late2"}));
  {
    Subscription scoped = ev.Subscribe([&](int) { calls.push_back("scoped"); });
  }
  calls.clear();
  ev.Invoke(3);
  // These are first3, third3 and late3: the scoped listener left with its token at the closing
  // brace, before this raise.
  EXPECT_EQ(calls.size(), 3u);
  // A token that outlives its event reads disconnected, and resetting it touches nothing.
  Subscription orphan;
  {
    Event<> shortLived;
    orphan = shortLived.Subscribe([] {});
    EXPECT_TRUE(orphan.connected());
  }
  EXPECT_FALSE(orphan.connected());
  orphan.reset();
  EXPECT_FALSE(orphan.connected());
}

namespace {
Event<> gBell;

// Listens from the moment it wakes, as the game's components do.
class Listener : public Behaviour {
  ENGINE_COMPONENT(Listener)
 public:
  std::vector<std::string>* heard = nullptr;

 protected:
  void Awake() override {
    // The name is read when the bell rings, so a copy renamed after it woke is heard under its new
    // name.
    bell_ = gBell.Subscribe([this] { heard->push_back(gameObject()->name); });
  }

 private:
  // A token cannot be copied, so the wrapper keeps it out of a copied component, whose own Awake
  // then subscribes for itself.
  NotCopied<Subscription> bell_;
};
}  // namespace

static_assert(!std::is_copy_constructible_v<Subscription>, "one token, one listener");

TEST(Events, ACopiedComponentListensForItselfAndNotForItsOriginal) {
  TestWorld w;
  std::vector<std::string> heard;
  GameObject* original = GameObject::Create("original");
  original->AddComponent<Listener>([&](Listener& l) { l.heard = &heard; });
  GameObject* copy = Instantiate(original);
  copy->name = "copy";
  gBell.Invoke();
  EXPECT_EQ(heard, (std::vector<std::string>{"original", "copy"}));
  heard.clear();
  DestroyImmediate(original);
  gBell.Invoke();
  EXPECT_EQ(heard, (std::vector<std::string>{"copy"}));
  DestroyImmediate(copy);
  EXPECT_EQ(gBell.listenerCount(), 0u);
}

namespace {
class Waiter : public Behaviour {
  ENGINE_COMPONENT(Waiter)
 public:
  std::vector<std::string> log;
  Routine Sequence() {
    log.push_back("begin@" + std::to_string(Time::frameCount()));
    co_await WaitForSeconds{1.0f};
    log.push_back("after1s");
    co_await NextFrame{};
    log.push_back("nextframe");
    co_await WaitUntil{[this] { return flag; }};
    log.push_back("flag");
  }
  bool flag = false;
};
}  // namespace

TEST(Routines, WaitsFollowTheManualClockAndEndWithTheirOwner) {
  TestWorld w;
  // A quarter is exact in binary, so four steps add up to exactly 1.0 and the one-second wait ends
  // on the fourth.
  w.dt = 0.25f;
  GameObject* go = GameObject::Create("w");
  auto* c = go->AddComponent<Waiter>();
  c->StartRoutine(c->Sequence());
  EXPECT_EQ(c->log.size(), 1u);  // the first step runs at once
  w.Steps(3);                    // 0.75 s
  EXPECT_EQ(c->log.size(), 1u);
  w.Step();  // 1.0 s
  EXPECT_EQ(c->log.back(), "after1s");
  w.Step();
  EXPECT_EQ(c->log.back(), "nextframe");
  w.Steps(5);
  EXPECT_EQ(c->log.back(), "nextframe");
  c->flag = true;
  w.Step();
  EXPECT_EQ(c->log.back(), "flag");

  // A routine stops when its object is deactivated.
  c->flag = false;
  c->log.clear();
  c->StartRoutine(c->Sequence());
  go->SetActive(false);
  go->SetActive(true);
  // Two seconds would carry a live routine past its one-second wait. The log keeps just the begin
  // line written by StartRoutine, so reactivating the object does not resume it.
  w.Run(2.0f);
  EXPECT_EQ(c->log.size(), 1u);
}

TEST(Routines, DelayedCallsRunInTimeOrderAndCancel) {
  TestWorld w;
  w.dt = 0.1f;
  GameObject* go = GameObject::Create("i");
  auto* c = go->AddComponent<Waiter>();
  std::vector<int> order;
  c->Invoke([&] { order.push_back(2); }, 0.5f);
  c->Invoke([&] { order.push_back(1); }, 0.2f);
  c->Invoke([&] { order.push_back(3); }, 0.9f);
  EXPECT_TRUE(c->IsInvoking());
  // 0.6 s passes the calls due at 0.2 and 0.5 but not the one at 0.9, which stays pending for
  // CancelInvoke to drop.
  w.Run(0.6f);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  c->CancelInvoke();
  EXPECT_FALSE(c->IsInvoking());
  w.Run(1.0f);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));

  // Calls pending on a destroyed owner never run.
  GameObject* other = GameObject::Create("o");
  auto* oc = other->AddComponent<Waiter>();
  bool ran = false;
  oc->Invoke([&] { ran = true; }, 0.3f);
  // The owner goes at the end of the first 0.1 s frame, before the call falls due at 0.3 s.
  Destroy(other);
  w.Run(0.5f);
  EXPECT_FALSE(ran);
}
