// The play scene's controls beyond the picture: the home button held to leave (and Escape), the
// zoom buttons with their limits, and the double tap that zooms in where it lands.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/CameraDrag.h"
#include "Scripts/CompletedPanel.h"
#include "Scripts/Gameplay/DialogueController.h"
#include "Scripts/Gameplay/HoldToExit.h"
#include "Scripts/Gameplay/ZoomButtons.h"
#include "Scripts/ItemsDetector.h"
#include "engine/core/Format.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "tests/play/PlayFixture.h"

using namespace play_test;
using engine::Camera;
using engine::SceneManager;

namespace {

// The fixture's 30 x 14 background; two wanted objects far apart, one that is not wanted.
class PlayControls : public ::testing::Test {
 protected:
  std::unique_ptr<PlayWorld> w;
  SceneLevelInfo* level = nullptr;
  int menuLoads = 0;
  CameraDrag* drag = nullptr;
  HoldToExit* home = nullptr;
  ZoomButtons* zoom = nullptr;
  ItemsDetector* detector = nullptr;

  void SetUp() override {
    w.reset();
    menuLoads = 0;
    w = std::make_unique<PlayWorld>(testing_support::ScratchDir("play_controls"));
    engine::PlayerPrefs::DeleteAll();
    SceneManager::Register("MainScreen", {{}, [this] { ++menuLoads; }});
    level = w->content.Level("Torvex_Meadow_Classic", {"Apple", "Pear"},
                             {{"Apple", {2, 1}}, {"Pear", {-6, -3}}, {"Leaf", {4, -2}}});
    w->Play(level);
    drag = Camera::main()->GetComponent<CameraDrag>();
    home = GameObject::FindObjectOfType<HoldToExit>();
    zoom = GameObject::FindObjectOfType<ZoomButtons>();
    detector = GameObject::FindObjectOfType<ItemsDetector>();
    ASSERT_TRUE(drag && home && zoom && detector);
  }
  void TearDown() override {
    if (w) engine::PlayerPrefs::DeleteAll();
  }

  static Vector2 ScreenOf(engine::Component* element) {
    auto* rt = dynamic_cast<engine::RectTransform*>(element->transform());
    auto* canvas = element->GetComponentInParent<engine::Canvas>(true);
    Vector2 c = rt->rect().center();
    return canvas->rootCanvas()->WorldToScreenPoint(rt->TransformPoint({c.x, c.y, 0}));
  }
  bool InPlay() const { return menuLoads == 0 && LevelManager::Instance; }
  float Size() const { return Camera::main()->orthographicSize; }
  Vector3 CamPos() const { return Camera::main()->transform()->position(); }
  /// Presses the pointer on the home button, holds it `seconds`, lets go.
  void HoldHome(float seconds) {
    Vector2 at = ScreenOf(home);
    w->world.null.input.PressAt(at);
    w->world.Run(seconds);
    w->world.null.input.ReleaseAt(at);
    w->world.Step();
  }
  void Press(engine::Button* button) { w->world.Tap(ScreenOf(button)); }
  /// The view lies within the background (and the room left of it behind the bar).
  void ExpectInsideLimits() {
    drag->RefreshBound();
    EXPECT_GE(CamPos().x, drag->minX() - 1e-3f);
    EXPECT_LE(CamPos().x, drag->maxX() + 1e-3f);
    EXPECT_GE(CamPos().y, drag->minY() - 1e-3f);
    EXPECT_LE(CamPos().y, drag->maxY() + 1e-3f);
  }
};

}  // namespace

TEST_F(PlayControls, OnlyAFullHoldOfTheHomeButtonLeavesAndTheFindsStay) {
  w->TapPlaced(0);
  w->Settle();
  ASSERT_EQ(w->bar()->score, 1);
  engine::Image* ring = home->ring.get();
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->fillAmount(), 0);

  // Held a second, the ring is two thirds round; let go, it empties and the level goes on.
  Vector2 at = ScreenOf(home);
  w->world.null.input.PressAt(at);
  w->world.Run(1.0f);
  EXPECT_NEAR(ring->fillAmount(), 1.0f / 1.5f, 0.03f);
  w->world.null.input.ReleaseAt(at);
  w->world.Run(0.5f);
  EXPECT_EQ(ring->fillAmount(), 0);
  // Short holds never add up to a full one.
  for (int i = 0; i < 4; ++i) HoldHome(1.2f);
  w->world.Run(1.0f);
  EXPECT_TRUE(InPlay());
  EXPECT_EQ(w->bar()->score, 1) << "a hold is no tap on the picture";
  EXPECT_NEAR(CamPos().x, 0, 1e-4) << "nor a drag";

  HoldHome(1.6f);
  w->world.Run(0.5f);
  EXPECT_EQ(menuLoads, 1);
  EXPECT_EQ(w->SavedFinds(level->id), (std::vector<int32_t>{0}));
}

