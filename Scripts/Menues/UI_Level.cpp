/*
 * Fills one stage card from a list of levels and reports clicks on it. SetLevel takes the first
 * level as the target for picture, name and click, while the whole list only sets the total that
 * the completion bar is measured against. The completed part of that bar comes from the saved
 * records through CompletedCount. A click reaches GoToGameMode through Invoke.
 */
#include "Scripts/Menues/UI_Level.h"

#include <algorithm>

#include "Scripts/LevelId.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Menues/FillBar.h"
#include "Scripts/Menues/TextSinMovement.h"
#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// A long name is laid out at its full width from the left edge, so that the name scroller can
// slide its end into view; a short one stays centred in the card's width.
void FitNameWidth(Text* label) {
  auto* rt = dynamic_cast<RectTransform*>(label->transform());
  if (!rt) return;
  // A 250 wide name gets 400 and a 520 wide one keeps 520. The text must be set before this call,
  // since the width is measured from it.
  float width = std::max(label->preferredWidth(), TextSinMovement::kShownWidth);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
}
}  // namespace

// Cuts out the part between the first and second hyphen, or up to the end when there is no second:
// "a-b-c" gives "b", "a-b" gives "b", and "a" stays "a".
std::string UI_Level::ShownName(const std::string& text) {
  size_t first = text.find('-');
  if (first == std::string::npos) return text;
  size_t second = text.find('-', first + 1);
  return text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

int UI_Level::CompletedCount(const std::string& stageKey) {
  SaveManager* save = SaveManager::Instance.get();
  GameData* data = save ? save->gameData() : nullptr;
  if (!data || !data->allLevelData) return 0;
  int count = 0;
  for (const GameData::LevelProgress& p : *data->allLevelData)
    if (p.id && p.id->find(stageKey) != std::string::npos && p.wasCompleted) ++count;
  return count;
}

void UI_Level::SetLevel(const std::vector<SceneLevelInfo*>* levels) {
  if (!levels || levels->empty() || !levels->front()) {
    levelTarget = nullptr;
    if (Image* t = thumbnail.get()) t->SetSprite(nullptr);
    if (Text* t = levelNameText.get()) {
      t->SetText("Nell");
      FitNameWidth(t);
    }
    if (FillBar* f = fillBar.get()) f->Set(0);
  } else {
    levelTarget = levels->front();
    if (Image* t = thumbnail.get()) t->SetSprite(levelTarget->levelThumbnail);
    std::string stageKey = LevelId::Stage(levelTarget->id);
    // An empty key would be found in every id and so count every completed record, so the full id
    // takes its place.
    if (stageKey.empty()) stageKey = levelTarget->id;
    if (Text* t = levelNameText.get()) {
      t->SetText(ShownName(Localization::Instance().GetText(levelTarget->levelName)));
      FitNameWidth(t);
    }
    int completed = CompletedCount(stageKey);
    if (FillBar* f = fillBar.get()) {
      f->Set(static_cast<float>(completed) / static_cast<float>(levels->size()));
      // Equal counts divide to exactly 1, so 3 of 3 shows the border and 2 of 3 hides it.
      bool full = f->value() == 1.0f;
      if (Image* b = completeBorder.get()) {
        b->gameObject()->SetActive(full);
        b->SetEnabled(full);
      }
    }
  }
  // The new name starts with a full rest instead of continuing the swing of the old one.
  if (TextSinMovement* m = textSinMovement.get()) m->ResetMove();
}

void UI_Level::GoToGameMode() {
  OnClick.Invoke();
  // For a placeholder the callback receives null, after the OnClick listeners have run.
  if (OnClickStage) OnClickStage(levelTarget);
}
