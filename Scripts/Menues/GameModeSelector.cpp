/*
 * Keeps the player's place among the characters and their stages, and turns a chosen mode into a
 * level to play. Initialize is the single place that sets the selection: it stores it, refreshes
 * the picture, name and character, then sets up the mode slots. NextStage and PreviousStage work
 * out a neighbour and hand MovePanel an action that calls Initialize halfway through the slide.
 * GoToGameplay goes the other way, from a mode back to a level, and reports it through OnPlay. The
 * slides depend on the resting positions that Awake records.
 */
#include "Scripts/Menues/GameModeSelector.h"

#include "Scripts/AssetCharacterSelector.h"
#include "Scripts/LevelId.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Menues/GameModeSlot_UI.h"
#include "Scripts/UI_BotContainer.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

namespace {
// The first level stands for its whole stage: it is what the panel shows and what StageIndex
// compares. A stage with no levels gives null, which Initialize refuses.
SceneLevelInfo* FirstLevel(const CharacterInfo::SceneLevel& stage) {
  return stage.levels.empty() ? nullptr : stage.levels.front();
}
}  // namespace

// Null when there is no container or its transform is not a RectTransform; MovePanel then slides
// the panel alone.
RectTransform* GameModeSelector::CharacterRect() const {
  UI_BotContainer* b = botContainer.get();
  return b ? dynamic_cast<RectTransform*>(b->transform()) : nullptr;
}

void GameModeSelector::Awake() {
  if (RectTransform* t = toastRect.get()) t->gameObject()->SetActive(false);
  // The slides are computed from these resting places, so they must be read before the first
  // MovePanel displaces anything.
  if (RectTransform* p = selectPanel.get())
    startGamemodePanelPos = {p->anchoredPosition().x, p->anchoredPosition().y, 0};
  if (RectTransform* c = CharacterRect()) startCharacterPos = {c->anchoredPosition().x, c->anchoredPosition().y, 0};
}

void GameModeSelector::Initialize(CharacterInfo* selectedCharacter, SceneLevelInfo* selectedLevel) {
  GameManager* gm = GameManager::Instance.get();
  // Refreshed even when the selection below is refused, so the arrows work with the game manager's
  // current list.
  allcharacters = gm ? gm->CharacterLevels : std::vector<CharacterInfo*>{};
  if (!selectedCharacter || !selectedLevel) return;

  // The level passed in may belong to any mode of a stage. It is exchanged for the first level of
  // the stage whose scene name contains its stage key, because StageIndex finds the current stage
  // by that first level. Without a match the level passed in stays.
  SceneLevelInfo* shown = selectedLevel;
  std::string stageKey = LevelId::Stage(selectedLevel->id);
  if (!stageKey.empty())
    for (const CharacterInfo::SceneLevel& stage : selectedCharacter->levelGroup)
      if (!stage.levels.empty() && stage.sceneName().find(stageKey) != std::string::npos) shown = FirstLevel(stage);

  currentCharacter = selectedCharacter;
  currentLevel = shown;
  if (UI_BotContainer* b = botContainer.get()) b->SetCharacterImage(selectedCharacter->CharacterName);
  if (Image* img = levelPreviewUmage.get()) img->SetSprite(shown->levelThumbnail);
  // GoToGameplay uses this id twice: to find the stage by its scene name and to build the id of
  // the wanted mode.
  levelTarget = shown->id;
  if (Text* t = levelText.get()) t->SetText(Localization::Instance().GetText(shown->levelName));
  for (AssetCharacterSelector* a : gameObject()->GetComponentsInChildren<AssetCharacterSelector>())
    a->LoadAsset(selectedCharacter->CharacterName);
  if (gm) gm->currentCharacter = selectedCharacter->CharacterName;
  // A slot reads its main slot's completion while it initializes, so a main slot has to come
  // before its dependants in gameModes; otherwise they would see the state left from the previous
  // stage.
  for (Ref<GameModeSlot_UI>& slot : gameModes)
    if (GameModeSlot_UI* s = slot.get()) s->Initialize(selectedLevel->id);
}

