#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Wiring.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
// A behaviour whose builder must hand it the object it lights.
class Lamp : public Behaviour {
  ENGINE_COMPONENT(Lamp)
 public:
  Ref<GameObject> bulb;
  int updates = 0;

 protected:
  void Start() override { WIRING_REQUIRE(bulb); }
  void Update() override { ++updates; }
};
}  // namespace

TEST(Wiring, AMissingFieldIsReportedWithTheComponentItsObjectAndTheFieldAndTheBehaviourStops) {
  TestWorld w;
  LogCapture log;
  Lamp* lamp = GameObject::Create("Porch light")->AddComponent<Lamp>();
  wiring::Report(*lamp, "bulb");  // what a release build does when Start finds `bulb` unset
  ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("Lamp on 'Porch light': bulb was not wired by its builder", LogLevel::Error));
  EXPECT_FALSE(lamp->enabled());
  w.Steps(2);
  EXPECT_EQ(lamp->updates, 0);
}

TEST(Wiring, AWiredBehaviourStartsQuietlyAndUpdates) {
  TestWorld w;
  LogCapture log;
  GameObject* bulb = GameObject::Create("Bulb");
  Lamp* lamp = GameObject::Create("Porch light")->AddComponent<Lamp>([&](Lamp& l) { l.bulb = bulb; });
  w.Steps(2);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
  EXPECT_TRUE(lamp->enabled());
  EXPECT_EQ(lamp->updates, 2);
}

#ifdef NDEBUG
// A debug build stops at the check instead (an assert), so only a release build can run this.
TEST(Wiring, InAReleaseBuildAnUnwiredBehaviourSaysSoOnceAtStartAndNeverUpdates) {
  TestWorld w;
  LogCapture log;
  Lamp* lamp = GameObject::Create("Porch light")->AddComponent<Lamp>();
  w.Steps(3);
  EXPECT_EQ(log.Count("Lamp on 'Porch light': bulb was not wired by its builder"), 1);
  EXPECT_EQ(lamp->updates, 0);
}
#endif
