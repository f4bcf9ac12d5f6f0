/*
 * Works out one tap at a time in the menu scene from what is on screen when it is asked. NextTap
 * first follows a tutorial hand; without one it takes a target from NextLevel, locates its
 * character and stage with Find, and steers the open menu towards them. TapPoint turns the chosen
 * element into a screen point or nothing, so a covered or disabled control gives no tap. Between
 * calls the object keeps the last hand position, the problem text and whether the end was logged.
 */
#include "Scripts/MenuAutoplay.h"

#include <cstdlib>

#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Menues/CharacterSelector.h"
#include "Scripts/Menues/GameModeSelector.h"
#include "Scripts/Menues/GameModeSlot_UI.h"
#include "Scripts/Menues/LevelSelector.h"
#include "Scripts/Menues/MainScreen.h"
#include "Scripts/Menues/UI_Level.h"
#include "Scripts/Tutorial/MainScreenTutorialInitializer.h"
#include "Scripts/Tutorial/TutorialHand.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Services.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace {

// Inactive descendants are searched too, so a hidden button can be found here; TapPoint then turns
// it down.
GameObject* Child(Component* under, const std::string& name) {
  if (!under) return nullptr;
  for (Transform* t : under->GetComponentsInChildren<Transform>(true))
    if (t->gameObject()->name == name) return t->gameObject();
  return nullptr;
}

// The remainder in C++ keeps the sign of x, so n is added before the second one: x = -3 with n = 5
// gives -3, then 2. An n of 0 gives 0 instead of a division by zero.
int Mod(int x, int n) { return n <= 0 ? 0 : ((x % n) + n) % n; }

struct Place {
  int character = -1, stage = -1;
};

Place Find(const std::vector<CharacterInfo*>& characters, const SceneLevelInfo* level) {
  for (size_t c = 0; c < characters.size(); ++c)
    if (CharacterInfo* info = characters[c])
      for (size_t s = 0; s < info->levelGroup.size(); ++s)
        for (SceneLevelInfo* l : info->levelGroup[s].levels)
          if (l == level) return {static_cast<int>(c), static_cast<int>(s)};
  return {};
}

const SceneLevelInfo* MainLevel(const CharacterInfo::SceneLevel& stage) {
  return stage.levels.empty() ? nullptr : stage.levels.front();
}

}  // namespace

SceneLevelInfo* MenuAutoplay::NextLevel(const std::vector<CharacterInfo*>& characters,
                                        const std::function<bool(const std::string&)>& isCompleted) {
  for (CharacterInfo* character : characters) {
    if (!character) continue;
    for (const CharacterInfo::SceneLevel& stage : character->levelGroup) {
      const SceneLevelInfo* main = MainLevel(stage);
      if (!main) continue;
      bool open = true;  // the main level; the others once it was completed
      // The first pass returns an uncompleted main level, so the others are reached only after it
      // is done: for A, B, C with A and B completed, the result is C. Null entries after the first
      // are passed over.
      for (SceneLevelInfo* level : stage.levels) {
        if (level && open && !isCompleted(level->id)) return level;
        open = isCompleted(main->id);
      }
    }
  }
  return nullptr;
}

SceneLevelInfo* MenuAutoplay::NextLevel() {
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return nullptr;
  SaveManager* save = SaveManager::Instance.get();
  // Without a manager or a record this stays null and no level counts as completed, so the choice
  // starts at the first level.
  GameData* data = save ? save->gameData() : nullptr;
  return NextLevel(gm->CharacterLevels, [data](const std::string& id) {
    const GameData::LevelProgress* p = data ? data->GetLevelInfo(id) : nullptr;
    return p && p->wasCompleted;
  });
}

std::optional<Vector2> MenuAutoplay::TapPoint(GameObject* element) {
  auto* rt = element && element->activeInHierarchy() ? dynamic_cast<RectTransform*>(element->transform()) : nullptr;
  Canvas* canvas = rt ? element->GetComponentInParent<Canvas>() : nullptr;
  if (!canvas) return std::nullopt;
  Vector2 centre = rt->rect().center();
  Vector2 p = canvas->rootCanvas()->WorldToScreenPoint(rt->TransformPoint({centre.x, centre.y, 0}));
  // The far edges count as outside: at a width of 1080, x = 1079 passes and x = 1080 does not.
  if (p.x < 0 || p.y < 0 || p.x >= static_cast<float>(Screen::width()) || p.y >= static_cast<float>(Screen::height()))
    return std::nullopt;
  if (auto* button = element->GetComponent<Button>();
      button && !(button->isActiveAndEnabled() && button->IsInteractable()))
    return std::nullopt;
  std::vector<RaycastResult> hits = EventSystem::RaycastAll(p);
  if (hits.empty() || !hits.front().gameObject) return std::nullopt;
  // The front hit may be another object than the element, so the object that handles its click is
  // compared, not the hit itself.
  if (EventSystem::GetEventHandler<IPointerClickHandler>(hits.front().gameObject.get()) != element) return std::nullopt;
  return p;
}

std::optional<Vector2> MenuAutoplay::HandTap(TutorialHand* hand) {
  Button* own = hand ? hand->pressButton.get() : nullptr;
  std::optional<Vector2> p = own ? TapPoint(own->gameObject()) : std::nullopt;
  // The hand lands on its target at once, but the target (or the camera under it) may still be
  // on its way: press once it stays put.
  bool settled = p && lastHand_ && Vector2::Distance(*p, *lastHand_) < 1.0f;
  // Stored even when empty, so a hand that vanishes or gets covered needs two close readings
  // again. Going from (100, 200) to (140, 200) gives no tap; a next reading of (140.5, 200) gives
  // one.
  lastHand_ = p;
  return settled ? p : std::nullopt;
}

