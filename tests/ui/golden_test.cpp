// Off-screen pictures of interface layouts, compared with committed goldens (tests/data/ui).
// Set PEEKFIND_UPDATE_GOLDENS=1 to rewrite them; the actual frames land in the test output folder.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "tests/support/OffscreenWorld.h"
#include "tests/ui/UiFixture.h"

namespace ui_test {
namespace {

const Color kPanel{0.15f, 0.17f, 0.22f, 1};
const Color kColors[] = {{0.95f, 0.35f, 0.3f, 1}, {0.98f, 0.75f, 0.2f, 1}, {0.35f, 0.8f, 0.45f, 1},
                         {0.3f, 0.6f, 0.95f, 1},  {0.7f, 0.45f, 0.9f, 1},  {0.95f, 0.55f, 0.75f, 1}};

// Each test gets a fresh world with its own canvas, builds its layout under root, and ends by
// comparing one rendered frame.
class GoldenTest : public ::testing::Test {
 protected:
  GoldenTest() : world(320, 240) {
    world.engine->clearColor = {0.9f, 0.9f, 0.88f, 1};
    GameObject* go = GameObject::Create<RectTransform>("Canvas");
    go->AddComponent<Canvas>();
    root = Rt(go);
  }
  // Call this last in a test: the ASSERT returns only from this helper when no frame arrives, so
  // the test body would carry on.
  void ExpectGolden(const std::string& name) {
    auto frame = world.Frame();
    ASSERT_TRUE(frame.has_value());
    std::string message;
    EXPECT_TRUE(testing_support::MatchesGolden(*frame, std::string(PEEKFIND_TEST_DATA) + "/ui/" + name, 2.0, &message))
        << message;
  }
  testing_support::OffscreenWorld world;
  // Borrowed pointer to the canvas rectangle; the fixture never deletes it.
  RectTransform* root = nullptr;
};

TEST_F(GoldenTest, LayoutGroupWithPaddingAndSpacing) {
  // A column with padding 12 (top 20) and spacing 8: three full-width bars of preferred heights
  // 30, 20, 40, then a row of squares (spacing 6, centred) and a half-transparent bar.
  Image* panel = ImagePanel("column", root, {0, 0}, {0, 1}, {110, 0}, {180, -20}, kPanel);
  auto* column = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
  // Order is left, right, top, bottom. The panel is 180 x 220, so the inner area is 156 x 188.
  column->padding = {12, 12, 20, 12};
  column->spacing = 8;
  // The children need 30 + 20 + 40 + 28 + 16 plus four gaps of 8, 166 in all. With expansion off,
  // the 22 spare units stay below the last bar instead of stretching the children.
  column->childForceExpandHeight = false;
  float heights[] = {30, 20, 40};
  for (int i = 0; i < 3; ++i) {
    Image* bar = ImagePanel("bar", panel->transform(), {0, 0}, {0, 0}, {0, 0}, {10, 10}, kColors[i]);
    // The 10 x 10 size given above is only a placeholder: the column sets the width to 156 and
    // takes the height from this element.
    bar->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(heights[i]);
  }
  RectTransform* row = Panel("row", panel->transform(), {0, 0}, {0, 0}, {0, 0}, {0, 0});
  row->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(28);
  auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 6;
  h->childControlWidth = false;
  h->childForceExpandWidth = false;
  h->childControlHeight = false;
  // The squares keep their 24 units, so the row uses 4 x 24 + 3 x 6 = 114 of 156 and leaves 21 on
  // either side.
  h->childAlignment = TextAnchor::MiddleCenter;
  for (int i = 0; i < 4; ++i) {
    // The bars use colours 0 to 2, the squares 3, 4, 5 and 3 again; the modulo keeps the index
    // inside the six entries.
    Image* sq = ImagePanel("square", row, {0, 0}, {0, 0}, {0, 0}, {24, 24}, kColors[3 + i % 3]);
    if (i == 1) {
      auto* o = sq->gameObject()->AddComponent<Outline>();
      o->effectColor = Color::white();
      o->effectDistance = {2, 2};
    }
  }
  Image* glass = ImagePanel("glass", panel->transform(), {0, 0}, {0, 0}, {0, 0}, {10, 10}, Color{1, 1, 1, 0.5f});
  glass->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(16);
  ExpectGolden("layout_group.png");
}

TEST_F(GoldenTest, ClippedScrollView) {
  // A list of six 50-unit rows in a 140-unit window, scrolled to the middle: the rows at the top
  // and bottom edges are cut by the window; a scroll bar on the right shows the position.
  Image* view = ImagePanel("Scroll View", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 160}, kPanel);
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  RectTransform* viewport = Panel("Viewport", view->transform(), {0, 0}, {1, 1}, {-8, 0}, {-36, -20});
  viewport->gameObject()->AddComponent<RectMask2D>();
  RectTransform* content = Panel("Content", viewport, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
  auto* list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  list->spacing = 6;
  list->childForceExpandHeight = false;
  auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
  // Content starts with zero height; the fitter grows it to 6 x 50 + 5 x 6 = 330.
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 6; ++i) {
    Image* item = ImagePanel("item", content, {0, 0}, {0, 0}, {0, 0}, {0, 0}, kColors[i]);
    item->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(50);
    // At the middle position the dots of the two cut rows fall outside the window, so only the two
    // whole rows show theirs.
    Image* dot = ImagePanel("dot", item->transform(), {0, 0.5f}, {0, 0.5f}, {20, 0}, {16, 16}, Color::white());
    (void)dot;
  }
  scroll->content = content;
  scroll->viewport = viewport;
  Image* track = ImagePanel("Scrollbar", view->transform(), {1, 0}, {1, 1}, {-12, 0}, {10, -20}, Color{1, 1, 1, 0.15f});
  auto* bar = track->gameObject()->AddComponent<Scrollbar>();
  // Value 1 must be at the top, as a vertical normalized position of 1 means the top of the list.
  bar->direction = Scrollbar::Direction::BottomToTop;
  Image* handle = ImagePanel("Handle", track->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}, Color{1, 1, 1, 0.8f});
  bar->handleRect = handle->rectTransform();
  scroll->SetVerticalScrollbar(bar);
  // The layout pass has to size the content first, because the normalized position is a share of
  // the scroll range, 330 - 140 = 190.
  world.Step();
  // Half of 190 scrolls by 95, showing 95 to 235 of the list: the second and fifth rows keep 11
  // units each, and the first and last are hidden.
  scroll->SetVerticalNormalizedPosition(0.5f);
  // Another step brings the bar's handle in line with the new position before the picture is
  // taken.
  world.Step();
  ExpectGolden("clipped_scroll_view.png");
}

}  // namespace
}  // namespace ui_test
