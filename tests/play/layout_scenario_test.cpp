// The bar's Words layout, the objectives' enlarged touch outlines, and screen-corner anchoring.
#include <gtest/gtest.h>

#include <cmath>

#include "Scripts/CameraCorner.h"
#include "Scripts/Gameplay/ColliderBoundsExtruder.h"
#include "Scripts/UI_ItemSlotTextContainer.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/play/PlayFixture.h"

using namespace play_test;
using engine::Camera;
using engine::PolygonCollider2D;

// Checks how things are placed and sized once a level or scene is running: the slot list in Words
// mode, the tint of silhouettes, the touch outlines of objectives, and objects pinned to a camera
// corner. The level tests go through PlayWorld and the real bar, while the outline arithmetic and
// the corner tests build bare objects in a TestWorld. Expected positions are worked out from the
// scale or the camera's size, so a change to those set-up values has to be carried into the
// expectations.
TEST(WordsLayout, WideSlotsPaddingSpacingAndThePanelMovedRight) {
  // Holds plain copies of the values, because the PlayWorld and its bar are gone when the lambda
  // returns and the two modes are compared only afterwards.
  struct Result {
    bool wide;
    float paddingTop, paddingLeft, spacing, barX;
    bool elementOn, controlsWidth;
    Vector2 displayOffsetMin;
  };
  auto play = [](const std::string& mode) {
    PlayWorld w(testing_support::ScratchDir("play_words"));
    w.Play(
        w.content.Level("Torvex_Meadow_" + mode, {"WaterBucket", "Ball"}, {{"WaterBucket", {0, 0}}, {"Ball", {2, 0}}}));
    ObjectiveBar* bar = w.bar();
    auto* layout = bar->GetComponent<engine::VerticalLayoutGroup>();
    UI_ItemSlot* slot = bar->currentSlots[0].get();
    Result r{slot->itemDescription.get() != nullptr,
             static_cast<float>(layout->padding.top),
             static_cast<float>(layout->padding.left),
             layout->spacing,
             bar->leftBar->anchoredPosition().x,
             bar->lElement->enabled(),
             layout->childControlWidth,
             bar->displayRect->offsetMin()};
    // These checks follow pointers into the live scene, so they must run before the lambda
    // returns. A Words slot has no image at all, which is why the picture is tested only in the
    // other branch.
    if (mode == "Words") {
      // The word shows, the picture does not.
      EXPECT_TRUE(slot->itemDescription->gameObject()->activeSelf());
      EXPECT_EQ(slot->image.get(), nullptr);
      EXPECT_EQ(bar->displayRect->offsetMin(), bar->wideDisplayRectRef->offsetMin());
      EXPECT_EQ(bar->displayRect->offsetMax(), bar->wideDisplayRectRef->offsetMax());
    } else {
      EXPECT_TRUE(slot->image->gameObject()->activeSelf());
    }
    return r;
  };
  Result classic = play("Classic");
  Result words = play("Words");
  EXPECT_FALSE(classic.wide);
  EXPECT_TRUE(words.wide);
  EXPECT_EQ(words.paddingTop, 15);
  EXPECT_EQ(words.paddingLeft, 15);
  EXPECT_FLOAT_EQ(words.spacing, 7.5f);
  EXPECT_TRUE(words.controlsWidth);
  EXPECT_FALSE(words.elementOn);
  EXPECT_TRUE(classic.elementOn);
  // The shift is measured against the Classic bar, so the check holds wherever the scene places
  // the panel.
  EXPECT_FLOAT_EQ(words.barX, classic.barX + 25);
  // Shows that 15 is not simply the scene's usual padding, which would make the Words check above
  // meaningless.
  EXPECT_NE(classic.paddingTop, 15);
}

