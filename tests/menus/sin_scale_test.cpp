// The scale pulse the roulette runs while it rests.
#include <gtest/gtest.h>

#include "Scripts/SinScale.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// With linear easing and speed 2 a whole pulse takes two seconds, so the readings at 0.5, 1, 2 and
// 2.5 s are 2.5, 3, 2 and 2.5. The peak of 3 is the scale field itself, not a multiple of the
// resting 2.
TEST(SinScaleTest, PulsesOutAndBackAndStopSnapsToRest) {
  testing_support::TestWorld w;
  GameObject* o = GameObject::Create("Pulse");
  o->transform()->SetLocalScale({2, 2, 2});
  auto* pulse = o->AddComponent<SinScale>([](SinScale& s) {
    s.speed = 2;
    s.scale = 3;
    s.ease = Ease::Linear;
  });
  w.Step();
  pulse->Play();
  w.Run(0.5f);
  EXPECT_NEAR(o->transform()->localScale().x, 2.5f, 0.05f);
  w.Run(0.5f);
  EXPECT_NEAR(o->transform()->localScale().x, 3.0f, 0.05f);  // out in 1 s
  w.Run(1.0f);
  EXPECT_NEAR(o->transform()->localScale().x, 2.0f, 0.05f);  // back in 1 s
  w.Run(0.5f);
  EXPECT_NEAR(o->transform()->localScale().x, 2.5f, 0.05f);  // and again
  pulse->Play();                                             // no second pulse on top
  // Stopped halfway out, it must restore 2 exactly; the half second after shows that neither Play
  // left anything running.
  pulse->Stop();
  EXPECT_EQ(o->transform()->localScale(), Vector3(2, 2, 2));
  w.Run(0.5f);
  EXPECT_EQ(o->transform()->localScale(), Vector3(2, 2, 2));
}

TEST(SinScaleTest, StopBeforeAnyPlayKeepsTheObjectsSize) {
  testing_support::TestWorld w;
  GameObject* o = GameObject::Create("Pulse");
  o->transform()->SetLocalScale({0.6f, 0.6f, 1});
  auto* pulse = o->AddComponent<SinScale>();
  w.Step();
  // Without a Play, the size to restore must still be the object's own 0.6.
  pulse->Stop();
  EXPECT_FLOAT_EQ(o->transform()->localScale().x, 0.6f);
}

}  // namespace
