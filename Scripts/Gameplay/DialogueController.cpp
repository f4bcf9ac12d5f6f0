/*
 * Runs the dialogue popup of a level, from choosing its texts to opening and closing it.
 * SetDialogue fetches the opening and closing key lists and hands one to the TextPanel, which
 * pages through it on clicks and leads to Hide through OnShowAll. Show and Hide start the
 * background fade, icon animation, sound and music change at once. The hidden parts and isOpen
 * follow later, when the icon's clips report their ends through the relay.
 */
#include "Scripts/Gameplay/DialogueController.h"

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Gameplay/DialogIconAnimatorController.h"
#include "Scripts/LevelId.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Menues/TextPanel.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

namespace {
const std::string kOpenFlag = "IsOpen";
constexpr float kFadeSeconds = 0.5f;
// Lowers the music to roughly 16 percent of its amplitude while a dialogue is shown.
constexpr float kLoweredMusicDb = -16.0f;
}  // namespace

void DialogueController::Awake() {
  if (DialogIconAnimatorController* relay = iconAnimationController.get()) {
    openSubscription_ = relay->OnOpen.Subscribe([this] { ShowHiddenParts(true); });
    closeSubscription_ = relay->OnClose.Subscribe([this] { ShowHiddenParts(false); });
  }
  // Begins in the closed state, as no clip has reported anything yet.
  ShowHiddenParts(false);
}

void DialogueController::Start() {
  SetInteractive(true);
  if (TextPanel* pager = dialogue.get()) showAllSubscription_ = pager->OnShowAll.Subscribe([this] { Hide(); });
}

void DialogueController::ShowHiddenParts(bool shown) {
  for (const auto& part : toHide)
    if (engine::GameObject* go = part.get()) go->SetActive(shown);
  // Set here and not in Show or Hide, so it tells what the icon's animation has reached, not what
  // was last asked for.
  isOpen = shown;
}

void DialogueController::SetDialogue(CharacterName characterId, const std::string& stageId, GameModeName gameModeId) {
  // A character without an entry leaves the present picture in place.
  for (const SpriteCharacter& c : characters)
    if (c.character == characterId) {
      if (engine::Image* image = botImage.get()) image->SetSprite(c.sprite);
      break;
    }
  if (!dialoguesCreator) {
    engine::Log::Warning("DialogueController: no dialogue catalogue, the level has no dialogue");
    // Clears the lists of an earlier level; the call at the end then finds no keys and returns
    // without opening.
    dialogues = {};
  } else {
    auto [opening, closing] = dialoguesCreator->GetCharacterDialoguesKey(characterId, stageId, gameModeId);
    dialogues[0] = std::move(opening);
    dialogues[1] = std::move(closing);
  }
  SetDialogue(DialogType::Initial);
}

void DialogueController::SetDialogue(const std::string& levelId) {
  std::optional<LevelIdParts> parts = LevelId::Read(levelId);
  // An id that cannot be read changes nothing and opens nothing.
  if (!parts) return;
  SetDialogue(parts->character, parts->stage, parts->mode);
  Show();
}

void DialogueController::SetDialogue(DialogType type) {
  engine::Log::Info("SetDialogue: " + ToString(type));
  if (type == DialogType::None) {
    Hide();
    return;
  }
  // Index 0 holds the opening dialogue and 1 the closing one.
  const std::vector<std::string>& keys = dialogues[type == DialogType::Initial ? 0 : 1];
  if (keys.empty()) return;
  if (TextPanel* pager = dialogue.get()) pager->ShowDialog(keys, type, dialoguesCreator);
  // Must be set before Show, which reads it to decide about the background; Hide later picks its
  // event by it.
  currentDialogType = type;
  // An empty first key still reaches the pager, but the popup is not opened for it.
  if (!keys.front().empty()) Show();
}

void DialogueController::CompleteLevelDialog() {
  // A level without a closing dialogue raises no show or hide event from here.
  if (dialogues[1].empty()) return;
  SetDialogue(DialogType::Final);
  Show();
  // Clicks no longer turn pages and the buttons are disabled until SetInteractive(true) is called.
  SetInteractive(false);
}

