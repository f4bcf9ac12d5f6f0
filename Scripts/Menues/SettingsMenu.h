#pragma once
// The settings popup: effects and music switches (kept in the preference store and applied to
// the mixer) and a language carousel.
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/localization/Language.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class AgePanel;
class ParentsCorner;

class SettingsMenu : public engine::Behaviour {
  ENGINE_COMPONENT(SettingsMenu)
 public:
  struct LanguageDisplay {
    std::string label;
    engine::Language language = engine::Language::English;
  };

  /// The game mixer when left empty.
  engine::AudioMixerPtr mixer;
  engine::Ref<engine::GameObject> menuContainer;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> languageText;
  /// Shows the carousel entry's own name (the language written in itself).
  engine::Ref<engine::Text> languageNameText;
  engine::Ref<engine::Image> musicImage;
  engine::Ref<engine::Image> soundImage;
  std::vector<LanguageDisplay> languages;
  /// Index 0: muted, index 1: sounding.
  engine::SpritePtr musicSprites[2];
  engine::SpritePtr soundSprites[2];
  /// The age gate in front of the parents' corner, and the corner.
  engine::Ref<AgePanel> agePanel;
  engine::Ref<ParentsCorner> parentsCorner;
  int languageIndex = 0;
  bool isSoundMuted = false;
  bool isMusicMuted = false;

  /// Every table language, each named in itself, in table order.
  static std::vector<LanguageDisplay> AllLanguages();

  void OpenMenu();
  void CloseButton();
  /// The age gate, then (for a grown-up) the parents' corner in place of the settings.
  void OpenParentsCorner();
  void SetSound();
  void SetMusic();
  void NextLanguage() { MoveLanguage(1); }
  void PrevLanguage() { MoveLanguage(-1); }
  void Initialize();
  void UpdateLanguageText();

 private:
  engine::AudioMixerPtr Mixer() const;
  void Mute(const std::string& channel, bool muted);
  void UpdatePictures();
  void MoveLanguage(int step);
  engine::NotCopied<engine::Subscription> languageSubscription_;
};
