// Every object word of every language in a real word slot of a Words level, measured by the real
// fonts: a word either stands whole in the slot's window, or it scrolls cleanly, starting with its
// first letter in view, each copy wide enough for the word and the copies apart, so that one
// scrolling cycle ends exactly where the next copy began.
#include <gtest/gtest.h>

#include <algorithm>

#include "Scripts/Content/GameContent.h"
#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/Gameplay/UI_ItemSlot.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/LanguageManager.h"
#include "Scripts/Managers/LevelManager.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/UI_ItemSlotTextContainer.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/localization/Language.h"
#include "engine/localization/Localization.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/menus/MenuWorld.h"

using namespace engine;
using menus_test::GameWorld;

namespace {

struct Span {
  float left, right;
};
// Where a label's ink lies in the window's own units: its text is centred in its rectangle.
Span Ink(Text* label, RectTransform* window) {
  auto* rt = static_cast<RectTransform*>(label->transform());
  Vector2 c = rt->rect().center();
  float x = window->InverseTransformPoint(rt->TransformPoint({c.x, c.y, 0})).x;
  float half = label->preferredWidth() * 0.5f;
  return {x - half, x + half};
}

bool Playing() {
  Scene* s = SceneManager::GetActiveScene();
  LevelManager* lm = LevelManager::Instance.get();
  return s && s->name() == "Gameplay" && lm && lm->objectives && !lm->objectives->currentSlots.empty();
}

class WordsSweep : public ::testing::Test {
 protected:
  void SetUp() override {
    if (menus_test::BuiltContentDir().empty()) GTEST_SKIP() << "no built content (build the content target)";
    g = std::make_unique<GameWorld>("words_sweep", [] {
      PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
      PlayerPrefs::SetInt(SaveKey::MAIN_SCENE_TUTORIAL, 1);
    });
    ASSERT_TRUE(g->RunUntil([] { return GameObject::FindObjectOfType<MenuManager>() != nullptr; }, 15));
    SceneLevelInfo* level = GameContent::Instance().FindLevel("Pellam_SandyBeach_Words");
    ASSERT_NE(level, nullptr);
    GameManager::Instance->PlayLevel(level);
    ASSERT_TRUE(g->RunUntil(Playing, 15));
    g->Run(0.3f);
    words = LevelManager::Instance->objectives->currentSlots[0]->itemDescription.get();
    ASSERT_NE(words, nullptr);
    ASSERT_GE(words->texts.size(), 2u);
    window = words->mask.get();
  }
  std::unique_ptr<GameWorld> g;
  UI_ItemSlotTextContainer* words = nullptr;
  RectTransform* window = nullptr;
};

TEST_F(WordsSweep, EveryWordOfEveryLanguageFitsOrScrollsCleanly) {
  const LocalizationTable& table = Localization::Instance();
  int checked = 0, scrolling = 0;
  for (int l = 0; l < kLanguageCount; ++l) {
    auto lang = static_cast<Language>(l);
    LanguageManager::Instance->ChangeLanguage(lang);
    for (const std::string& key : table.keys()) {
      if (key.rfind("Word_", 0) != 0) continue;
      std::string word = table.GetText(key, lang);
      words->SetText(word);  // measured and laid out at once
      Text* first = words->texts[0].get();
      Text* copy = words->texts[1].get();
      float p = first->preferredWidth();
      Rect w = window->rect();
      Span a = Ink(first, window);
      SCOPED_TRACE(LanguageName(lang) + " " + key + " \"" + first->text() + "\" " + std::to_string(p) + " in " +
                   std::to_string(w.width));
      ++checked;
      if (!words->isMovementActive) {
        EXPECT_GE(a.left, w.x - 0.5f) << "a still word cut at the left";
        EXPECT_LE(a.right, w.xMax() + 0.5f) << "a still word cut at the right";
        continue;
      }
      ++scrolling;
      Span b = Ink(copy, window);
      auto* firstRt = static_cast<RectTransform*>(first->transform());
      EXPECT_GE(firstRt->rect().width, p - 0.5f) << "the word spills out of its own label";
      EXPECT_GE(a.left, w.x - 0.5f) << "the first letter is out of view when the scroll begins";
      EXPECT_GE(b.left - a.right, words->hlg->spacing - 1) << "the copy runs into the word";
      EXPECT_NEAR(b.left - a.left, words->midlePoint, 1.0f) << "the cycle does not end where the copy began";
    }
  }
  EXPECT_EQ(checked, kLanguageCount * 156);
  EXPECT_GT(scrolling, 0);
  std::printf("%d words, %d of them scroll\n", checked, scrolling);
}

// The two English words of this level that were never seen whole, scrolled for real: in one cycle
// the first letter and the last one each come into view, and at the jump back by one cycle the
// copy stands where the word stood.
TEST_F(WordsSweep, SunglassesAndWatermelonScrollIntoViewFromEndToEnd) {
  LanguageManager::Instance->ChangeLanguage(Language::English);
  Rect w = window->rect();
  for (const char* key : {"Word_Sunglasses", "Word_Watermelon"}) {
    SCOPED_TRACE(key);
    words->SetText(Localization::Instance().GetText(key));
    g->Step();
    ASSERT_TRUE(words->isMovementActive) << "wider than the window at this font size";
    Text* first = words->texts[0].get();
    Text* copy = words->texts[1].get();
    float startSeen = -1e9f, endSeen = 1e9f;
    float before = Ink(first, window).left, copyBefore = Ink(copy, window).left;
    bool wrapped = false;
    for (int i = 0; i < 600 && !wrapped; ++i) {
      g->Step();
      Span now = Ink(first, window);
      startSeen = std::max(startSeen, now.left);
      endSeen = std::min(endSeen, now.right);
      float after = now.left;
      if (after > before + 1) {
        // The jump: the word is now where its copy was a frame ago, less one frame's travel.
        EXPECT_NEAR(after, copyBefore, words->moveSpeed * g->world->dt + 1.5f);
        wrapped = true;
      }
      before = after;
      copyBefore = Ink(copy, window).left;
    }
    EXPECT_TRUE(wrapped) << "the word never went round";
    EXPECT_GE(startSeen, w.x - 0.5f) << "its first letter never came into view";
    EXPECT_LE(endSeen, w.xMax() + 0.5f) << "its last letter never came into view";
  }
}

}  // namespace
