// The first-level tutorial drawn off-screen: the hand on the shaking object, the drag hint and
// the arrow at the hint button, as built for the play scene.
#include <gtest/gtest.h>

#include <string>

#include "Scripts/Gameplay/CluesSystem.h"
#include "Scripts/Gameplay/Item.h"
#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/Gameplay/UI_ItemSlot.h"
#include "Scripts/Managers/LanguageManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Managers/TutorialManager.h"
#include "Scripts/Scenes/Play/PlayTutorial.h"
#include "Scripts/Scenes/UiBuild.h"
#include "Scripts/Scenes/UiSprites.h"
#include "Scripts/Tutorial/DragHand.h"
#include "Scripts/Tutorial/GameplayTutorialInitializer.h"
#include "Scripts/Tutorial/HandTutorialObjective.h"
#include "Scripts/Tutorial/TutorialHand.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/localization/Localization.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "tests/support/OffscreenWorld.h"

namespace {

using namespace engine;

// Plays the first-level tutorial through the play scene's own builders in a 640 by 360 world and
// compares three moments with stored images. The fixture loads a small text table, builds a
// camera, one findable star, a canvas and a clue system, and gathers most of them in parts, which
// the builders take. The test then moves the tutorial on with time, a direct press of the hand and
// simulated touches. Localization is shared state, so it is reset before the table is loaded and
// again when the fixture goes.
std::string Table() {
  std::string csv = "Key";
  for (std::string_view name : kLanguageNames) csv += "," + std::string(name);
  csv += "\n";
  // Cells follow the column order of the header, so the index of Language::English must match its
  // place in kLanguageNames. Texts are written without quotes and therefore must not contain a
  // comma.
  auto row = [&](const std::string& key, const std::string& english) {
    csv += key;
    for (size_t i = 0; i < kLanguageCount; ++i)
      csv += "," + (i == static_cast<size_t>(Language::English) ? english : std::string());
    csv += "\n";
  };
  row("Tutorial_TapObject", "Tap it!");
  row("Tutorial_Drag", "Slide your finger to look around.");
  row("Tutorial_Hint", "Stuck? Tap the magnifier for a hint.");
  return csv;
}

class TutorialPicturesTest : public ::testing::Test {
 protected:
  TutorialPicturesTest() : world(640, 360) {
    Localization::Reset();
    Localization::Instance().LoadText(Table(), "tutorial table");
    // With the flag absent the tutorial counts as not yet played; a stored value other than 0
    // would keep it from starting.
    PlayerPrefs::DeleteKey(SaveKey::GAMEPLAY_TUTORIAL);
    world.engine->clearColor = {0.55f, 0.78f, 0.62f, 1};
    world.engine->drawFrames = false;  // only the frames compared are drawn
    GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform()->SetPosition({0, 0, -10});
    parts.camera = camGo->AddComponent<Camera>([](Camera& c) { c.orthographicSize = 5.4f; });

    GameObject* bg = GameObject::Create("Background");
    bg->transform()->SetLocalScale({3200, 1800, 1});
    parts.background = bg->AddComponent<SpriteRenderer>([](SpriteRenderer& sr) {
      sr.sprite = UiSprites::White();
      // The same colour as clearColor above, so an edge of the backdrop would not show in the
      // pictures.
      sr.color = Color(0.55f, 0.78f, 0.62f, 1);
      // Far below the star's order, which keeps the backdrop behind it.
      sr.sortingOrder = -1000;
    });
    GameObject* items = GameObject::Create("Items");
    parts.items = items->transform();
    GameObject* starGo = GameObject::Create("Star", items->transform());
    starGo->transform()->SetPosition({2.5f, 1.2f, 0});
    starGo->AddComponent<SpriteRenderer>([](SpriteRenderer& sr) {
      sr.sprite = UiSprites::Star(110);
      sr.color = Color(0.95f, 0.3f, 0.35f, 1);
    });
    star = starGo->AddComponent<Item>([](Item& i) { i.id = "Star"; });
    star->SetActive(true);

    GameObject* canvasGo = GameObject::Create<RectTransform>("PlayCanvas");
    canvasGo->AddComponent<Canvas>([&](Canvas& c) {
      c.renderMode = RenderMode::ScreenSpaceCamera;
      c.worldCamera = parts.camera;
      // The camera stands at z -10, so the canvas plane lies at z -5, between the camera and the
      // star at z 0.
      c.planeDistance = 5;
    });
    canvasGo->AddComponent<CanvasScaler>([](CanvasScaler& s) {
      s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
      // 640 / 1920 and 360 / 1080 are both 1/3, so the 150 unit disc comes out 50 pixels wide.
      s.referenceResolution = {1920, 1080};
      s.matchWidthOrHeight = 1.0f;
    });
    parts.canvas = static_cast<RectTransform*>(canvasGo->transform());
    parts.rightBar = UiBuild::Element("RightBar", parts.canvas, {1, 1}, {1, 1}, {1, 1}, {-16, -16}, {150, 150});
    UiBuild::AddImage(parts.rightBar, UiSprites::Disc(192), Color(1.0f, 0.78f, 0.2f, 1));
    GameObject* barGo = GameObject::Create<RectTransform>("Bar", parts.canvas);
    parts.objectives = barGo->AddComponent<ObjectiveBar>();
    // The star is the only item and the only one wanted, so the hint has a single possible choice.
    GameObject::Create<RectTransform>("Slot", barGo->transform())->AddComponent<UI_ItemSlot>()->SetItem(star);
    clues = GameObject::Create("Clues")->AddComponent<CluesSystem>([&](CluesSystem& c) {
      c.itemsContainer = parts.items;
      c.objectiveBar = parts.objectives;
      c.background = parts.background;
    });
  }
  ~TutorialPicturesTest() override { Localization::Reset(); }