// Searches the stage on show for the level whose id carries the wanted mode. When nothing matches,
// no event is sent.
void GameModeSelector::GoToGameplay(GameModeName mode) {
  if (!currentCharacter) return;
  std::string wanted = LevelId::WithMode(levelTarget, mode);
  for (const CharacterInfo::SceneLevel& stage : currentCharacter->levelGroup) {
    if (stage.levels.empty() || stage.sceneName() != levelTarget) continue;
    for (SceneLevelInfo* level : stage.levels)
      if (level && level->id == wanted) {
        OnPlay.Invoke(level);
        return;
      }
  }
}

// Gives -1 when there is no character or when the current level is not the first of one of its
// stages.
int GameModeSelector::StageIndex() const {
  if (!currentCharacter) return -1;
  const auto& stages = currentCharacter->levelGroup;
  for (size_t i = 0; i < stages.size(); ++i)
    if (FirstLevel(stages[i]) == currentLevel) return static_cast<int>(i);
  return -1;
}

// Matches by name rather than by pointer; -1 when the current character is not in the list.
int GameModeSelector::CharacterIndex() const {
  for (size_t j = 0; j < allcharacters.size(); ++j)
    if (allcharacters[j] && currentCharacter && allcharacters[j]->CharacterName == currentCharacter->CharacterName)
      return static_cast<int>(j);
  return -1;
}

// Steps to the following stage, or past the last one to the next character's first stage. An
// unknown stage (-1) also moves on to the next character.
void GameModeSelector::NextStage() {
  int i = StageIndex();
  Ref<GameModeSelector> self(this);
  if (i >= 0 && i + 1 < static_cast<int>(currentCharacter->levelGroup.size())) {
    // The action runs later, in the middle of the slide, so the index is captured now and the
    // selector is looked up again through its Ref in case it has gone by then.
    MovePanel(-1, false, [self, i] {
      if (GameModeSelector* s = self.get())
        s->Initialize(s->currentCharacter, FirstLevel(s->currentCharacter->levelGroup[static_cast<size_t>(i) + 1]));
    });
    return;
  }
  int j = CharacterIndex();
  if (j < 0) return;
  int n = static_cast<int>(allcharacters.size());
  // The remainder wraps the list: with 3 characters, index 2 leads to (2 + 1) % 3 = 0.
  CharacterInfo* next = allcharacters[static_cast<size_t>((j + 1) % n)];
  MovePanel(-1, true, [self, next] {
    if (GameModeSelector* s = self.get(); s && next && !next->levelGroup.empty())
      s->Initialize(next, FirstLevel(next->levelGroup.front()));
  });
}

// The mirror of NextStage: from the first stage, or an unknown one, it goes to the last stage of
// the previous character.
void GameModeSelector::PreviousStage() {
  int i = StageIndex();
  Ref<GameModeSelector> self(this);
  if (i > 0) {
    MovePanel(1, false, [self, i] {
      if (GameModeSelector* s = self.get())
        s->Initialize(s->currentCharacter, FirstLevel(s->currentCharacter->levelGroup[static_cast<size_t>(i - 1)]));
    });
    return;
  }
  int j = CharacterIndex();
  if (j < 0) return;
  int n = static_cast<int>(allcharacters.size());
  // Adding n before subtracting keeps the value from going negative: with 3 characters, index 0
  // leads to (0 + 3 - 1) % 3 = 2.
  CharacterInfo* prev = allcharacters[static_cast<size_t>((j + n - 1) % n)];
  MovePanel(1, true, [self, prev] {
    if (GameModeSelector* s = self.get(); s && prev && !prev->levelGroup.empty())
      s->Initialize(prev, FirstLevel(prev->levelGroup.back()));
  });
}

void GameModeSelector::SetButtonsEnabled(bool enabled) {
  for (Button* b : gameObject()->GetComponentsInChildren<Button>()) b->SetEnabled(enabled);
}

