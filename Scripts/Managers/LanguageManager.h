#pragma once
// Chooses the language of every text: the player's stored choice, or the device language on the
// first run. The settings menu changes it; the choice is kept in the preference store and
// interested components hear of every change.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/localization/Language.h"

class LanguageManager : public engine::Behaviour {
  ENGINE_COMPONENT(LanguageManager)
 public:
  /// The manager created last (a later one simply takes the slot).
  static inline engine::Ref<LanguageManager> Instance;

  /// Raised after every language change.
  engine::Action onChangeLanguage;
  engine::Language currentLang = engine::Language::English;
  /// The number of the language last selected.
  int32_t currentIndex = 0;
  /// Mirror of the preference "languageWasModified".
  bool languageWasModified = false;
  /// The stored language number read at start-up (-1 when none).
  int32_t currentLanguageIndex = -1;
  /// The device language as a table language.
  engine::Language systemLanguage = engine::Language::English;

  /// Selects the language in the table and stores it as the player's choice.
  void ChangeLanguage(engine::Language language);
  engine::Language GetCurrentLanguage() const { return currentLang; }
  /// The key's text in the current language, or "No Found" when it is empty.
  std::string GetText(const std::string& key) const;
  /// The text of the "Word_" key naming a hidden object (display name, blanks allowed), or "---".
  std::string GetWordText(const std::string& key) const;

  /// Whether `key` contains `text`, letter case ignored (keys are ASCII identifiers).
  static bool KeyContains(std::string_view key, std::string_view text);
  /// The BCP 47 tag that text labels shape a language's script with ("zh-Hant", "ar", ...).
  static std::string_view LanguageTag(engine::Language language);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void StartManager();

  engine::NotCopied<engine::Subscription> pauseSubscription_;
  engine::NotCopied<engine::Subscription> quitSubscription_;
};
