/*
 * Shows the saved progress of one game mode and decides whether it can be played. Initialize
 * derives the slot's level id, reads its record from the save and sets the border, the counter and
 * the tick; it then opens or blocks the slot by its main slot's state. Play passes the mode back
 * to the selector, which finds the level.
 */
#include "Scripts/Menues/GameModeSlot_UI.h"

#include "Scripts/LevelId.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Menues/GameModeSelector.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
void Show(Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
}  // namespace

void GameModeSlot_UI::Initialize(const std::string& mainId) {
  levelId_ = LevelId::WithMode(mainId, gameMode);

  SaveManager* save = SaveManager::Instance.get();
  GameData* data = save ? save->gameData() : nullptr;
  const GameData::LevelProgress* record = data ? data->GetLevelInfo(levelId_) : nullptr;
  if (record) {
    wasCompleted_ = record->wasCompleted;
    Show(completeBorder.get(), wasCompleted_);
    int found = record->itemObjective ? static_cast<int>(record->itemObjective->size()) : 0;
    // A missing objective list counts as 0 found. With 2 of 3 the text reads "2/3"; with 3 of 3
    // the tick replaces it.
    bool all = found == record->objectivesCount;
    Show(progressText.get(), !all);
    Show(tickImage.get(), all);
    if (Text* t = progressText.get(); t && !all)
      t->SetText(std::to_string(found) + "/" + std::to_string(record->objectivesCount));
  } else {
    wasCompleted_ = false;
    Show(completeBorder.get(), false);
    Show(progressText.get(), false);
    Show(tickImage.get(), false);
  }
  GameModeSlot_UI* main = mainMode.get();
  // A slot that is its own main is open at once; another needs its main slot completed, and
  // without a main slot it stays blocked.
  SetAbailable(main == this || (main && main->wasCompleted()));
}

void GameModeSlot_UI::SetAbailable(bool value) {
  available_ = value;
  Show(blockButton.get(), !value);
  Show(playButton.get(), value);
  if (Image* img = gameModeImage.get()) img->SetColor(value ? Color(1, 1, 1, 1) : Color(0.5f, 0.5f, 0.5f, 1));
}

void GameModeSlot_UI::Play() {
  if (GameModeSelector* s = gameModeSelector.get()) s->GoToGameplay(gameMode);
}
