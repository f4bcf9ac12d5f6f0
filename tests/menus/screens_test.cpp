// Pictures of every menu screen in a left-to-right language, Arabic and Japanese, from the real
// scene on the off-screen renderer (written under test-out/menus/ for a person to look at), and
// the grown-up pages reached through the age gate by taps.
#include <gtest/gtest.h>

#include "Scripts/Managers/LanguageManager.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Menues/AgePanel.h"
#include "Scripts/Menues/GameModeSelector.h"
#include "Scripts/Menues/GameModeSlot_UI.h"
#include "Scripts/Menues/MainScreen.h"
#include "Scripts/Menues/YearSlider.h"
#include "engine/core/Preferences.h"
#include "engine/localization/Language.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "tests/menus/MenuWorld.h"

using namespace engine;
using menus_test::FindObject;
using menus_test::FindUnder;
using menus_test::GameWorld;

namespace {

MenuManager* Menus() { return GameObject::FindObjectOfType<MenuManager>(); }
bool Showing(const char* menu) {
  MenuManager* m = Menus();
  return m && m->CurrentMenu() && m->CurrentMenu()->name == menu && !Tweens::IsTweening("Transition");
}
GameObject* Under(const char* parent, const char* name) { return FindUnder(FindObject(parent), name); }

// One boot for all three languages: the player changes the language and walks the screens again.
TEST(MenuScreens, EveryScreenInThreeLanguages) {
  if (menus_test::BuiltContentDir().empty()) GTEST_SKIP() << "no built content (build the content target)";
  GameWorld g("menu_screens", [] {
    PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
    PlayerPrefs::SetInt(SaveKey::MAIN_SCENE_TUTORIAL, 1);
  });
  ASSERT_TRUE(g.RunUntil([] { return Menus() && Menus()->started(); }, 15));
  size_t pages = 0;
  for (Language lang : {Language::English, Language::Arabic, Language::Japanese}) {
    SCOPED_TRACE(LanguageName(lang));
    LanguageManager::Instance->ChangeLanguage(lang);
    while (Menus()->menues.size() > 1) Menus()->Back();
    g.Run(0.3f);
    std::string dir = "menus/" + LanguageName(lang) + "/";
    EXPECT_TRUE(g.Shot(dir + "1_main.png"));

    g.Tap(Under("MainScreen", "Settings"));
    g.Run(0.3f);
    EXPECT_TRUE(FindObject("SettingsPopup")->activeInHierarchy());
    EXPECT_TRUE(g.Shot(dir + "2_settings.png"));
    g.Tap(Under("SettingsPopup", "Close"));
    g.Run(0.2f);
    EXPECT_FALSE(FindObject("SettingsPopup")->activeInHierarchy());

    // Privacy: a 13-year-old gets nothing; a 14-year-old gets the page.
    g.Tap(Under("MainScreen", "Privacy"));
    g.Run(0.5f);
    GameObject* gate = FindObject("AgePanel");
    ASSERT_TRUE(gate->activeInHierarchy());
    EXPECT_TRUE(g.Shot(dir + "3_age_gate.png"));
    for (int i = 0; i < 13; ++i) g.Tap(Under("AgePanel", "Down"));
    g.Tap(Under("AgePanel", "Ok"));
    g.Run(0.5f);
    EXPECT_FALSE(gate->activeInHierarchy());
    EXPECT_EQ(g.system.openedPages.size(), pages);
    g.Tap(Under("MainScreen", "Privacy"));
    g.Run(0.5f);
    for (int i = 0; i < 14; ++i) g.Tap(Under("AgePanel", "Down"));
    g.Tap(Under("AgePanel", "Ok"));
    g.Run(0.5f);
    ASSERT_EQ(g.system.openedPages.size(), ++pages);
    EXPECT_EQ(g.system.openedPages.back(), "privacy-policy/");

    // More apps: the frame over the page, which itself opens in the browser.
    g.Tap(Under("MainScreen", "MoreApps"));
    g.Run(0.5f);
    for (int i = 0; i < 30; ++i) g.Tap(Under("AgePanel", "Down"));
    g.Tap(Under("AgePanel", "Ok"));
    g.Run(0.5f);
    ASSERT_TRUE(FindObject("MoreAppsPanel")->activeInHierarchy());
    ASSERT_EQ(g.system.openedPages.size(), ++pages);
    EXPECT_EQ(g.system.openedPages.back(), "more-apps/googleplay.html");
    EXPECT_TRUE(g.system.openedUrls.empty());  // the content names no web host
    EXPECT_TRUE(g.Shot(dir + "4_more_apps.png"));
    g.Tap(Under("MoreAppsPanel", "Close"));
    g.Run(0.2f);
    EXPECT_FALSE(FindObject("MoreAppsPanel")->activeInHierarchy());

    g.Tap(Under("MainScreen", "Play"));
    ASSERT_TRUE(g.RunUntil([] { return Showing("CharacterSelector"); }, 2));
    g.Run(0.6f);
    EXPECT_TRUE(g.Shot(dir + "5_roulette.png"));
    g.Tap(Under("CharacterSelector", "Next"));
    g.Run(0.12f);
    EXPECT_TRUE(g.Shot(dir + "6_roulette_turning.png"));
    g.Run(0.6f);

    g.Tap(Under("Content", "Stage0"));
    ASSERT_TRUE(g.RunUntil([] { return Showing("GameModeSelector"); }, 2));
    g.Run(0.3f);
    EXPECT_TRUE(g.Shot(dir + "7_modes.png"));
    auto* modes = GameObject::FindObjectOfType<GameModeSelector>();
    g.Tap(modes->gameModes[3]->blockButton->gameObject());
    g.Run(0.6f);
    EXPECT_TRUE(modes->toastRect->gameObject()->activeInHierarchy());
    EXPECT_TRUE(g.Shot(dir + "8_modes_locked_bubble.png"));
    g.Run(5.5f);
  }
}

}  // namespace
