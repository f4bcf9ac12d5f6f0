// Every stage name of every language on the real stage cards, measured by the real fonts: a name
// either stands whole inside its card's name window, or it swings far enough that both its start
// and its end come into the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Scripts/Managers/LanguageManager.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Menues/CharacterSelector.h"
#include "Scripts/Menues/LevelSelector.h"
#include "Scripts/Menues/TextSinMovement.h"
#include "Scripts/Menues/UI_Level.h"
#include "engine/core/Preferences.h"
#include "engine/localization/Language.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/menus/MenuWorld.h"

using namespace engine;
using menus_test::GameWorld;

namespace {

MenuManager* Menus() { return GameObject::FindObjectOfType<MenuManager>(); }

// Where a card's name ink lies in its window's own units, at the label's present place.
struct Span {
  float left, right;
};
Span InkInWindow(Text* label) {
  auto* rt = static_cast<RectTransform*>(label->transform());
  float w = rt->rect().width, p = label->preferredWidth();
  // The label is laid out from the window's left edge, its text centred in the label.
  float x = rt->anchoredPosition().x + (w - p) * 0.5f;
  return {x, x + p};
}

TEST(StageNamesSweep, EveryNameOfEveryLanguageIsShownWhole) {
  if (menus_test::BuiltContentDir().empty()) GTEST_SKIP() << "no built content (build the content target)";
  GameWorld g("stage_names_sweep", [] {
    PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
    PlayerPrefs::SetInt(SaveKey::MAIN_SCENE_TUTORIAL, 1);
  });
  ASSERT_TRUE(g.RunUntil([] { return Menus() && Menus()->started(); }, 15));
  Menus()->GoToSelectCharacter();
  g.Run(0.6f);
  CharacterSelector* roulette = Menus()->characterRoullete.get();
  LevelSelector* cards = roulette->levelSelector.get();
  ASSERT_NE(cards, nullptr);
  g.world->dt = 0.05f;  // the swing is slow; coarse frames see its ends well enough

  int names = 0, swinging = 0;
  for (int l = 0; l < kLanguageCount; ++l) {
    auto lang = static_cast<Language>(l);
    LanguageManager::Instance->ChangeLanguage(lang);
    for (CharacterInfo* character : roulette->Characters()) {
      cards->LoadLevels(character->levelGroup);
      size_t shown = std::min(cards->slotLevel.size(), character->levelGroup.size());
      // Per card: the furthest right its start came, the furthest left its end came, and whether it moved.
      std::vector<float> startAt(shown, -1e9f), endAt(shown, 1e9f);
      std::vector<bool> moved(shown, false);
      // One rest and one whole swing of the slowest card; the Spanish and Russian cards are also
      // pictured at rest and at the far end of their swing, for a person to look at.
      bool pictured = lang == Language::Spanish || lang == Language::Russian;
      std::string picture = "menus/stage_names/" + LanguageName(lang) + "/" + ToString(character->CharacterName);
      const float dt = g.world->dt;
      for (int frame = 0; static_cast<float>(frame) * dt < 5.0f; ++frame) {
        const float t = static_cast<float>(frame) * dt;
        g.Step();
        if (pictured && std::fabs(t - 0.5f) < 1e-3f) g.Shot(picture + "_rest.png");
        if (pictured && std::fabs(t - 2.95f) < 1e-3f) g.Shot(picture + "_swung.png");
        for (size_t i = 0; i < shown; ++i) {
          Span ink = InkInWindow(cards->slotLevel[i]->levelNameText.get());
          if (t > 0 && ink.left != startAt[i] && startAt[i] > -1e9f) moved[i] = true;
          startAt[i] = std::max(startAt[i], ink.left);
          endAt[i] = std::min(endAt[i], ink.right);
        }
      }
      for (size_t i = 0; i < shown; ++i) {
        UI_Level* card = cards->slotLevel[i].get();
        Text* label = card->levelNameText.get();
        float window = static_cast<RectTransform*>(label->transform()->parent())->rect().width;
        SCOPED_TRACE(LanguageName(lang) + " " + card->levelTarget->id + " \"" + label->text() + "\" " +
                     std::to_string(label->preferredWidth()) + " in " + std::to_string(window));
        ++names;
        if (moved[i]) ++swinging;
        EXPECT_GE(startAt[i], -0.5f) << "its start never comes into the window";
        EXPECT_LE(endAt[i], window + 0.5f) << "its end never comes into the window";
      }
    }
  }
  EXPECT_EQ(names, kLanguageCount * 15);
  EXPECT_GT(swinging, 0);
  std::printf("%d stage names, %d of them swing\n", names, swinging);
}

}  // namespace