std::optional<Vector2> MenuAutoplay::Tap(std::optional<Vector2> at, const std::string& what) {
  if (at) Log::Info("Autoplay: tap " + what);
  return at;
}

std::optional<Vector2> MenuAutoplay::NextTap() {
  MenuManager* menus = GameObject::FindObjectOfType<MenuManager>();
  // Nothing here clears the problem text, so once stuck() is true this object gives no more taps.
  if (!menus || !menus->started() || stuck()) return std::nullopt;

  // The first runs: the menu tutorial shows the way, one hand at a time.
  if (TutorialHand* hand = GameObject::FindObjectOfType<TutorialHand>()) return Tap(HandTap(hand), "the tutorial hand");
  lastHand_.reset();
  // The tutorial is still pending but shows no hand yet; a tap now could run ahead of it, so this
  // waits.
  if (GameObject::FindObjectOfType<MainScreenTutorialInitializer>() &&
      PlayerPrefs::GetInt(SaveKey::MAIN_SCENE_TUTORIAL, 0) == 0)
    return std::nullopt;

  SceneLevelInfo* target = NextLevel();
  GameManager* gm = GameManager::Instance.get();
  if (!target || !gm) {
    if (!allDoneLogged_) Log::Info("Autoplay: every level is completed");
    allDoneLogged_ = true;
    return std::nullopt;
  }
  const std::vector<CharacterInfo*>& characters = gm->CharacterLevels;
  Place place = Find(characters, target);
  if (place.character < 0) return std::nullopt;
  CharacterInfo* character = characters[static_cast<size_t>(place.character)];

  GameObject* current = menus->CurrentMenu();
  MainScreen* main = menus->mainScreen.get();
  CharacterSelector* roulette = menus->characterRoullete.get();
  GameModeSelector* modes = menus->gameModeSelector.get();

  if (!current || (main && current == main->gameObject())) return Tap(TapPoint(Child(main, "Play")), "Play");

  if (roulette && current == roulette->gameObject()) {
    // CharacterSelector gives its slot moves this id. Its index changes before they end while the
    // cards are loaded only afterwards, so a tap during the turn could hit a card of the previous
    // character.
    if (Tweens::IsTweening("Transition")) return std::nullopt;
    int n = static_cast<int>(roulette->Characters().size());
    int shown = roulette->currentCharacterIndex;
    if (shown < 0 || shown >= n || roulette->Characters()[static_cast<size_t>(shown)] != character) {
      // The shorter way round; the next arrow turns the other way on an inverted roulette.
      int ahead = Mod(place.character - shown, n);
      // With n = 5, shown = 4 and the target at 1, ahead is Mod(-3, 5) = 2 against 3 the other
      // way, so the roulette goes forward. A tie goes forward too.
      bool forward = ahead <= n - ahead;
      return forward != roulette->invertDirection
                 ? Tap(TapPoint(Child(roulette, "Next")), "the roulette's next arrow")
                 : Tap(TapPoint(Child(roulette, "Previous")), "the roulette's previous arrow");
    }
    // The target's card, else the nearest card in view: the mode selector's arrows go on from there.
    LevelSelector* cards = roulette->levelSelector.get();
    if (!cards) return std::nullopt;
    std::optional<Vector2> best;
    const SceneLevelInfo* bestLevel = nullptr;
    int bestDistance = 0;
    for (const Ref<UI_Level>& card : cards->slotLevel) {
      Place at = card ? Find(characters, card->levelTarget) : Place{};
      if (at.character != place.character) continue;
      int distance = std::abs(at.stage - place.stage);
      if (best && distance >= bestDistance) continue;
      // The distance is recorded only for a card that can be tapped, so a nearer card out of view
      // does not win. For target stage 4 with stages 1 to 3 in view, stage 3 is chosen.
      if (std::optional<Vector2> p = TapPoint(card->gameObject())) {
        best = p;
        bestLevel = card->levelTarget;
        bestDistance = distance;
      }
    }
    return best ? Tap(best, "the stage card of " + bestLevel->id) : std::nullopt;
  }

  if (modes && current == modes->gameObject()) {
    if (modes->currentCharacter != character) return Tap(TapPoint(Child(modes, "Back")), "Back");
    // A level that is not listed gives stage -1, which lies before any target stage, so the next
    // arrow is tapped.
    int shown = Find(characters, modes->currentLevel).stage;
    if (shown < place.stage) return Tap(TapPoint(Child(modes, "NextStage")), "the next stage arrow");
    if (shown > place.stage) return Tap(TapPoint(Child(modes, "PreviousStage")), "the previous stage arrow");
    for (const Ref<GameModeSlot_UI>& slot : modes->gameModes) {
      if (!slot || slot->levelId() != target->id) continue;
      if (!slot->available()) {
        // Filling the problem text makes stuck() true and ends the tapping; otherwise each later
        // call would arrive at this same locked slot.
        problem_ = target->id + " is locked in the mode selector although its stage's main level was completed";
        Log::Error("Autoplay: " + problem_);
        return std::nullopt;
      }
      return Tap(TapPoint(slot->playButton ? slot->playButton->gameObject() : nullptr), "the mode " + target->id);
    }
    problem_ = "the mode selector has no slot for " + target->id;
    Log::Error("Autoplay: " + problem_);
  }
  return std::nullopt;
}
