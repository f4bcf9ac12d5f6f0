#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "backends/null/NullPlatform.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {
std::vector<std::string> gLog;

struct Counter {
  int value = 0;
};

// Made with its engine; the first state it asks for outlives it.
struct Roster {
  explicit Roster(Engine& e) : engine(&e) { e.State<Counter>(); }
  ~Roster() { gLog.push_back("~Roster"); }
  Engine* engine;
  std::vector<std::string> members;
};

struct Later {
  ~Later() { gLog.push_back(std::string("~Later, roster ") + (Engine::Get().FindState<Roster>() ? "found" : "gone")); }
};

// Takes itself off the roster as it goes, as a canvas or a camera does.
class Member : public Behaviour {
  ENGINE_COMPONENT(Member)
 protected:
  void OnDestroy() override {
    Roster* r = Engine::Get().FindState<Roster>();
    gLog.push_back(std::string("Member.OnDestroy, roster ") + (r ? "found" : "gone"));
  }
};
}  // namespace

TEST(EngineState, IsMadeOnFirstUseAndFoundAfterwards) {
  null::NullPlatform null;
  Engine e(null.platform());
  EXPECT_EQ(e.FindState<Counter>(), nullptr);  // looking never makes one
  EXPECT_EQ(e.FindState<Counter>(), nullptr);
  e.State<Counter>().value = 3;
  EXPECT_EQ(e.State<Counter>().value, 3);
  ASSERT_NE(e.FindState<Counter>(), nullptr);
  EXPECT_EQ(e.FindState<Counter>()->value, 3);
  EXPECT_EQ(RunningState<Counter>(), e.FindState<Counter>());
  // A state with an engine constructor is given its engine.
  EXPECT_EQ(e.State<Roster>().engine, &e);
}

TEST(EngineState, TwoEnginesOneAfterTheOtherNeverShareState) {
  null::NullPlatform null;
  std::optional<Engine> engine;
  engine.emplace(null.platform());
  Engine* first = &*engine;
  engine->State<Counter>().value = 7;
  engine->State<Roster>().members.push_back("left over");
  UiSystem::Get().dragThreshold = 99;
  engine.reset();
  EXPECT_EQ(FindRunningState<Counter>(), nullptr);  // no engine, no state

  engine.emplace(null.platform());
  ASSERT_EQ(&*engine, first);  // the same address: nothing may tell the two apart by it
  EXPECT_EQ(engine->FindState<Counter>(), nullptr);
  EXPECT_EQ(engine->FindState<Roster>(), nullptr);
  EXPECT_EQ(UiSystem::Find(), nullptr);
  EXPECT_EQ(engine->State<Counter>().value, 0);
  EXPECT_TRUE(engine->State<Roster>().members.empty());
  EXPECT_EQ(UiSystem::Get().dragThreshold, 10);
}

TEST(EngineState, IsDestroyedWithItsEngineAfterTheScenesNewestFirst) {
  gLog.clear();
  {
    null::NullPlatform null;
    Engine e(null.platform());
    e.State<Roster>();  // and, from its constructor, the counter before it
    e.State<Later>();
    GameObject::Create("Member")->AddComponent<Member>();
    gLog.push_back("engine ends");
  }
  EXPECT_EQ(gLog, (std::vector<std::string>{"engine ends", "Member.OnDestroy, roster found", "~Later, roster found",
                                            "~Roster"}));
}