TEST(SilhouetteLayout, PicturesAreBlackUntilTheirSlotCompletes) {
  PlayWorld w(testing_support::ScratchDir("play_silhouette"));
  w.Play(w.content.Level("Torvex_Meadow_Silhouette", {"Apple"}, {{"Apple", {0, 0}}}));
  UI_ItemSlot* slot = w.bar()->currentSlots[0].get();
  EXPECT_EQ(slot->image->color(), Color(0, 0, 0, 1));
  w.TapPlaced(0);
  // The slot completes when the flight ends, so the colour is read after Settle.
  w.Settle();
  EXPECT_EQ(slot->image->color(), Color(1, 1, 1, 1));
}

TEST(ObjectiveOutline, ObjectivesGetAnOutsetAndAreMovedBackOthersAreLeftAlone) {
  PlayWorld w(testing_support::ScratchDir("play_outline"));
  w.Play(w.content.Level("Torvex_Meadow_Classic", {"Apple"}, {{"Apple", {0, 0}}, {"Rock", {3, 0}}}));
  Item* apple = w.Placed(0);
  Item* rock = w.Placed(1);
  EXPECT_TRUE(apple->isActive());
  EXPECT_FALSE(rock->isActive());
  EXPECT_FLOAT_EQ(apple->transform()->position().z, 1);
  EXPECT_FLOAT_EQ(rock->transform()->position().z, 0);
  EXPECT_NE(apple->GetComponent<ColliderBoundsExtruder>(), nullptr);
  EXPECT_EQ(rock->GetComponent<ColliderBoundsExtruder>(), nullptr);
  // The rock does have a polygon to enlarge, so the missing extruder comes from its not being an
  // objective.
  ASSERT_NE(rock->GetComponent<PolygonCollider2D>(), nullptr);
  // The apple's outline reaches 0.38 beyond its picture; a tap just outside the picture finds it.
  int rockClicks = 0;
  rock->OnClick.AddListener([&] { ++rockClicks; });
  // The taps come apart, not as a double tap (which would zoom the view under the next one).
  w.world.Tap(PlayWorld::Screen({3 + 0.5f + 0.15f, 0}));  // as far beside the rock: nothing
  EXPECT_EQ(rockClicks, 0);
  w.world.Run(0.5f);
  // A tap inside the rock's picture shows that the listener works, so the zero above was a true
  // miss.
  w.world.Tap(PlayWorld::Screen({3 + 0.4f, 0}));
  EXPECT_EQ(rockClicks, 1);
  w.world.Run(0.5f);
  // x = 0.65 is 0.15 beyond the picture's edge at 0.5, yet inside the enlarged outline, which
  // reaches 0.5 + 0.38 = 0.88.
  w.world.Tap(PlayWorld::Screen({0.5f + 0.15f, 0}));
  EXPECT_EQ(w.bar()->score, 1);
}

TEST(ObjectiveOutline, TheWorldDistanceStaysTheOffsetWhateverTheXScale) {
  testing_support::TestWorld world;
  struct Case {
    Vector3 scale;
    float localShift;
  };
  // The local shift is the offset divided by the size of the x scale: 0.38 / 2 = 0.19, which the
  // scale turns back into 0.38 in the world. The case with a y scale of 5 expects the same 0.19,
  // so y takes no part.
  for (Case c : {Case{{1, 1, 1}, 0.38f}, Case{{2, 1, 1}, 0.19f}, Case{{2, 5, 1}, 0.19f}, Case{{-2, 1, 1}, 0.19f}}) {
    GameObject* go = GameObject::Create("Square");
    go->transform()->SetLocalScale(c.scale);
    auto* col = go->AddComponent<PolygonCollider2D>();
    col->SetPoints({{0, 0}, {1, 0}, {1, 1}, {0, 1}});  // counter-clockwise
    go->AddComponent<ColliderBoundsExtruder>()->SetOutsetBound(0.38f, 100);
    PolygonCollider2D::Path out = col->points();
    ASSERT_EQ(out.size(), 4u);
    // A corner moves along its diagonal, so each axis gets the shift divided by the root of 2: for
    // 0.38 that is about 0.269, taking (0, 0) to (-0.269, -0.269) and (1, 1) to (1.269, 1.269).
    const float d = c.localShift / std::sqrt(2.0f);
    // A negative x scale divides by its size: the shift keeps its direction.
    EXPECT_NEAR(out[0].x, -d, 1e-5) << c.scale.x << "," << c.scale.y;
    EXPECT_NEAR(out[0].y, -d, 1e-5);
    EXPECT_NEAR(out[2].x, 1 + d, 1e-5);
    EXPECT_NEAR(out[2].y, 1 + d, 1e-5);
  }
}