void DialogueController::FadeBackground(float from, float to, bool hideWhenDone) {
  engine::Image* bg = backgrounImage.get();
  if (!bg) return;
  // A fade still running from the previous open or close would otherwise finish later and
  // undo this one (a close's fade hides the background when it completes).
  engine::Tweens::Kill(bg);
  bg->SetColor(bg->color().WithAlpha(from));
  // The image can be destroyed during the fade, so the tween's callbacks hold a Ref and test it.
  engine::Ref<engine::Image> ref = bg;
  engine::Tween fade = engine::Tweens::To([ref] { return ref ? ref->color().a : 0.0f; },
                                          [ref](float a) {
                                            if (ref) ref->SetColor(ref->color().WithAlpha(a));
                                          },
                                          to, kFadeSeconds);
  // The target is what lets Kill(bg) find this fade when the next one starts.
  fade.SetTarget(bg);
  if (hideWhenDone)
    fade.OnComplete([ref] {
      if (ref) ref->gameObject()->SetActive(false);
    });
}

void DialogueController::SetMusicLowered(bool lowered) {
  // Muted music (1) is left alone; an absent key counts as audible here.
  if (engine::PlayerPrefs::GetInt(SaveKey::MUTE_MUSIC_KEY, -1) == 1) return;
  if (Varnock::Skelby::AudioManager* manager = Varnock::Skelby::AudioManager::Instance())
    manager->SetVolume(Varnock::Skelby::AudioMixerChannels::Music, lowered ? kLoweredMusicDb : 0.0f);
}

void DialogueController::OnDestroy() {
  // The scene left with a dialogue open (the way home was taken): the music outlives it.
  if (isOpen) SetMusicLowered(false);
}

void DialogueController::Show() {
  if (!engine::Application::isPlaying()) return;
  if (TextPanel* pager = dialogue.get()) pager->ResetIndex();
  gameObject()->SetActive(true);
  if (engine::Image* bg = backgrounImage.get()) {
    if (currentDialogType != DialogType::Final) {
      // -1 means not yet remembered. The alpha is stored once because after a fade the colour
      // holds the faded value, not the full one.
      if (bgFadeValue == -1) bgFadeValue = bg->color().a;
      // Sets the alpha to 0 before the object is activated, so the background does not flash at
      // its old strength.
      FadeBackground(0, bgFadeValue, false);
      bg->gameObject()->SetActive(true);
    } else {
      // The final dialogue has no background; a fade left over from the opening one is ended along
      // with it.
      engine::Tweens::Kill(bg);
      bg->gameObject()->SetActive(false);
    }
  }
  if (engine::Animator* animator = iconAnimator.get()) animator->SetBool(kOpenFlag, true);
  if (openDialogueSfx) openDialogueSfx->Play("OpenDialogue");
  onShow.Invoke();
  SetMusicLowered(true);
}

void DialogueController::Hide() {
  if (engine::Image* bg = backgrounImage.get()) {
    // Closed before it was ever opened: the background's own alpha is its full alpha.
    float full = bgFadeValue < 0 ? bg->color().a : bgFadeValue;
    FadeBackground(full, 0, true);
  }
  if (engine::Animator* animator = iconAnimator.get()) animator->SetBool(kOpenFlag, false);
  onHide.Invoke();
  // The type is kept after closing, so a dialogue reopened with the character button raises the
  // same event again when it closes. Listeners must bear repeated calls.
  if (currentDialogType == DialogType::Initial) onHideFirstMessage.Invoke();
  else if (currentDialogType == DialogType::Final) onHideLastMessage.Invoke();
  if (closeDialogueSfx) closeDialogueSfx->Play("CloseDialogue");
  CancelInvoke();
  SetMusicLowered(false);
}

void DialogueController::CharacterButtonAction() {
  // Goes by isOpen, which turns true only once the opening clip has ended.
  if (isOpen) Hide();
  else Show();
}

void DialogueController::SetInteractive(bool value) {
  isActive = value;
  // Passing true includes buttons on inactive objects, so parts hidden at the moment appear in the
  // right state later.
  for (engine::Button* button : gameObject()->GetComponentsInChildren<engine::Button>(true)) button->SetEnabled(value);
}

void DialogueController::OnPointerClick(engine::PointerEventData&) {
  // isActive is tested because disabling the buttons does not stop clicks that land on the popup
  // itself.
  if (isActive)
    if (TextPanel* pager = dialogue.get()) pager->Next();
}
