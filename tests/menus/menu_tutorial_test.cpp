// The first-run menu tutorial played by a child who does not always follow the hand, on the real
// menu scene: a press on what the hand points at (or on another control that does the same) counts
// as following it, a step whose control has gone ends, no hand is ever shown over a menu it does
// not belong to, and the tutorial does not come back on the next visit. Its caption stands clear of
// every text, button and bubble of the menus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Managers/TutorialManager.h"
#include "Scripts/Menues/CharacterSelector.h"
#include "Scripts/Menues/GameModeSelector.h"
#include "Scripts/Menues/GameModeSlot_UI.h"
#include "Scripts/Menues/LevelSelector.h"
#include "Scripts/Menues/UI_Level.h"
#include "Scripts/Tutorial/MainScreenTutorialInitializer.h"
#include "Scripts/Tutorial/MenuHandObjective.h"
#include "Scripts/Tutorial/TutorialHand.h"
#include "engine/core/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/menus/MenuFixture.h"

using namespace engine;
using menus_test::MenuScene;

namespace {

struct FirstVisit {
  explicit FirstVisit(int mainSceneFlag = 0) {
    PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
    PlayerPrefs::SetInt(SaveKey::MAIN_SCENE_TUTORIAL, mainSceneFlag);
    scene.Build();
  }
  TutorialManager* steps() const {
    GameObject* go = scene.Find("MainScreenTutorialSteps");
    return go ? go->GetComponent<TutorialManager>() : nullptr;
  }
  int step() const { return steps() ? steps()->currentObjectiveIndex : -1; }
  MenuHandObjective* running() const {
    TutorialManager* m = steps();
    if (!m || m->currentObjectiveIndex < 0 || m->currentObjectiveIndex >= static_cast<int>(m->objectives.size()))
      return nullptr;
    return dynamic_cast<MenuHandObjective*>(m->objectives[static_cast<size_t>(m->currentObjectiveIndex)].get());
  }
  /// The hands on screen.
  std::vector<TutorialHand*> hands() const {
    std::vector<TutorialHand*> out;
    if (GameObject* layer = scene.Find("TutorialLayer"))
      for (TutorialHand* h : layer->GetComponentsInChildren<TutorialHand>())
        if (h->gameObject()->activeInHierarchy()) out.push_back(h);
    return out;
  }
  TutorialHand* hand() const {
    auto all = hands();
    return all.empty() ? nullptr : all.front();
  }
  /// Frames for `seconds`, each checked: at most one hand, and only over the running step's
  /// target, which is showing.
  void Run(float seconds) {
    double end = scene.world.engine->time() + seconds - 1e-6;
    while (scene.world.engine->time() < end) {
      scene.world.Step();
      auto shown = hands();
      ASSERT_LE(shown.size(), 1u) << "two hands at once";
      if (shown.empty()) continue;
      MenuHandObjective* s = running();
      ASSERT_NE(s, nullptr) << "a hand with no step running";
      ASSERT_EQ(s->hand.get(), shown.front()) << "a hand left from an earlier step";
      ASSERT_TRUE(s->target && s->target->activeInHierarchy()) << "a hand over a menu that is not showing";
    }
  }
  void Tap(GameObject* element) { scene.Tap(element); }
  void PressHand() { scene.world.Tap(MenuScene::Centre(hand()->pressButton->gameObject())); }
  GameObject* Card(size_t i) const { return scene.roulette()->levelSelector->slotLevel[i]->gameObject(); }
  GameObject* Mode(int i) const {
    GameModeSlot_UI* slot = scene.modes()->gameModes[static_cast<size_t>(i)].get();
    return (slot->available() ? slot->playButton : slot->blockButton)->gameObject();
  }
  int done() const { return PlayerPrefs::GetInt(SaveKey::MAIN_SCENE_TUTORIAL, 0); }

