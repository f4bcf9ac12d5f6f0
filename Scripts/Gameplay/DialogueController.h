#pragma once
// The dialogue popup of the play scene. It prepares the level's dialogue pair from the catalogue,
// opens and closes the popup (background fade, icon animation, sounds, music lowered while it is
// open) and hands each dialogue to the pager. A tap on the popup turns the page.
#include <array>
#include <string>
#include <vector>

#include "Scripts/Audio/AudioConfig.h"
#include "Scripts/DialoguesCreator.h"
#include "Scripts/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

class DialogIconAnimatorController;
class TextPanel;

class DialogueController : public engine::Behaviour, public engine::IPointerClickHandler {
  ENGINE_COMPONENT(DialogueController)
 public:
  /// The picture of one character.
  struct SpriteCharacter {
    CharacterName character = CharacterName::None;
    engine::SpritePtr sprite;
  };

  // Author-wired events.
  engine::Action onShow;
  engine::Action onHide;
  /// The popup closed after the opening dialogue.
  engine::Action onHideFirstMessage;
  /// The popup closed after the closing dialogue.
  engine::Action onHideLastMessage;

  // Author settings.
  Varnock::Skelby::AudioConfigPtr openDialogueSfx;
  Varnock::Skelby::AudioConfigPtr closeDialogueSfx;
  engine::Ref<DialogIconAnimatorController> iconAnimationController;
  /// Shows the speaking character.
  engine::Ref<engine::Image> botImage;
  /// The dimming background behind the popup.
  engine::Ref<engine::Image> backgrounImage;
  /// The pager.
  engine::Ref<TextPanel> dialogue;
  /// The character icon's animation, driven by the flag "IsOpen".
  engine::Ref<engine::Animator> iconAnimator;
  DialoguesCreatorPtr dialoguesCreator;
  /// The parts of the popup that appear once the icon has opened and go when it has closed.
  std::vector<engine::Ref<engine::GameObject>> toHide;
  std::vector<SpriteCharacter> characters;

  // State.
  /// The toHide parts are shown.
  bool isOpen = false;
  /// The background's full alpha; -1 until it is first read.
  float bgFadeValue = -1;
  /// Taps on the popup turn pages.
  bool isActive = false;
  /// [0] the opening dialogue, [1] the closing dialogue of the current level.
  std::array<std::vector<std::string>, 2> dialogues;
  /// The dialogue last given to the pager.
  DialogType currentDialogType = DialogType::Initial;

  /// Prepares the level's dialogues and opens the opening one (called when the level is built).
  void SetDialogue(CharacterName characterId, const std::string& stageId, GameModeName gameModeId);
  /// The same from a whole level id, then opens the popup.
  void SetDialogue(const std::string& levelId);
  /// Gives the dialogue of that type to the pager and opens the popup; None closes it.
  void SetDialogue(DialogType type);
  /// Shows the closing dialogue on its first page, with taps ignored.
  void CompleteLevelDialog();
  void Show();
  void Hide();
  /// The character button: closes the popup when open, opens it otherwise.
  void CharacterButtonAction();
  /// Whether taps turn pages; also enables or disables every button in the popup.
  void SetInteractive(bool value);
  void SetMode(DialogType type) { currentDialogType = type; }

  void OnPointerClick(engine::PointerEventData& e) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowHiddenParts(bool shown);
  void FadeBackground(float from, float to, bool hideWhenDone);
  static void SetMusicLowered(bool lowered);

  engine::NotCopied<engine::Subscription> openSubscription_;
  engine::NotCopied<engine::Subscription> closeSubscription_;
  engine::NotCopied<engine::Subscription> showAllSubscription_;
};
