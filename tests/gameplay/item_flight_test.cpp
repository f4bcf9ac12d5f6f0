// A found object's flight to its slot, as Item::MoveTo plays it on the manual clock (frames of
// 1/64 s, so that the steps add up exactly).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Gameplay/Item.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/tween/TweenTestSupport.h"

using namespace engine;
using tween_test::ExpectNear;

// A pulse (0.25 s out, 0.25 s back, a mirrored object grows too), then a 1.2 s fade joined with
// a 0.9 s flight; the object is deactivated before the arrival is reported. The flight heads for
// where the slot is in each frame, so it ends on the slot even when the view moved meanwhile.
TEST(ItemFlight, MoveToPulsesThenFadesAndFliesOntoItsSlot) {
  tween_test::World w;
  GameObject* go = GameObject::Create("Apple");
  go->transform()->SetLocalScale({-1, 1, 1});
  auto* sr = go->AddComponent<SpriteRenderer>([](SpriteRenderer& r) { r.sortingOrder = 3; });
  auto* item = go->AddComponent<Item>([](Item& i) { i.SetActive(true); });
  Transform* slot = w.Make("Slot", {8, 4, 0});
  std::vector<std::string> events;
  item->OnMoveStart.AddListener([&] {
    events.push_back(item->collected() && !item->isActive() && sr->sortingOrder == 200 ? "start, collected"
                                                                                       : "start, not yet marked");
  });
  item->OnMoveEnd.AddListener([&] {
    events.push_back(go->activeSelf() ? "end while active" : "end after deactivation");
    ExpectNear(go->transform()->position(), slot->position(), 1e-5f);
  });

  item->MoveTo(slot);
  EXPECT_EQ(events, std::vector<std::string>{"start, collected"});
  w.Seconds(0.125f);
  ExpectNear(go->transform()->localScale(), {-1.175f, 1.175f, 1});  // out-cubic at half way: 0.875
  w.Seconds(0.125f);
  ExpectNear(go->transform()->localScale(), {-1.2f, 1.2f, 1}, 1e-6f);
  w.Seconds(0.125f);
  ExpectNear(go->transform()->localScale(), {-1.175f, 1.175f, 1});  // in-cubic back: 1.2 - 0.2 * 0.125
  w.Seconds(0.125f);  // 0.5 s: the pulse is over, nothing has moved or faded yet
  ExpectNear(go->transform()->localScale(), {-1, 1, 1}, 1e-6f);
  ExpectNear(go->transform()->position(), {0, 0, 0});
  EXPECT_EQ(sr->color.a, 1.0f);

  w.Seconds(0.4375f);  // in-out-quad at 0.4375 / 0.9 of the flight; in-quad fade at 0.4375 / 1.2
  const float f = 0.4375f / 0.9f, k = 2 * f * f;
  ExpectNear(go->transform()->position(), {8 * k, 4 * k, 0});
  EXPECT_NEAR(sr->color.a, 1 - (0.4375f / 1.2f) * (0.4375f / 1.2f), 1e-5f);

  // The view glides on: the slot, part of the interface, moves with it.
  slot->SetPosition({6, 5, -5});
  // 0.9 s is 57.6 frames: the flight ends in the 58th frame after the pulse.
  w.Steps(57 - 28);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(events.size(), 1u);
  w.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"start, collected", "end after deactivation"}));
  EXPECT_GT(sr->color.a, 0.0f);  // the fade goes on after the object is gone from view
  w.Seconds(0.3125f);
  EXPECT_EQ(sr->color.a, 0.0f);
  EXPECT_TRUE(item->collected());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}