  MenuScene scene;
};

TEST(MenuTutorial, FollowingEveryHandEndsOnTheModeAndSetsTheFlag) {
  FirstVisit v;
  v.Run(1.2f);
  ASSERT_EQ(v.scene.current(), "CharacterSelector");
  ASSERT_NE(v.hand(), nullptr);
  EXPECT_EQ(v.step(), 0);
  v.PressHand();
  v.Run(1.2f);
  EXPECT_EQ(v.step(), 1);
  v.PressHand();  // on the first card: its modes open
  v.Run(1.2f);
  EXPECT_EQ(v.scene.current(), "GameModeSelector");
  EXPECT_EQ(v.step(), 2);
  v.PressHand();
  v.Run(0.2f);
  EXPECT_EQ(v.scene.game->currentLevel, v.scene.level(0, 0, 0));
  EXPECT_EQ(v.done(), 1);
  EXPECT_TRUE(v.hands().empty());
}

// The child goes their own way: what they press, and where the tutorial stands after.
TEST(MenuTutorial, PressingTheControlsDirectlyFollowsTheSteps) {
  struct Case {
    const char* what;
    std::function<void(FirstVisit&)> play;
  } cases[] = {
      {"a stage card while the hand is on the roulette, then the main mode",
       [](FirstVisit& v) {
         v.Run(1.2f);
         ASSERT_NE(v.hand(), nullptr);
         v.Tap(v.Card(0));
         v.Run(0.1f);
         EXPECT_EQ(v.scene.current(), "GameModeSelector");
         EXPECT_TRUE(v.hands().empty()) << "the roulette's hand went with the roulette";
         v.Run(1.2f);
         EXPECT_EQ(v.step(), 2) << "the stage step ended: its cards are not showing";
         ASSERT_NE(v.hand(), nullptr);
         v.Tap(v.Mode(0));  // through the ring: the hand passes it on
       }},
      {"another stage card before the hand is down, then another open mode",
       [](FirstVisit& v) {
         // Every mode of the second stage is open: its main mode was completed.
         v.scene.progress().AddItemCollected(v.scene.level(0, 1, 0)->id, 1, 0);
         v.scene.progress().GetLevelInfo(v.scene.level(0, 1, 0)->id)->wasCompleted = true;
         v.Run(1.2f);
         v.PressHand();
         v.Run(0.3f);  // the stage step has begun; its hand is not down yet
         EXPECT_TRUE(v.hands().empty());
         v.Tap(v.Card(1));
         v.Run(1.2f);
         EXPECT_EQ(v.scene.current(), "GameModeSelector");
         EXPECT_EQ(v.step(), 2);
         v.Tap(v.Mode(3));  // Flashlight, not the mode the hand is on
       }},
      {"back from the modes while the hand is on them",
       [](FirstVisit& v) {
         v.Run(1.2f);
         v.Tap(v.Card(0));
         v.Run(1.5f);
         ASSERT_NE(v.hand(), nullptr);
         v.Tap(v.scene.Find(v.scene.Find("GameModeSelector"), "Back"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int flag = 0;
    {
      FirstVisit v;
      c.play(v);
      v.Run(1.5f);
      EXPECT_TRUE(v.hands().empty());
      EXPECT_EQ(v.done(), 1) << "the tutorial was not ended";
      flag = v.done();
    }
    // The next visit opens on the main screen, with no tutorial.
    FirstVisit next(flag);
    next.Run(2);
    EXPECT_EQ(next.scene.current(), "MainScreen");
    EXPECT_EQ(next.steps(), nullptr);
    EXPECT_TRUE(next.hands().empty());
  }
}

// The caption of every step against every text, button and bubble on screen with it, the lock
// bubble included (a locked mode pressed while the hand is on the main mode).
TEST(MenuTutorial, TheCaptionOverlapsNoTextButtonOrBubble) {
  struct Box {
    std::string name;
    Rect r;
  };
  auto worldRect = [](RectTransform* rt) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    return Rect::MinMax(c[0].x, c[0].y, c[2].x, c[2].y);
  };
  auto others = [&](FirstVisit& v, RectTransform* caption) {
    std::vector<Box> out;
    GameObject* canvas = v.scene.Find("MenuCanvas");
    for (Text* t : canvas->GetComponentsInChildren<Text>())
      if (t->gameObject()->activeInHierarchy() && !t->text().empty() && t->transform() != caption)
        out.push_back(
            {t->gameObject()->name + " \"" + t->text() + "\"", worldRect(static_cast<RectTransform*>(t->transform()))});
    for (Button* b : canvas->GetComponentsInChildren<Button>())
      if (b->gameObject()->activeInHierarchy() && b != v.hand()->pressButton.get())
        out.push_back({"button " + b->gameObject()->name, worldRect(static_cast<RectTransform*>(b->transform()))});
    for (const char* panel : {"NamePlate", "Toast"})
      if (GameObject* p = v.scene.Find(panel); p && p->activeInHierarchy())
        out.push_back({panel, worldRect(static_cast<RectTransform*>(p->transform()))});
    return out;
  };
  for (Vector2 screen : {Vector2{1920, 1080}, Vector2{1280, 720}, Vector2{1024, 768}}) {
    SCOPED_TRACE(testing::Message() << screen);
    FirstVisit v;
    v.scene.world.null.renderer.Resize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    int checked = 0;
    auto check = [&](const char* when) -> bool {
      SCOPED_TRACE(when);
      if (!v.hand()) {
        ADD_FAILURE() << "no hand";
        return false;
      }
      auto* caption = static_cast<RectTransform*>(v.hand()->text->transform());
      EXPECT_TRUE(caption->gameObject()->activeInHierarchy());
      Rect mine = worldRect(caption);
      bool toast = false;
      for (const Box& b : others(v, caption)) {
        EXPECT_FALSE(mine.Overlaps(b.r)) << "over " << b.name;
        toast |= b.name == "Toast";
        ++checked;
      }
      return toast;
    };
    v.Run(1.2f);
    check("choose a friend");
    v.PressHand();
    v.Run(1.2f);
    check("tap a place");
    v.PressHand();
    v.Run(1.2f);
    check("tap a game");
    v.Tap(v.Mode(2));
    v.Run(0.4f);
    EXPECT_TRUE(check("tap a game, with the lock bubble")) << "the bubble did not show";
    EXPECT_GT(checked, 20);
  }
}

}  // namespace
