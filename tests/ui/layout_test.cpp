// Layout groups, layout elements and size fitters.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "tests/ui/UiFixture.h"

namespace ui_test {
namespace {

// World-space rectangle (the overlay canvas maps one unit to one pixel).
Rect WorldRect(const RectTransform* rt) {
  Vector3 c[4];
  rt->GetWorldCorners(c);
  return Rect::MinMax(c[0].x, c[0].y, c[2].x, c[2].y);
}

void ExpectRect(const RectTransform* rt, Rect want) {
  Rect got = WorldRect(rt);
  EXPECT_NEAR(got.x, want.x, 1e-3f) << rt->gameObject()->name;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << rt->gameObject()->name;
  EXPECT_NEAR(got.width, want.width, 1e-3f) << rt->gameObject()->name;
  EXPECT_NEAR(got.height, want.height, 1e-3f) << rt->gameObject()->name;
}

class LayoutTest : public UiTest {
 protected:
  // A 200 x 400 panel with its bottom-left corner at the screen origin.
  RectTransform* Column() { return Panel("column", root, {0, 0}, {0, 0}, {0, 0}, {200, 400}, {0, 0}); }
  RectTransform* Child(RectTransform* parent, const char* name, Vector2 size) {
    // Children start somewhere else entirely: the group must move them.
    return Panel(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {33, -21}, size, {0.3f, 0.7f});
  }
};

TEST_F(LayoutTest, VerticalGroupPlacesChildrenWithPaddingAndSpacing) {
  struct Case {
    const char* name;
    bool controlWidth, controlHeight, expandWidth, expandHeight;
    TextAnchor alignment;
    Rect a, b, c;  // expected world rectangles of the three children
  } cases[] = {
      // Sizes kept: children stacked from the top-left inside the padding, 7.5 apart.
      {"own sizes",
       false,
       false,
       false,
       false,
       TextAnchor::UpperLeft,
       {10, 355, 50, 30},
       {10, 307.5f, 80, 40},
       {10, 280, 60, 20}},
      // Width controlled and expanded: every child spans the inner width (200 - 10 - 20).
      {"full width",
       true,
       false,
       true,
       false,
       TextAnchor::UpperLeft,
       {10, 355, 170, 30},
       {10, 307.5f, 170, 40},
       {10, 280, 170, 20}},
      // Centred block: the 105 units of children sit in the middle of the inner area (y 5..385),
      // each child in the middle of the inner width.
      {"centred",
       false,
       false,
       false,
       false,
       TextAnchor::MiddleCenter,
       {70, 217.5f, 50, 30},
       {55, 170, 80, 40},
       {65, 142.5f, 60, 20}},
      // Heights expanded: each child gets its preferred height plus a third of the 275 spare.
      {"expanded heights",
       false,
       true,
       false,
       true,
       TextAnchor::UpperLeft,
       {10, 263.33333f, 50, 121.66667f},
       {10, 124.16667f, 80, 131.66667f},
       {10, 5, 60, 111.66667f}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RectTransform* column = Column();
    auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 20, 15, 5};
    group->spacing = 7.5f;
    group->childControlWidth = k.controlWidth;
    group->childControlHeight = k.controlHeight;
    group->childForceExpandWidth = k.expandWidth;
    group->childForceExpandHeight = k.expandHeight;
    group->childAlignment = k.alignment;
    RectTransform* a = Child(column, "a", {50, 30});
    RectTransform* b = Child(column, "b", {80, 40});
    RectTransform* c = Child(column, "c", {60, 20});
    if (k.controlHeight) {
      // Controlled heights come from the children's preferred sizes.
      for (auto [rt, h] : {std::pair{a, 30.0f}, {b, 40.0f}, {c, 20.0f}})
        rt->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(h);
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    ExpectRect(a, k.a);
    ExpectRect(b, k.b);
    ExpectRect(c, k.c);
    // The group reports its content: padding, children and the spacing between them.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(column), 20 + 90 + 15);
    DestroyImmediate(column->gameObject());
  }
}

TEST_F(LayoutTest, FlexibleChildTakesTheSpareRoomAndMinimumsHoldWhenShort) {
  RectTransform* column = Column();
  auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  group->childForceExpandHeight = false;
  group->spacing = 10;
  std::vector<RectTransform*> kids;
  for (const char* n : {"fixed", "flexible", "fixed2"}) {
    RectTransform* k = Child(column, n, {10, 10});
    auto* le = k->gameObject()->AddComponent<LayoutElement>();
    le->SetMinHeight(20);
    le->SetPreferredHeight(50);
    kids.push_back(k);
  }
  kids[1]->gameObject()->GetComponent<LayoutElement>()->SetFlexibleHeight(1);
  LayoutRebuilder::ForceRebuildLayoutImmediate(column);
  // 400 - 3 x 50 - 2 x 10 = 230 spare units, all to the flexible child.
  EXPECT_FLOAT_EQ(kids[0]->rect().height, 50);
  EXPECT_FLOAT_EQ(kids[1]->rect().height, 280);
  EXPECT_FLOAT_EQ(kids[2]->rect().height, 50);

  // Shorter than the preferred sizes: heights go from preferred towards minimum in proportion.
  column->SetSizeDelta({200, 20 + 20 + 20 + 20 + 15});  // minimums plus half the way to preferred
  LayoutRebuilder::ForceRebuildLayoutImmediate(column);
  for (RectTransform* k : kids) EXPECT_NEAR(k->rect().height, 25, 1e-3f) << k->gameObject()->name;
}

TEST_F(LayoutTest, IgnoredInactiveAndSwitchedOffElements) {
  RectTransform* column = Column();
  auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  group->childControlHeight = false;
  group->childForceExpandHeight = false;
  RectTransform* first = Child(column, "first", {50, 30});
  RectTransform* ignored = Child(column, "ignored", {50, 30});
  ignored->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  RectTransform* hidden = Child(column, "hidden", {50, 30});
  hidden->gameObject()->SetActive(false);
  RectTransform* off = Child(column, "switched off", {50, 30});
  auto* offElement = off->gameObject()->AddComponent<LayoutElement>();
  offElement->SetIgnoreLayout(true);
  offElement->SetEnabled(false);  // a switched-off element asks for nothing
  RectTransform* last = Child(column, "last", {50, 30});

  LayoutRebuilder::ForceRebuildLayoutImmediate(column);
  EXPECT_FLOAT_EQ(WorldRect(first).yMax(), 400);
  EXPECT_FLOAT_EQ(WorldRect(off).yMax(), 370);
  EXPECT_FLOAT_EQ(WorldRect(last).yMax(), 340);
  EXPECT_EQ(ignored->anchoredPosition(), Vector2(33, -21));  // left where it was
  EXPECT_EQ(group->rectChildren().size(), 3u);
}

TEST_F(LayoutTest, HorizontalContentGrowsWithAFitterAndLaysOutByItselfEachFrame) {
  RectTransform* content = Panel("content", root, {0, 1}, {0, 1}, {0, 0}, {0, 100}, {0, 1});
  auto* row = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
  row->padding = {5, 5, 0, 0};
  row->spacing = 10;
  row->childControlWidth = false;
  row->childForceExpandWidth = false;
  auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  std::vector<RectTransform*> cards;
  cards.reserve(4);
  for (int i = 0; i < 4; ++i) cards.push_back(Child(content, "card", {60, 80}));

  world.Step();  // no explicit rebuild: the frame's layout pass does it
  EXPECT_FLOAT_EQ(content->rect().width, 5 + 4 * 60 + 3 * 10 + 5);
  EXPECT_FLOAT_EQ(WorldRect(cards[3]).x, 5 + 3 * 70);
  // Children fill the height (controlled and expanded by default).
  EXPECT_FLOAT_EQ(cards[0]->rect().height, 100);

  // A child shown later is placed at the next frame, and the content grows for it.
  cards[1]->gameObject()->SetActive(false);
  world.Step();
  EXPECT_FLOAT_EQ(content->rect().width, 5 + 3 * 60 + 2 * 10 + 5);
  EXPECT_FLOAT_EQ(WorldRect(cards[2]).x, 5 + 70);
}

TEST_F(LayoutTest, NestedGroupsMeasureInnerGroupsFirst) {
  // A column of two rows; each row's preferred width is its children's, and the column (with a
  // fitter) takes the widest row.
  RectTransform* column = Panel("column", root, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0});
  auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  v->childForceExpandWidth = false;
  v->childForceExpandHeight = false;
  auto* fit = column->gameObject()->AddComponent<ContentSizeFitter>();
  fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int n : {2, 3}) {
    RectTransform* r = Panel("row", column, {0, 1}, {0, 1}, {0, 0}, {0, 0});
    auto* h = r->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 4;
    for (int i = 0; i < n; ++i) {
      RectTransform* cell = Panel("cell", r, {0, 1}, {0, 1}, {0, 0}, {0, 0});
      auto* le = cell->gameObject()->AddComponent<LayoutElement>();
      le->SetPreferredWidth(20);
      le->SetPreferredHeight(10);
    }
  }
  LayoutRebuilder::ForceRebuildLayoutImmediate(column);
  EXPECT_FLOAT_EQ(column->rect().width, 3 * 20 + 2 * 4);
  EXPECT_FLOAT_EQ(column->rect().height, 20);
}

}  // namespace
}  // namespace ui_test