// Slides the panel out, swaps its content, and brings it in from the opposite side. The buttons
// are off from the start until the panel is back, so a second press cannot start an overlapping
// slide. When the character changes too, it leaves before the panel and returns after it, so its
// picture is exchanged while it is away.
void GameModeSelector::MovePanel(int direction, bool moveCharacter, std::function<void()> action) {
  RectTransform* panel = selectPanel.get();
  if (!panel) return;
  SetButtonsEnabled(false);
  Sequence seq = Tweens::Sequence();
  RectTransform* character = CharacterRect();
  if (moveCharacter && character) {
    seq.Append(Tweens::AnchorPosX(character, startCharacterPos.x - 1000, 0.26f));
    if (moveMorphonSfx) moveMorphonSfx->Play(Format("{0}Move Transform", Time::time()));
  }
  Ref<RectTransform> panelRef(panel);
  seq.Append(Tweens::AnchorPosX(panel, startGamemodePanelPos.x + static_cast<float>(direction) * 2000, 0.26f)
                 .OnComplete([panelRef, action = std::move(action)] {
                   // Mirrors the panel to the other side before the new content is loaded. Resting
                   // at x = 0 with direction -1, it slides to -2000, jumps to 2000 and then
                   // returns to 0 still travelling left.
                   if (RectTransform* p = panelRef.get())
                     p->SetAnchoredPosition({-p->anchoredPosition().x, p->anchoredPosition().y});
                   if (action) action();
                 }));
  Ref<GameModeSelector> self(this);
  seq.Append(Tweens::AnchorPosX(panel, startGamemodePanelPos.x, 0.26f).OnComplete([self] {
    if (GameModeSelector* s = self.get()) s->SetButtonsEnabled(true);
  }));
  if (moveCharacter && character) seq.Append(Tweens::AnchorPosX(character, startCharacterPos.x, 0.26f));
  if (moveLevelSfx) moveLevelSfx->Play(Format("{0}Move Level", Time::time()));
}

void GameModeSelector::ShowToast(RectTransform* target) {
  RectTransform* toast = toastRect.get();
  if (!toast || !target) return;
  // Asking again for the slot whose toast is still up leaves the running animation alone instead
  // of restarting it.
  if (toast->gameObject()->activeSelf() && lastToastTarget.get() == target) return;
  // An earlier sequence would go on scaling the same bubble and hide it at its end, under the new
  // message.
  Tweens::Kill("Toast");
  Vector3 p = target->position();
  Vector2 pivot = target->pivot();
  // The rectangle's size in world units, so that the bubble lands on the slot on a scaled canvas.
  Vector3 scale = target->lossyScale();
  float w = target->rect().width * scale.x, h = target->rect().height * scale.y;
  // Places the bubble halfway between the target's pivot point and the middle of its top edge. For
  // a centred pivot and a height of 200, x is unchanged and y rises by 0.5 * 200 * 0.5 = 50.
  toast->SetPosition({p.x - 0.5f * w * (pivot.x - 0.5f), p.y - 0.5f * h * (pivot.y - 1), p.z});
  toast->SetLocalScale(Vector3::zero());
  toast->gameObject()->SetActive(true);
  Ref<RectTransform> toastRef(toast);
  // The bubble grows while it tilts, rocks to the other side, straightens, waits and shrinks. With
  // the default reading time this takes 0.18 + 0.1 + 0.1 + 5 + 0.2 = 5.58 seconds.
  Tweens::Sequence()
      .Append(Tweens::Scale(toast, 1.0f, 0.16f))
      .Join(Tweens::Rotate(toast, {0, 0, -15}, 0.18f))
      .Append(Tweens::Rotate(toast, {0, 0, 15}, 0.1f))
      .Append(Tweens::Rotate(toast, {0, 0, 0}, 0.1f))
      .AppendInterval(toastReadingTime)
      .Append(Tweens::Scale(toast, 0.0f, 0.2f).SetEase(Ease::InBack))
      .SetId("Toast")
      .OnComplete([toastRef] {
        // Once the bubble is inactive, the early return above no longer applies and the same slot
        // can show it again.
        if (RectTransform* t = toastRef.get()) t->gameObject()->SetActive(false);
      });
  lastToastTarget = target;
}
