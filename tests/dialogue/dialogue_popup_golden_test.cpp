// The look of the dialogue popup, drawn off-screen and compared with committed goldens
// (tests/data/dialogue). Set PEEKFIND_UPDATE_GOLDENS=1 to rewrite them.
#include <gtest/gtest.h>

#include <cmath>

#include "Scripts/DialoguesCreator.h"
#include "Scripts/Gameplay/DialogueController.h"
#include "Scripts/Gameplay/DialoguePopup.h"
#include "Scripts/Managers/LanguageManager.h"
#include "Scripts/Menues/TextPanel.h"
#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "tests/dialogue/DialogueTestSupport.h"
#include "tests/support/OffscreenWorld.h"

namespace {

// A round, smiling stand-in for a character picture.
engine::SpritePtr Face() {
  engine::Bitmap b;
  b.width = b.height = 128;
  // Starts fully transparent, so the pixels that the loop skips outside the circle stay clear.
  b.rgba.assign(size_t{128} * 128 * 4, 0);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      // Pixels run from 0 to 127, so the centre lies at 63.5, between two of them, and the face
      // comes out symmetrical.
      float dx = x - 63.5f, dy = y - 63.5f, r = std::sqrt(dx * dx + dy * dy);
      uint8_t* p = b.Pixel(x, y);
      if (r > 60) continue;
      // Taking the absolute value of dx draws both eyes with one test, 20 pixels to either side of
      // the centre.
      bool eye = std::hypot(std::abs(dx) - 20, dy + 14) < 8;
      // The mouth is the part of a ring between radii 30 and 38 that lies more than 8 rows past
      // the centre.
      bool smile = r > 30 && r < 38 && dy > 8;
      bool dark = eye || smile;
      p[0] = dark ? 40 : 250;
      p[1] = dark ? 30 : 160;
      p[2] = 60;
      p[3] = 255;
    }
  return engine::Sprites::FromBitmap(std::move(b), "Face");
}

// Builds the popup on a canvas in an off-screen world; each test brings it to a resting state and
// then hands the frame to ExpectGolden. The popup belongs to its game object in the world, so the
// pointer kept here is not freed.
class DialoguePopupGoldenTest : public ::testing::Test {
 protected:
  DialoguePopupGoldenTest() : world(640, 360) {
    dialogue_test::LoadTable({{"TX_Park_MainStart_1", "Hello, friend! Can you help me find my red ball?"},
                              {"TX_Park_MainStart_2", "It rolled away!"},
                              {"TX_Park_MainEnd_1", "Hooray! You found them all!"}});
    engine::GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();
    world.engine->clearColor = {0.55f, 0.78f, 0.62f, 1};  // stands in for the level picture
    engine::GameObject* canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    // The 640x360 world is a third of the reference size in both directions, so the scale is 1/3
    // whatever this weight is.
    scaler->matchWidthOrHeight = 0.5f;
    popup = BuildDialoguePopup(static_cast<engine::RectTransform*>(canvas->transform()));
    popup->dialoguesCreator = std::make_shared<DialoguesCreator>();
    // Reads the keys of the table loaded at the top of the constructor; run before that load, it
    // would find no dialogue to show.
    popup->dialoguesCreator->RefreshKeys();
    popup->characters = {{CharacterName::Torvex, Face()}};
    world.Step();
  }
  ~DialoguePopupGoldenTest() override { engine::Localization::Reset(); }

  void ExpectGolden(const std::string& name) {
    auto frame = world.Frame();
    // The assert leaves only this helper, not the calling test, but it keeps an empty frame from
    // being dereferenced below.
    ASSERT_TRUE(frame.has_value());
    std::string message;
    EXPECT_TRUE(
        testing_support::MatchesGolden(*frame, std::string(PEEKFIND_TEST_DATA) + "/dialogue/" + name, 2.0, &message))
        << message;
  }

  testing_support::OffscreenWorld world;
  DialogueController* popup = nullptr;
};

TEST_F(DialoguePopupGoldenTest, OpeningDialogue) {
  popup->SetDialogue(CharacterName::Torvex, "Park", GameModeName::Classic);
  // The icon and bubble animate as they open, so the picture is taken after a full second, when
  // they have come to rest.
  world.Run(1.0f);
  ExpectGolden("popup_opening.png");
}

TEST_F(DialoguePopupGoldenTest, ClosingDialogue) {
  popup->SetDialogue(CharacterName::Torvex, "Park", GameModeName::Classic);
  world.Run(1.0f);
  // The opening dialogue is closed and given a second to go, so that no part of it is left in the
  // picture of the closing one.
  popup->Hide();
  world.Run(1.0f);
  popup->CompleteLevelDialog();
  world.Run(1.0f);
  ExpectGolden("popup_closing.png");
}

}  // namespace
