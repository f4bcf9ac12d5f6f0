// Placement of interface rectangles: anchors, pivots, offsets, and how they follow their parent.
#include <gtest/gtest.h>

#include "tests/ui/UiFixture.h"

namespace ui_test {
namespace {

void ExpectCorners(const RectTransform* rt, Vector2 min, Vector2 max) {
  Vector3 c[4];
  rt->GetWorldCorners(c);
  EXPECT_NEAR(c[0].x, min.x, 1e-3f) << rt->gameObject()->name;
  EXPECT_NEAR(c[0].y, min.y, 1e-3f) << rt->gameObject()->name;
  EXPECT_NEAR(c[2].x, max.x, 1e-3f) << rt->gameObject()->name;
  EXPECT_NEAR(c[2].y, max.y, 1e-3f) << rt->gameObject()->name;
}

using RectTransformTest = UiTest;

TEST_F(RectTransformTest, AnchorsAndPivotsPlaceTheRectangleInItsParent) {
  // The overlay canvas is the 800 x 600 screen: world units are screen pixels.
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, anchored, sizeDelta, pivot;
    Vector2 min, max;
  } cases[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {0.5f, 0.5f}, {360, 295}, {460, 345}},
      {"bottom-left", {0, 0}, {0, 0}, {5, 5}, {100, 50}, {0, 0}, {5, 5}, {105, 55}},
      {"top-right", {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1, 1}, {690, 540}, {790, 590}},
      {"stretched with margins", {0, 0}, {1, 1}, {0, 0}, {-20, -40}, {0.5f, 0.5f}, {10, 20}, {790, 580}},
      {"top bar", {0, 1}, {1, 1}, {0, 0}, {0, 80}, {0.5f, 1}, {0, 520}, {800, 600}},
      // A pivot at the left edge: the size delta shrinks the stretched rectangle from the right.
      {"pivot off centre in a stretch", {0, 0}, {1, 0}, {0, 10}, {-100, 40}, {0, 0}, {0, 10}, {700, 50}},
  };
  for (const Case& c : cases) {
    RectTransform* rt = Panel(c.name, root, c.anchorMin, c.anchorMax, c.anchored, c.sizeDelta, c.pivot);
    ExpectCorners(rt, c.min, c.max);
    EXPECT_NEAR(rt->rect().width, c.max.x - c.min.x, 1e-3f) << c.name;
    EXPECT_NEAR(rt->rect().x, -c.pivot.x * (c.max.x - c.min.x), 1e-3f) << c.name;
  }
}

TEST_F(RectTransformTest, ChildrenFollowAParentThatChangesSize) {
  RectTransform* parent = Panel("parent", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  RectTransform* corner = Panel("corner", parent, {1, 1}, {1, 1}, {0, 0}, {20, 20}, {1, 1});
  RectTransform* fill = Panel("fill", parent, {0, 0}, {1, 1}, {0, 0}, {-10, -10});
  RectTransform* grandchild = Panel("grandchild", fill, {0, 0}, {0, 0}, {0, 0}, {4, 4}, {0, 0});
  ExpectCorners(corner, {480, 330}, {500, 350});

  parent->SetSizeDelta({400, 200});
  ExpectCorners(corner, {580, 380}, {600, 400});
  ExpectCorners(fill, {205, 205}, {595, 395});
  ExpectCorners(grandchild, {205, 205}, {209, 209});
  EXPECT_EQ(corner->anchoredPosition(), Vector2(0, 0));
}

TEST_F(RectTransformTest, MovingTheTransformDirectlyUpdatesTheAnchoredPosition) {
  RectTransform* parent = Panel("parent", root, {0, 0}, {0, 0}, {100, 100}, {200, 200}, {0, 0});
  RectTransform* rt = Panel("child", parent, {1, 0}, {1, 0}, {0, 0}, {10, 10});
  // Anchor point: the parent's bottom-right corner, (300, 100) in the world.
  EXPECT_EQ(rt->position(), Vector3(300, 100, 0));
  rt->SetLocalPosition({-50, 20, 0});  // relative to the parent's pivot, its bottom-left
  EXPECT_EQ(rt->anchoredPosition(), Vector2(-250, 20));
  rt->SetPosition({150, 150, 0});
  EXPECT_EQ(rt->anchoredPosition(), Vector2(-150, 50));
  rt->Translate({10, 0, 0});
  EXPECT_EQ(rt->anchoredPosition(), Vector2(-140, 50));

  // Reparenting keeps the world position; the anchored position is now measured from the new
  // parent's bottom-right corner (450, 250).
  RectTransform* other = Panel("other", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  rt->SetParent(other);
  EXPECT_EQ(rt->position(), Vector3(160, 150, 0));
  EXPECT_EQ(rt->anchoredPosition(), Vector2(160 - 450, 150 - 250));
  // ...so it moves with that corner when the new parent grows.
  other->SetSizeDelta({300, 300});
  EXPECT_EQ(rt->position(), Vector3(160 + 100, 150 - 100, 0));
}

TEST_F(RectTransformTest, OffsetsAndParentEdgeInsets) {
  RectTransform* rt = Panel("stretch", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  ExpectCorners(rt, {10, 20}, {770, 560});
  EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
  EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));

  RectTransform* bar = Panel("bar", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  bar->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 15, 50);
  bar->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 30);
  ExpectCorners(bar, {735, 565}, {785, 595});
  bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 80);
  EXPECT_FLOAT_EQ(bar->rect().width, 80);
}

TEST_F(RectTransformTest, NewAndCopiedElementsKeepTheirAnchoredValuesUnderTheirParent) {
  // A parent whose pivot is its bottom-left corner: a child's anchor reference is not its origin.
  RectTransform* parent = Panel("parent", root, {0, 0}, {0, 0}, {100, 50}, {200, 100}, {0, 0});
  GameObject* plain = GameObject::Create<RectTransform>("plain", parent);
  // Default anchors at the parent's centre, anchored position 0.
  EXPECT_EQ(Rt(plain)->position(), Vector3(200, 100, 0));

  GameObject* tpl = GameObject::CreateTemplate<RectTransform>("slot");
  RectTransform* t = Rt(tpl);
  t->SetAnchors({1, 0}, {1, 0});
  t->SetPivot({1, 0});
  t->SetSizeDelta({30, 20});
  t->SetAnchoredPosition({-5, 5});
  GameObject* copy = Instantiate(tpl, parent);
  RectTransform* c = Rt(copy);
  EXPECT_EQ(c->anchoredPosition(), Vector2(-5, 5));
  ExpectCorners(c, {265, 55}, {295, 75});
}

}  // namespace
}  // namespace ui_test