TEST_F(PlayControls, EscapeLeavesOnceFromPlayTheStartDialogueAndTheCompletionPanel) {
  struct Case {
    const char* when;
    int finds;  // 2 completes the level
    bool startDialogue;
  };
  for (Case c : {Case{"in play", 1, false}, Case{"in the start dialogue", 0, true}, Case{"completed", 2, false}}) {
    SCOPED_TRACE(c.when);
    SetUp();
    Varnock::Skelby::AudioManager* audio = w->audio;
    DialogueController* dialogue = w->lm()->dialogController.get();
    dialogue->dialogues[0] = {"Torvex_Start_1"};
    dialogue->dialogues[1] = {"Torvex_End_1"};
    if (c.startDialogue) {
      dialogue->SetDialogue(DialogType::Initial);
      w->world.Run(1.0f);
      ASSERT_TRUE(dialogue->isOpen);
      EXPECT_FALSE(audio->GetChannelState(Varnock::Skelby::AudioMixerChannels::Music)) << "lowered under it";
    }
    for (int i = 0; i < c.finds; ++i) {
      w->TapPlaced(i);
      w->Settle();
    }
    if (c.finds == 2) {
      w->world.Run(3.0f);  // the panel's buttons and the end dialogue are up
      ASSERT_TRUE(w->lm()->canvas->GetComponentInChildren<CompletedPanel>(true)->gameObject()->activeInHierarchy());
      // The home button has left the screen with the bar beside it (the panel has its own).
      auto* rt = static_cast<engine::RectTransform*>(home->transform());
      auto* canvas = home->GetComponentInParent<engine::Canvas>(true)->rootCanvas();
      EXPECT_GT(canvas->WorldToScreenPoint(rt->TransformPoint({rt->rect().xMin(), 0, 0})).x, 1920);
    }
    w->world.null.input.PressKey(engine::Key::Escape);
    w->world.Step();
    w->world.null.input.PressKey(engine::Key::Escape);  // a second press while the menus load
    w->world.Run(0.5f);
    EXPECT_EQ(menuLoads, 1);
    std::vector<int32_t> finds;
    for (int i = 0; i < c.finds; ++i) finds.push_back(i);
    EXPECT_EQ(w->SavedFinds(level->id), finds);
    EXPECT_TRUE(audio->GetChannelState(Varnock::Skelby::AudioMixerChannels::Music))
        << "the music is not left lowered in the menus";
    TearDown();
  }
}