  // Drawing is switched off again before the frame is checked, so a failed assertion cannot leave
  // it on.
  void ExpectGolden(const std::string& name) {
    world.engine->drawFrames = true;
    auto frame = world.Frame();
    world.engine->drawFrames = false;
    ASSERT_TRUE(frame);
    std::string message;
    EXPECT_TRUE(
        testing_support::MatchesGolden(*frame, std::string(PEEKFIND_TEST_DATA) + "/tutorial/" + name, 2.0, &message))
        << message;
  }

  // Declared first, so it exists before the other members and is destroyed after them; the
  // pointers below own nothing.
  testing_support::OffscreenWorld world;
  HintsAndPanels::PlaySceneParts parts;
  Item* star = nullptr;
  CluesSystem* clues = nullptr;
};

TEST_F(TutorialPicturesTest, HandOnTheHintedObjectThenDragAndHintArrows) {
  DragHand* drag = BuildDragHint(parts);
  GameplayTutorialInitializer* init = BuildGameplayTutorial(parts, clues, nullptr, drag);
  world.Step();
  init->Initialize();
  EXPECT_FALSE(drag->gameObject()->activeSelf());
  // Covers the one second wait before the hint and leaves 0.6 s for the hand to appear.
  world.Run(1.6f);
  HandTutorialObjective* handStep = init->handTutorial.get();
  ASSERT_TRUE(handStep && handStep->hand);
  EXPECT_EQ(handStep->target.get(), star->gameObject());
  // Depth is left out of the comparison because the hand lies on the canvas plane and the star
  // does not.
  EXPECT_EQ(handStep->hand->markContainer->position().xy(), star->transform()->position().xy());
  ExpectGolden("hand.png");

  // Pressing the hand clicks the object and ends the step; its arrival in the slot ends the wait.
  int clicks = 0;
  star->OnClick.AddListener([&] { ++clicks; });
  handStep->hand->PressButton();
  EXPECT_EQ(clicks, 1);
  // Raised by hand, so the test does not depend on the star's flight to its slot.
  parts.objectives->OnCollect.Invoke();
  world.Run(0.6f);
  ExpectGolden("drag_arrow.png");

  // An arrow step ends on a press anywhere, so an empty corner will do. The frame between press
  // and release lets the press be seen.
  world.input.PressAt({10, 10});
  world.Step();
  world.input.ReleaseAt({10, 10});
  // Time for the first arrow to fade out, which ends its step, and for the next one to show.
  world.Run(0.5f);
  ExpectGolden("hint_arrow.png");

  world.input.PressAt({10, 10});
  world.Step();
  world.input.ReleaseAt({10, 10});
  world.Run(0.5f);
  // After its last step the manager switches its own object off.
  EXPECT_FALSE(init->tutorialManager->gameObject()->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKey::GAMEPLAY_TUTORIAL, 0), 1);
}

}  // namespace
