// The first level's drag step ("Slide your finger to look around") in a tall window: its message,
// arrows and finger keep to the picture, off the objective list, and stay on the screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "Scripts/Autoplay.h"
#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/LevelManager.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Tutorial/TutorialArrow.h"
#include "engine/core/Scene.h"
#include "engine/math/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/menus/MenuWorld.h"

using namespace engine;
using menus_test::FindObject;
using menus_test::GameWorld;

namespace {

Rect ScreenRect(const RectTransform* rt, const Canvas* canvas) {
  Vector3 c[4];
  rt->GetWorldCorners(c);
  Vector2 a = canvas->WorldToScreenPoint(c[0]), b = canvas->WorldToScreenPoint(c[2]);
  return Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

TutorialArrow* ShownDragStep() {
  GameObject* layer = FindObject("TutorialLayer");
  GameObject* step = layer ? menus_test::FindUnder(layer, "DragArrow") : nullptr;
  auto* arrow = step ? step->GetComponent<TutorialArrow>() : nullptr;
  return arrow && arrow->active && step->activeInHierarchy() ? arrow : nullptr;
}

}  // namespace

TEST(TutorialDragStep, InATallWindowItKeepsOffTheObjectiveList) {
  if (menus_test::BuiltContentDir().empty()) GTEST_SKIP() << "no built content (build the content target)";
  GameWorld g("tutorial_drag_tall", nullptr, 720, 1280);
  ASSERT_TRUE(g.RunUntil(
      [] {
        return GameObject::FindObjectOfType<MenuManager>() && GameObject::FindObjectOfType<MenuManager>()->started();
      },
      15));
  g.Tap(FindObject("Play"));
  ASSERT_TRUE(g.RunUntil([] { return LevelManager::Instance.get() != nullptr; }, 10));
  // The first find, where the hand points; then the drag step shows.
  GameManager::Instance->gameObject()->AddComponent<Autoplay>([](Autoplay& a) {
    a.pause = 0.1f;
    a.maxFinds = 1;
  });
  ASSERT_TRUE(g.RunUntil([] { return ShownDragStep() != nullptr; }, 60)) << "the drag step never showed";
  g.Run(1.0f);  // its pictures have faded in
  TutorialArrow* step = ShownDragStep();
  ASSERT_NE(step, nullptr);
  LevelManager* lm = LevelManager::Instance.get();
  const Canvas* canvas = lm->canvas->GetComponent<Canvas>();
  Rect bar = ScreenRect(lm->objectives->leftBar.get(), canvas);
  int parts = 0;
  for (Image* img : step->GetComponentsInChildren<Image>()) {
    Rect r = ScreenRect(img->rectTransform(), canvas);
    ++parts;
    EXPECT_FALSE(r.Overlaps(bar)) << img->gameObject()->name << " over the objective list";
    EXPECT_TRUE(r.xMin() >= 0 && r.xMax() <= 720 && r.yMin() >= 0 && r.yMax() <= 1280)
        << img->gameObject()->name << " off the screen";
  }
  EXPECT_GE(parts, 4);  // the bubble, two arrows and the finger
  g.Shot("tutorial_drag_step_720x1280.png");
}