TEST_F(PlayControls, ZoomButtonsGlideToEachLimitAndGreyOutThere) {
  ASSERT_TRUE(zoom->zoomIn && zoom->zoomOut && zoom->wholePicture);
  w->world.Step();
  EXPECT_TRUE(zoom->zoomIn->interactable());
  EXPECT_TRUE(zoom->zoomOut->interactable());

  // +: each press glides (part of the way there halfway through the glide), until the nearest view.
  float before = Size();
  Press(zoom->zoomIn.get());
  w->world.Run(CameraDrag::kGlideSeconds / 2);
  EXPECT_LT(Size(), before);
  EXPECT_GT(Size(), before * zoom->step + 1e-3f);
  w->world.Run(CameraDrag::kGlideSeconds);
  EXPECT_NEAR(Size(), before * zoom->step, 1e-3);
  for (int i = 0; i < 8; ++i) {
    Press(zoom->zoomIn.get());
    w->world.Run(CameraDrag::kGlideSeconds + 0.1f);
    ExpectInsideLimits();
  }
  EXPECT_NEAR(Size(), drag->zoomOutMin, 1e-3);
  EXPECT_FALSE(zoom->zoomIn->interactable());
  EXPECT_LT(zoom->zoomInIcon->color().a, 1);
  Press(zoom->zoomIn.get());
  w->world.Run(CameraDrag::kGlideSeconds);
  EXPECT_NEAR(Size(), drag->zoomOutMin, 1e-3);

  // -: out to the widest view the background allows, wherever the view was.
  w->world.null.input.PressAt({1500, 900});
  w->world.Step();
  w->world.null.input.MoveTo({400, 200});
  w->world.Run(1.0f);
  w->world.null.input.ReleaseAt({400, 200});
  w->world.Step();
  ASSERT_GT(CamPos().x, 1);
  for (int i = 0; i < 8; ++i) {
    Press(zoom->zoomOut.get());
    w->world.Run(CameraDrag::kGlideSeconds + 0.1f);
    ExpectInsideLimits();
  }
  EXPECT_NEAR(Size(), drag->zoomOutMax, 1e-3);
  EXPECT_FALSE(zoom->zoomOut->interactable());
  EXPECT_TRUE(zoom->zoomIn->interactable());

  // Zoomed in on a corner, the whole picture: the widest view, centred again.
  Press(zoom->zoomIn.get());
  w->world.Run(CameraDrag::kGlideSeconds + 0.1f);
  w->world.null.input.PressAt({1500, 900});
  w->world.Step();
  w->world.null.input.MoveTo({400, 200});
  w->world.Run(1.0f);
  w->world.null.input.ReleaseAt({400, 200});
  w->world.Step();
  ASSERT_GT(CamPos().x, 1);
  EXPECT_TRUE(zoom->wholePicture->interactable());
  Press(zoom->wholePicture.get());
  w->world.Run(CameraDrag::kGlideSeconds + 0.1f);
  EXPECT_NEAR(Size(), drag->zoomOutMax, 1e-3);
  EXPECT_NEAR(CamPos().x, 0, 1e-3);
  EXPECT_NEAR(CamPos().y, 0, 1e-3);
  EXPECT_FALSE(zoom->wholePicture->interactable());
  EXPECT_FALSE(zoom->zoomOut->interactable());
  EXPECT_TRUE(zoom->zoomIn->interactable());
  // The buttons are no taps on the picture.
  EXPECT_EQ(w->bar()->score, 0);
}

TEST_F(PlayControls, ADoubleTapZoomsInOnItsSpotAndIsNeverASecondAnswer) {
  struct Case {
    const char* what;
    Vector2 at;  // world point
    int score;   // after the double tap
    int answers;
  };
  for (Case c : {Case{"bare picture", {-3, 3}, 0, 1}, Case{"an unwanted object", {4, -2}, 0, 1},
                 Case{"a wanted object", {2, 1}, 1, 0}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    int answers = 0;
    detector->OnMissedTap.AddListener([&](Vector3) { ++answers; });
    detector->OnUnwantedTap.AddListener([&](Item*) { ++answers; });
    const float before = Size();
    const Vector2 screen = PlayWorld::Screen(c.at);
    w->world.Tap(screen);
    w->world.Steps(4);
    w->world.Tap(screen);
    w->world.Run(CameraDrag::kGlideSeconds + 0.1f);
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(w->bar()->score, c.score);
    EXPECT_NEAR(Size(), std::max(drag->zoomOutMin, before * zoom->step), 1e-3);
    // The spot came to the middle of the view, as far as the limits let it.
    ExpectInsideLimits();
    Vector2 now = PlayWorld::Screen(c.at);
    EXPECT_LT((now - Vector2(960, 540)).magnitude(), (screen - Vector2(960, 540)).magnitude());
    w->Settle();
    TearDown();
  }
  // Two taps further apart in time, or in place, are two taps.
  SetUp();
  int answers = 0;
  detector->OnMissedTap.AddListener([&](Vector3) { ++answers; });
  const float before = Size();
  w->world.Tap(PlayWorld::Screen({-3, 3}));
  w->world.Run(0.5f);
  w->world.Tap(PlayWorld::Screen({-3, 3}));
  w->world.Steps(2);
  w->world.Tap(PlayWorld::Screen({3, 3}));
  w->world.Run(1.0f);
  EXPECT_EQ(answers, 3);
  EXPECT_EQ(Size(), before);
}
