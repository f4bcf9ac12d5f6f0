// The roulette's name plate speaks the player's script: each language spells a character's name
// as its dialogues do (the built content), a language switch respells the plate, and no label
// breaks a line inside the names of the language in use.
#include <gtest/gtest.h>

#include <algorithm>

#include "Scripts/Managers/LanguageManager.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Menues/CharacterSelector.h"
#include "engine/core/Preferences.h"
#include "engine/localization/Language.h"
#include "engine/ui/Text.h"
#include "tests/menus/MenuWorld.h"

using namespace engine;
using menus_test::GameWorld;

// Walks one booted game through ten languages and reads the roulette's name plate for the first
// two characters in each. The start-up lambda stores both tutorial keys as 1, and the roulette is
// opened once and stays open across the language changes. Each round depends on the order of
// change language, return to the first character, wait, then read. It ends with the list of names
// that text layout must not split.
TEST(NamePlates, EachLanguageSpellsTheNameAsItsDialoguesDo) {
  if (menus_test::BuiltContentDir().empty()) GTEST_SKIP() << "no built content (build the content target)";
  GameWorld g("name_plates", [] {
    PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
    PlayerPrefs::SetInt(SaveKey::MAIN_SCENE_TUTORIAL, 1);
  });
  auto menus = [] { return GameObject::FindObjectOfType<MenuManager>(); };
  // The manager may not exist in the first frames, so the null check has to come before started().
  ASSERT_TRUE(g.RunUntil([&] { return menus() && menus()->started(); }, 15));
  menus()->GoToSelectCharacter();
  g.Run(0.6f);
  CharacterSelector* roulette = menus()->characterRoullete.get();
  struct Case {
    Language language;
    const char* torvex;
    const char* kindral;
  } cases[] = {
      {Language::English, "Torvex", "Kindral"},
      {Language::Japanese, "トルベックス", "キンドラル"},
      {Language::Arabic, "تورفكس", "كيندرال"},
      {Language::Hebrew, "טורבקס", "קינדרל"},
      {Language::Simplified_Chinese, "托维克斯", "金德拉"},
      {Language::Traditional_Chinese, "托維克斯", "金德拉"},
      {Language::Russian, "Торвекс", "Киндрал"},
      {Language::Greek, "Τόρβεξ", "Κίντραλ"},
      {Language::Korean, "토벡스", "킨드랄"},
      {Language::Thai, "ทอร์เว็กซ์", "คินดรัล"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(LanguageName(c.language));
    LanguageManager::Instance->ChangeLanguage(c.language);
    // The last round ended on index 1. Setting 0 by hand and stepping back and forth lands on 0
    // again, through the same steps a player makes.
    roulette->currentCharacterIndex = 0;
    roulette->Previous();
    roulette->Next();
    g.Run(0.6f);
    EXPECT_EQ(roulette->botNameText->text(), c.torvex);
    roulette->Next();
    g.Run(0.6f);
    EXPECT_EQ(roulette->botNameText->text(), c.kindral);
    const std::vector<std::string>& whole = Text::keepWhole();
    // Five names after every switch, not five more: the old language's names must leave the list,
    // or the second round would find ten.
    EXPECT_EQ(whole.size(), 5u);
    EXPECT_NE(std::find(whole.begin(), whole.end(), c.torvex), whole.end());
    EXPECT_NE(std::find(whole.begin(), whole.end(), c.kindral), whole.end());
  }
}