TEST(CameraCornerTest, CornersEdgesAndOutOfRangeValues) {
  using Corner = CameraCorner::CornerSelect;
  testing_support::TestWorld world;  // 1920 x 1080
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  camGo->transform()->SetPosition({10, 20, -10});
  auto* cam = camGo->AddComponent<Camera>([](Camera& c) { c.orthographicSize = 5; });
  // orthographicSize is half the view's height, so half the width is 5 * 16 / 9, about 8.89, and
  // the left edge lies at x = 1.11.
  const float hw = 5 * 1920.0f / 1080.0f;
  struct Case {
    Corner corner;
    engine::Rect viewport;
    Vector2 expected;
  };
  const engine::Rect full{0, 0, 1, 1};
  // Viewport point v maps to the world as (10 - hw + 2 hw v.x, 15 + 10 v.y) for the full rectangle.
  auto at = [&](float vx, float vy) { return Vector2(10 - hw + 2 * hw * vx, 15 + 10 * vy); };
  // The value 9 names no corner and is expected at viewport (0, 0), the same place as DownLeft.
  std::vector<Case> cases = {
      {Corner::UpLeft, full, at(0, 1)},
      {Corner::DownLeft, full, at(0, 0)},
      {Corner::UpRight, full, at(1, 1)},
      {Corner::DownRight, full, at(1, 0)},
      {Corner::Horizontal, full, at(0, 0.5f)},
      {Corner::Vertical, full, at(0.5f, 0)},
      {Corner::Center, full, at(0.5f, 0.5f)},
      {static_cast<Corner>(9), full, at(0, 0)},
      // (start + size) / 2 is the middle only for a rectangle starting at 0.
      {Corner::Horizontal, {0.2f, 0.2f, 0.6f, 0.6f}, at(0.2f, 0.4f)},
      {Corner::Vertical, {0.2f, 0.2f, 0.6f, 0.6f}, at(0.4f, 0.2f)},
  };
  for (const Case& c : cases) {
    cam->rect = c.viewport;
    GameObject* go = GameObject::Create("Pinned");
    go->transform()->SetPosition({1, 2, 3});
    auto* corner = go->AddComponent<CameraCorner>([&](CameraCorner& cc) {
      cc.corner = c.corner;
      cc.offset = {0.5f, -0.25f};
    });
    world.Step();  // placed before the first frame
    Vector3 p = go->transform()->position();
    EXPECT_NEAR(p.x, c.expected.x + 0.5f, 1e-3) << static_cast<int>(c.corner);
    EXPECT_NEAR(p.y, c.expected.y - 0.25f, 1e-3) << static_cast<int>(c.corner);
    // The object started at z = 3: placing it sets the depth to 0 instead of keeping it. For
    // UpLeft the whole result is about (1.61, 24.75, 0).
    EXPECT_EQ(p.z, 0);
    // It does not follow the camera afterwards.
    camGo->transform()->SetPosition({0, 0, -10});
    world.Step();
    EXPECT_NEAR(go->transform()->position().x, c.expected.x + 0.5f, 1e-3);
    // Puts the camera back, since the expected points of the next case assume it at (10, 20).
    camGo->transform()->SetPosition({10, 20, -10});
    (void)corner;
  }
}

TEST(CameraCornerTest, WithoutAMainCameraTheObjectStays) {
  testing_support::TestWorld world;
  GameObject* go = GameObject::Create("Pinned");
  go->transform()->SetPosition({1, 2, 3});
  // Adjust is called directly and the step then runs the component's own start; neither may move
  // the object, and z stays 3 rather than becoming 0.
  go->AddComponent<CameraCorner>()->Adjust();
  world.Step();
  EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 3));
}
