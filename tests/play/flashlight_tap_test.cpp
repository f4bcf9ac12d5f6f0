// In a Flashlight level a press that is still a tap leaves the light where it is: an object inside
// the light is found by an unsteady finger without the light jumping away from it.
#include <gtest/gtest.h>

#include "Scripts/Gameplay/FlashlightMode.h"
#include "tests/play/PlayFixture.h"

using namespace play_test;

TEST(FlashlightTap, APressTheDetectorTakesForATapDoesNotMoveTheLight) {
  struct Case {
    float moved;  // screen pixels between press and release (the tap tolerance is 28 at 1080 lines)
    bool found, lightMoves;
  };
  const Case cases[] = {{0, true, false}, {20, true, false}, {60, false, true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moved);
    PlayWorld w(testing_support::ScratchDir("play_flashlight_tap") + "/" + std::to_string(n++));
    w.Play(w.content.Level("Torvex_Meadow_Flashlight", {"Apple", "Ball"}, {{"Apple", {1, 0}}, {"Ball", {5, 2}}}));
    FlashlightMode* light = w.lm()->flashlightMode->GetComponent<FlashlightMode>();
    light->Activate();
    engine::Transform* zone = light->lightZone->transform();
    zone->SetPosition({1, 0, 0});
    light->SetPosition({1, 0, 0});
    w.world.Step();

    Vector2 at = PlayWorld::Screen({1, 0});
    w.world.null.input.PressAt(at);
    w.world.Step();
    for (int i = 1; i <= 4; ++i) {
      w.world.null.input.MoveTo(at + Vector2(c.moved * static_cast<float>(i) / 4, 0));
      w.world.Step();
    }
    w.world.null.input.ReleaseAt(at + Vector2(c.moved, 0));
    w.world.Run(1);

    EXPECT_EQ(w.bar()->score, c.found ? 1 : 0);
    float away = (zone->position().xy() - Vector2(1, 0)).magnitude();
    if (c.lightMoves) EXPECT_GT(away, 0.5f);
    else EXPECT_LT(away, 0.01f);
  }
}
