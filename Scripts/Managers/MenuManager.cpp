/*
 * Connects the menu screens' events to navigation and to starting a level. Start registers the
 * listeners, then opens the menus according to the stored tutorial flag and the screen the
 * GameManager asks for. Navigation goes through GoToMenu and Back, which hide the old top of the
 * stack and show the new one. PlayLevel passes the chosen level on to the GameManager.
 */
#include "Scripts/Managers/MenuManager.h"

#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Menues/CharacterSelector.h"
#include "Scripts/Menues/GameModeSelector.h"
#include "Scripts/Menues/MainScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"

using namespace engine;

void MenuManager::Start() {
  // Listeners capture this Ref rather than the raw pointer, so an event raised after the manager
  // is gone does nothing.
  Ref<MenuManager> self(this);
  if (CharacterSelector* c = characterRoullete.get())
    c->OnSelectLevel.AddListener([self](CharacterInfo* character, SceneLevelInfo* level) {
      if (MenuManager* m = self.get()) m->GoToGameModeScreen(character, level);
    });
  if (GameModeSelector* g = gameModeSelector.get())
    g->OnPlay.AddListener([self](SceneLevelInfo* level) {
      if (MenuManager* m = self.get()) m->PlayLevel(level);
    });
  int tutorialDone = PlayerPrefs::GetInt(SaveKey::GAMEPLAY_TUTORIAL, 0);
  MainScreen* main = mainScreen.get();
  if (tutorialDone != 0) {
    if (main) {
      main->OnPlay.AddListener([self] {
        if (MenuManager* m = self.get()) m->GoToSelectCharacter();
      });
      menues.emplace_back(main->gameObject());
    }
    GameManager* gm = GameManager::Instance.get();
    MenuScreen screen = gm ? gm->initialScreen : MenuScreen::None;
    if (screen == MenuScreen::GameModeSelector) {
      // The roulette is pushed first so that Back retraces the usual path: the stack becomes main,
      // roulette, mode screen, and two Backs return to main.
      GoToSelectCharacter();
      CharacterSelector* c = characterRoullete.get();
      // gm is not null here: without a GameManager, screen would be None.
      GoToGameModeScreen(c ? c->GetCharacter(gm->currentCharacter) : nullptr, gm->currentLevel);
    } else if (screen == MenuScreen::BotSelector) {
      GoToSelectCharacter();
    }
  } else if (main) {
    // Until the tutorial flag is set, play starts the tutorial level directly and the menu stack
    // stays empty. The level is read at the click, not at registration.
    main->OnPlay.AddListener([self] {
      if (MenuManager* m = self.get()) m->PlayLevel(m->tutorialLevel);
    });
  }
  started_ = true;
}

void MenuManager::GoToMenu(GameObject* nextMenu) {
  // The menu on top is already showing: a second push (the return to the roulette and the
  // menu tutorial both open it) would only make Back land on the same menu.
  if (!nextMenu || (!menues.empty() && menues.back().get() == nextMenu)) return;
  if (!menues.empty())
    if (GameObject* top = menues.back().get()) top->SetActive(false);
  menues.emplace_back(nextMenu);
  nextMenu->SetActive(true);
}

void MenuManager::Back() {
  // The bottom menu stays: popping it would leave the scene with nothing on screen.
  if (menues.size() < 2) return;
  if (GameObject* top = menues.back().get()) top->SetActive(false);
  menues.pop_back();
  if (GameObject* now = menues.back().get()) now->SetActive(true);
}

GameObject* MenuManager::CurrentMenu() const { return menues.empty() ? nullptr : menues.back().get(); }

void MenuManager::GoToSelectCharacter() {
  if (CharacterSelector* c = characterRoullete.get()) GoToMenu(c->gameObject());
}

void MenuManager::GoToGameModeScreen(CharacterInfo* character, SceneLevelInfo* selectedLevel) {
  GameModeSelector* g = gameModeSelector.get();
  if (!g) return;
  GoToMenu(g->gameObject());
  // Runs even when GoToMenu returned early because this screen was already on top, so a new
  // character or level still reaches it.
  g->Initialize(character, selectedLevel);
}

void MenuManager::PlayLevel(SceneLevelInfo* level) {
  GameManager* gm = GameManager::Instance.get();
  if (!gm || !level) return;
  gm->PlayLevel(level);
}
