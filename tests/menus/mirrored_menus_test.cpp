// The menus in right-to-left languages: a mirror image of the left-to-right screens (corner
// buttons, the roulette's neighbours, arrows and swipe, the stage cards' order), English as it
// always was, and a switch of language in the settings that lays the menus out again.
#include <gtest/gtest.h>

#include "Scripts/CharacterSlot.h"
#include "Scripts/Managers/LanguageManager.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Menues/CharacterSelector.h"
#include "Scripts/Menues/LevelSelector.h"
#include "Scripts/Menues/SettingsMenu.h"
#include "Scripts/Menues/SlideBotsRoulette.h"
#include "Scripts/Menues/UI_Level.h"
#include "Scripts/Scenes/Menus/MainScreenScene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "tests/menus/MenuFixture.h"

using namespace engine;
using menus_test::MenuScene;

namespace {
float X(GameObject* o) { return MenuScene::Centre(o).x; }
}  // namespace

TEST(MirroredMenus, RightToLeftLanguagesMirrorTheScreensAndTheRoulette) {
  struct Case {
    Language language;
    bool mirrored;
  } cases[] = {{Language::English, false}, {Language::Arabic, true}, {Language::Hebrew, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(LanguageName(c.language));
    MenuScene scene;
    LanguageManager::Instance->ChangeLanguage(c.language);
    scene.Build();
    // Main screen: the settings at the top right, the grown-ups' buttons at the top left.
    EXPECT_EQ(X(scene.Find("Settings")) < 960, c.mirrored);
    EXPECT_EQ(X(scene.Find("Privacy")) > 960, c.mirrored);

    scene.menus()->GoToSelectCharacter();
    scene.world.Run(0.5f);
    CharacterSelector* r = scene.roulette();
    GameObject* previous = scene.Find(scene.roulette()->gameObject(), "Previous");
    GameObject* next = scene.Find(scene.roulette()->gameObject(), "Next");
    EXPECT_EQ(X(previous) > 960, c.mirrored);
    EXPECT_EQ(X(next) < 960, c.mirrored);
    // The arrows turn with their places: each points away from the middle.
    float turned = c.mirrored ? -1.0f : 1.0f;
    EXPECT_EQ(previous->transform()->Find("Icon")->localScale().x, turned);
    EXPECT_EQ(next->transform()->Find("Icon")->localScale().x, turned);
    EXPECT_EQ(scene.Find(r->gameObject(), "Back")->transform()->Find("Icon")->localScale().x, turned);
    EXPECT_EQ(X(scene.Find(r->gameObject(), "Back")) > 960, c.mirrored);
    // The next character waits on the side the reading goes to, the previous one behind.
    EXPECT_EQ(r->slots[2]->image->sprite(), scene.character(1)->image);
    EXPECT_EQ(X(r->slots[2]->gameObject()) < 960, c.mirrored);
    EXPECT_EQ(X(r->slots[0]->gameObject()) > 960, c.mirrored);
    // A finger moving right pulls the neighbour on the left into the middle.
    auto* swipe = scene.Find("Roulette")->GetComponent<SlideBotsRoulette>();
    EXPECT_EQ(swipe->next->gameObject(), c.mirrored ? next : previous);
    // The stage cards follow the reading direction: the first stage at the start.
    const auto& cards = r->levelSelector->slotLevel;
    ASSERT_GE(cards.size(), 2u);
    EXPECT_EQ(X(cards[0]->gameObject()) > X(cards[1]->gameObject()), c.mirrored);
  }
}

TEST(MirroredMenus, SwitchingInTheSettingsToARightToLeftLanguageLaysTheMenusOutAgain) {
  MenuScene scene;
  MainScreenScene::Register();
  LanguageManager::Instance->ChangeLanguage(Language::French);
  scene.Build();
  EXPECT_GT(X(scene.Find("Settings")), 960);
  scene.settings()->OpenMenu();
  scene.world.Steps(2);
  LanguageManager::Instance->ChangeLanguage(Language::German);  // the same direction: kept
  scene.world.Steps(3);
  EXPECT_GT(X(scene.Find("Settings")), 960);
  LanguageManager::Instance->ChangeLanguage(Language::Arabic);
  scene.world.Run(1.0f);
  EXPECT_LT(X(scene.Find("Settings")), 960);
  // The settings stay open to go on choosing, and turn the menus back for English.
  ASSERT_NE(scene.settings(), nullptr);
  EXPECT_TRUE(scene.settings()->menuContainer->activeInHierarchy());
  LanguageManager::Instance->ChangeLanguage(Language::English);
  scene.world.Run(1.0f);
  EXPECT_GT(X(scene.Find("Settings")), 960);
}
