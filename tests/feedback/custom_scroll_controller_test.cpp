// Bringing the receiving slot into view: a slot in view scrolls nothing, one out of view glides
// the list in 0.2 s to where the slot's place says, and a list whose scroll view is off (Counting)
// never moves.
#include <gtest/gtest.h>

#include "Scripts/CustomScrollController.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/ui/UiFixture.h"

namespace {

using namespace ui_test;

class ScrollIntoView : public UiTest {
 protected:
  ScrollIntoView() {
    // A 180 x 280 window (screen 110..290 x 110..390) onto six slots of 100, top first.
    RectTransform* view = Panel("List", root, {0, 0}, {0, 0}, {100, 100}, {200, 300}, {0, 0});
    view->gameObject()->AddComponent<Image>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* viewport = Panel("Viewport", view, {0, 0}, {1, 1}, {0, 0}, {-20, -20});
    viewport->gameObject()->AddComponent<RectMask2D>();
    content = Panel("Slots", viewport, {0, 1}, {1, 1}, {0, 0}, {0, 600}, {0.5f, 1});
    for (int i = 0; i < 6; ++i)
      slots.push_back(Panel("Slot" + std::to_string(i), content, {0.5f, 1}, {0.5f, 1},
                            {0, -50.0f - 100.0f * static_cast<float>(i)}, {160, 100}));
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->horizontal = false;
    controller = view->gameObject()->AddComponent<CustomScrollController>([&](CustomScrollController& c) {
      c.scrollRect = scroll;
      c.container = content;
    });
    world.Step();
  }
  float At() const { return scroll->verticalNormalizedPosition(); }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<RectTransform*> slots;
  CustomScrollController* controller = nullptr;
};

TEST_F(ScrollIntoView, OnlyASlotOutOfViewMovesTheList) {
  struct Case {
    size_t slot;
    bool scrollOn;
    float to;  // the normalized position after the glide
  } cases[] = {
      {0, true, 1},  // in view at the top
      {2, true, 1},  // in view, at the window's lower edge
      {4, true, (-450.0f / 600 + 1 - 0.06f) / 0.89f},
      {5, false, 1},  // out of view, but the scroll view is off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    scroll->SetVerticalNormalizedPosition(1);
    scroll->SetEnabled(c.scrollOn);
    world.Step();
    controller->ShowOnDisplay(slots[c.slot]);
    world.Run(0.1f);
    if (c.to != 1) {
      EXPECT_LT(At(), 1);
      EXPECT_GT(At(), c.to) << "a glide, not a jump";
    }
    world.Run(0.15f);
    EXPECT_NEAR(At(), c.to, 1e-3f);
  }
}

TEST_F(ScrollIntoView, AfterTheGlideTheSlotIsInView) {
  controller->ShowOnDisplay(slots[4]);
  world.Run(0.3f);
  Vector3 p = slots[4]->position();
  EXPECT_GT(p.y, 110);
  EXPECT_LT(p.y, 390);
  // Asked again, it stays put.
  float settled = At();
  controller->ShowOnDisplay(slots[4]);
  world.Run(0.3f);
  EXPECT_FLOAT_EQ(At(), settled);
}

}  // namespace
