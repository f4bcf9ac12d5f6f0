// The drag hint of every level ("slide your finger to look around"): shown until the player has
// panned once, and never over the objective list, whatever the window's shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Scripts/Gameplay/DialogueController.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Tutorial/DragHand.h"
#include "engine/core/Preferences.h"
#include "engine/math/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/play/PlayFixture.h"

using namespace play_test;

namespace {

class DragHintScenario : public ::testing::Test {
 protected:
  static DragHand* Hint(PlayWorld& w) { return w.lm()->canvas->GetComponentInChildren<DragHand>(true); }
  /// The start dialogue closes; the hint would show a moment later.
  static bool ShownAfterTheStartDialogue(PlayWorld& w) {
    w.lm()->dialogController->onHideFirstMessage.Invoke();
    w.world.Run(1.0f);
    DragHand* hint = Hint(w);
    return hint && hint->gameObject()->activeInHierarchy() && hint->container->activeInHierarchy();
  }
  /// A finger slides across the picture, from `from` by `by` pixels, in small steps.
  static void Slide(PlayWorld& w, Vector2 from, Vector2 by) {
    auto& in = w.world.null.input;
    in.PressAt(from);
    w.world.Step();
    for (int i = 1; i <= 10; ++i) {
      in.MoveTo(from + by * (i / 10.0f));
      w.world.Step();
    }
    in.ReleaseAt(from + by);
    w.world.Step();
  }
};

/// The screen rectangle of an interface element.
engine::Rect ScreenRect(const engine::RectTransform* rt, const engine::Canvas* canvas) {
  Vector3 c[4];
  rt->GetWorldCorners(c);
  Vector2 a = canvas->WorldToScreenPoint(c[0]), b = canvas->WorldToScreenPoint(c[2]);
  return engine::Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

}  // namespace

TEST_F(DragHintScenario, APanIsRememberedAndTheHintIsNotShownAgainATapIsNoPan) {
  const std::vector<Place> places = {{"Apple", {4, 2}}};
  PlayWorld w(testing_support::ScratchDir("play_drag_hint"));  // with preferences of its own
  w.Play(w.content.Level("Torvex_Meadow_Classic", {"Apple"}, places));
  ASSERT_TRUE(ShownAfterTheStartDialogue(w));
  w.world.Tap({1200, 300});  // a tap on the picture puts the hint away for this level only
  EXPECT_FALSE(Hint(w)->container->activeInHierarchy());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SaveKey::DRAG_TUTORIAL, 0), 0);

  w.Play(w.content.Level("Torvex_Meadow_Silhouette", {"Apple"}, places));
  ASSERT_TRUE(ShownAfterTheStartDialogue(w)) << "a tap is not a pan";
  Slide(w, {1300, 500}, {-300, 0});
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SaveKey::DRAG_TUTORIAL, 0), 1);
  EXPECT_FALSE(Hint(w)->container->activeInHierarchy());

  for (const char* mode : {"Classic", "Words"}) {
    w.Play(w.content.Level(std::string("Torvex_Meadow_") + mode, {"Apple"}, places));
    EXPECT_FALSE(ShownAfterTheStartDialogue(w)) << mode << ": shown again after a pan";
  }
  // A press that starts on the objective list scrolls it and is no pan of the picture.
  engine::PlayerPrefs::DeleteAll();
  w.Play(w.content.Level("Torvex_Meadow_Classic", {"Apple"}, places));
  Slide(w, {150, 700}, {0, -300});
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SaveKey::DRAG_TUTORIAL, 0), 0);
  EXPECT_TRUE(ShownAfterTheStartDialogue(w));
}

TEST_F(DragHintScenario, TheHintStaysOffTheObjectiveListInEveryWindowShape) {
  struct Case {
    int width, height;
    const char* mode;
  };
  for (Case c : {Case{1920, 1080, "Classic"}, Case{1024, 768, "Classic"}, Case{1080, 1920, "Classic"},
                 Case{720, 1280, "Words"}, Case{1280, 1280, "Classic"}}) {
    PlayWorld w(testing_support::ScratchDir("play_drag_hint_shape"));
    w.world.null.renderer.Resize(c.width, c.height);
    w.Play(w.content.Level(std::string("Torvex_Meadow_") + c.mode, {"Apple"}, {{"Apple", {4, 2}}}));
    ASSERT_TRUE(ShownAfterTheStartDialogue(w)) << c.width << "x" << c.height;
    const engine::Canvas* canvas = w.lm()->canvas->GetComponent<engine::Canvas>();
    engine::Rect bar = ScreenRect(w.bar()->leftBar.get(), canvas);
    engine::Rect screen{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
    int images = 0;
    for (engine::Image* img : Hint(w)->container->GetComponentsInChildren<engine::Image>()) {
      engine::Rect r = ScreenRect(img->rectTransform(), canvas);
      ++images;
      EXPECT_FALSE(r.Overlaps(bar)) << c.width << "x" << c.height << " " << c.mode << ": " << img->gameObject()->name
                                    << " over the objective list";
      EXPECT_TRUE(r.xMin() >= 0 && r.xMax() <= screen.xMax() && r.yMin() >= 0 && r.yMax() <= screen.yMax())
          << c.width << "x" << c.height << ": " << img->gameObject()->name << " off the screen";
    }
    EXPECT_GE(images, 3);
  }
}
