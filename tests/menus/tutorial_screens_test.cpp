// The menu tutorial with the real content and fonts: its caption fits its strip in every language
// on a wide and on a squarer screen, and pictures of each step (and of the lock bubble beside the
// last one) under test-out/menus/tutorial/ for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "Scripts/Managers/LanguageManager.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Menues/GameModeSelector.h"
#include "Scripts/Menues/GameModeSlot_UI.h"
#include "Scripts/Tutorial/TutorialHand.h"
#include "engine/core/Preferences.h"
#include "engine/localization/Language.h"
#include "engine/localization/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/menus/MenuWorld.h"

using namespace engine;
using menus_test::GameWorld;

namespace {

// The hand on screen (templates and hands of ended steps are inactive).
TutorialHand* Hand() { return GameObject::FindObjectOfType<TutorialHand>(); }

TEST(MenuTutorialScreens, TheCaptionFitsInEveryLanguageAndEachStepIsPictured) {
  if (menus_test::BuiltContentDir().empty()) GTEST_SKIP() << "no built content (build the content target)";
  struct Screen {
    int w, h;
    bool pictures;
  };
  for (Screen screen : {Screen{1280, 720, true}, Screen{1024, 768, false}}) {
    std::string size = std::to_string(screen.w) + "x" + std::to_string(screen.h);
    SCOPED_TRACE(size);
    GameWorld g(
        "menu_tutorial_" + size, [] { PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1); }, screen.w, screen.h);
    ASSERT_TRUE(g.RunUntil([] { return Hand() != nullptr; }, 20)) << "no hand on the roulette";
    g.Run(0.5f);
    std::string dir = "menus/tutorial/" + size + "/";
    if (screen.pictures) {
      EXPECT_TRUE(g.Shot(dir + "1_choose_a_friend.png"));
    }

    // Every caption of every language, at the size it is drawn at, in the strip of this screen.
    Text* caption = Hand()->text.get();
    auto* strip = static_cast<RectTransform*>(caption->transform());
    const LocalizationTable& table = Localization::Instance();
    for (int l = 0; l < kLanguageCount; ++l) {
      auto lang = static_cast<Language>(l);
      LanguageManager::Instance->ChangeLanguage(lang);
      for (const char* key : {"Tutorial_PickCharacter", "Tutorial_PickStage", "Tutorial_PickMode"}) {
        caption->SetText(table.GetText(key, lang));
        Vector2 drawn = caption->renderedSize();
        EXPECT_LE(drawn.x, strip->rect().width + 0.5f) << LanguageName(lang) << " " << key << ": " << caption->text();
        EXPECT_LE(drawn.y, strip->rect().height + 0.5f) << LanguageName(lang) << " " << key << ": " << caption->text();
      }
    }
    LanguageManager::Instance->ChangeLanguage(Language::English);
    if (!screen.pictures) continue;
    g.Run(0.2f);

    g.TapAt(GameWorld::ScreenPoint(Hand()->pressButton->gameObject()));
    ASSERT_TRUE(g.RunUntil([] { return Hand() != nullptr; }, 3)) << "no hand on the stage cards";
    g.Run(0.5f);
    EXPECT_TRUE(g.Shot(dir + "2_tap_a_place.png"));
    g.TapAt(GameWorld::ScreenPoint(Hand()->pressButton->gameObject()));
    ASSERT_TRUE(g.RunUntil([] { return Hand() != nullptr; }, 3)) << "no hand on the modes";
    g.Run(0.5f);
    EXPECT_TRUE(g.Shot(dir + "3_tap_a_game.png"));
    auto* modes = GameObject::FindObjectOfType<GameModeSelector>();
    g.Tap(modes->gameModes[2]->blockButton->gameObject());
    g.Run(0.6f);
    EXPECT_TRUE(modes->toastRect->gameObject()->activeInHierarchy());
    EXPECT_TRUE(g.Shot(dir + "4_tap_a_game_and_the_lock_bubble.png"));
  }
}

}  // namespace
