// Scroll views: dragging, inertia, elastic and clamped edges, normalized positions, scroll bars.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "tests/ui/UiFixture.h"

namespace ui_test {
namespace {

class ScrollTest : public UiTest {
 protected:
  ScrollTest() {
    // A 180 x 280 window (screen 110..290 x 110..390) onto a 600-unit tall list, scrolled to the top.
    RectTransform* view = Panel("Scroll View", root, {0, 0}, {0, 0}, {100, 100}, {200, 300}, {0, 0});
    view->gameObject()->AddComponent<Image>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    viewport = Panel("Viewport", view, {0, 0}, {1, 1}, {0, 0}, {-20, -20});
    viewport->gameObject()->AddComponent<RectMask2D>();
    content = Panel("Content", viewport, {0, 1}, {1, 1}, {0, 0}, {0, 600}, {0.5f, 1});
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->horizontal = false;
    world.Step();
  }
  void Drag(Vector2 from, Vector2 to, int steps) {
    world.null.input.PressAt(from);
    world.Step();
    for (int i = 1; i <= steps; ++i) {
      world.null.input.MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
      world.Step();
    }
    world.null.input.ReleaseAt(to);
    world.Step();
  }
  float y() const { return content->anchoredPosition().y; }

  ScrollRect* scroll = nullptr;
  RectTransform* viewport = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ScrollTest, ContentFollowsTheFingerThenGlidesAndStops) {
  world.null.input.PressAt({200, 200});
  world.Step();
  for (int i = 1; i <= 4; ++i) {  // 20 pixels a frame upwards (and a little sideways)
    world.null.input.MoveTo({200.0f + 5 * i, 200.0f + 20 * i});
    world.Step();
  }
  // Measured from where the drag began (the first step, beyond the threshold): 60 more.
  EXPECT_NEAR(y(), 60, 1e-3f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);  // horizontal scrolling is off
  ASSERT_GT(scroll->velocity().y, 0);
  world.null.input.ReleaseAt({220, 280});
  world.Step();
  float released = y();
  EXPECT_GT(released, 60);  // keeps going with inertia
  world.Step();
  EXPECT_GT(y(), released);
  float v1 = scroll->velocity().y;
  world.Run(0.25f);
  EXPECT_LT(scroll->velocity().y, v1);  // and slows down
  world.Run(5);
  EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
  EXPECT_GE(y(), 0);
  EXPECT_LE(y(), 320 + 1e-3f);
}

TEST_F(ScrollTest, ElasticEdgesGiveWayAndSpringBack) {
  Drag({200, 300}, {200, 150}, 5);  // pulling the top of the list downwards, past its edge
  float pulled = y();
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -120);  // resisted: less than the 120 the finger moved after the drag began
  world.Run(1);
  EXPECT_NEAR(y(), 0, 0.5f);
  EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
}

TEST_F(ScrollTest, ClampedEdgesDoNotGiveWay) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Drag({200, 300}, {200, 150}, 5);
  EXPECT_FLOAT_EQ(y(), 0);
  Drag({200, 120}, {200, 390}, 3);  // far beyond the bottom
  world.Run(1);
  EXPECT_FLOAT_EQ(y(), 320);
}

TEST_F(ScrollTest, NormalizedPositionAndScrollbars) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // top
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(y(), 320, 1e-3f);  // bottom edges aligned
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(y(), 240, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5f);

  // A vertical bar: its handle shows the position and the visible share.
  RectTransform* track = Panel("Scrollbar", root, {0, 0}, {0, 0}, {300, 100}, {20, 300}, {0, 0});
  auto* bar = track->gameObject()->AddComponent<Scrollbar>();
  bar->direction = Scrollbar::Direction::BottomToTop;
  RectTransform* handle = Panel("Handle", track, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  handle->gameObject()->AddComponent<Image>();
  bar->handleRect = handle;
  scroll->SetVerticalScrollbar(bar);
  world.Step();
  EXPECT_NEAR(bar->size(), 280.0f / 600.0f, 1e-5f);
  EXPECT_NEAR(bar->value(), 0.25f, 1e-5f);
  EXPECT_NEAR(handle->anchorMin().y, 0.25f * (1 - 280.0f / 600.0f), 1e-5f);

  // Moving the bar scrolls the list.
  bar->SetValue(1);
  EXPECT_NEAR(y(), 0, 1e-3f);
  // Dragging the handle to the bottom of the track scrolls to the end.
  world.Step();
  Vector3 corners[4];
  handle->GetWorldCorners(corners);
  float handleMid = (corners[0].y + corners[1].y) * 0.5f;
  world.null.input.PressAt({310, handleMid});
  world.Step();
  for (int step = 0; handleMid - 40.0f * static_cast<float>(step) > 0; ++step) {
    world.null.input.MoveTo({310, handleMid - 40.0f * static_cast<float>(step)});
    world.Step();
  }
  world.null.input.ReleaseAt({310, 0});
  world.Step();
  EXPECT_FLOAT_EQ(bar->value(), 0);
  EXPECT_NEAR(y(), 320, 1e-3f);
}

TEST_F(ScrollTest, HorizontalBarDrivesAHorizontalList) {
  // A row of cards 900 units wide in the same 180-unit window, as the stage list uses it.
  scroll->horizontal = true;
  scroll->vertical = false;
  content->SetAnchors({0, 0}, {0, 1});
  content->SetPivot({0, 0.5f});
  content->SetSizeDelta({900, 0});
  content->SetAnchoredPosition({0, 0});
  RectTransform* track = Panel("Scrollbar", root, {0, 0}, {0, 0}, {100, 80}, {200, 10}, {0, 0});
  auto* bar = track->gameObject()->AddComponent<Scrollbar>();
  bar->handleRect = Panel("Handle", track, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  scroll->SetHorizontalScrollbar(bar);
  world.Step();
  EXPECT_FLOAT_EQ(bar->value(), 0);
  EXPECT_NEAR(bar->size(), 0.2f, 1e-5f);
  std::vector<float> seen;
  scroll->onValueChanged.AddListener([&](Vector2 p) { seen.push_back(p.x); });

  for (float v : {0.25f, 0.5f, 1.0f}) {  // as a tween of the bar's value would
    bar->SetValue(v);
    world.Step();
  }
  EXPECT_NEAR(content->anchoredPosition().x, -720, 1e-3f);  // the right edges meet
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-5f);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NEAR(seen[0], 0.25f, 1e-5f);
  EXPECT_NEAR(seen[2], 1.0f, 1e-5f);
}

TEST_F(ScrollTest, ShortContentCannotScrollAndRestsByItsPivot) {
  content->SetSizeDelta({0, 100});
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Drag({200, 200}, {200, 300}, 5);
  EXPECT_FLOAT_EQ(y(), 0);
}

TEST_F(ScrollTest, SwitchedOffScrollViewNeitherDragsNorGlides) {
  Drag({200, 200}, {200, 280}, 4);
  float moving = y();
  scroll->SetEnabled(false);
  world.Run(0.5f);
  EXPECT_FLOAT_EQ(y(), moving);
  Drag({200, 200}, {200, 280}, 4);
  EXPECT_FLOAT_EQ(y(), moving);
}

}  // namespace
}  // namespace ui_test
