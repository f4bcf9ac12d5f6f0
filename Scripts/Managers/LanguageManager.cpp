/*
 * Picks the text language at start-up and carries it into the localization table, the text labels
 * and the preference store. Awake publishes the instance and ties saving to pause and quit; Start
 * reads the device language before StartManager decides between it and the stored number. Both
 * branches end in ChangeLanguage, which brings these copies of the choice into line. The text
 * lookups read whichever language was last selected there.
 */
#include "Scripts/Managers/LanguageManager.h"

#include <algorithm>
#include <vector>

#include "Scripts/Managers/SaveKey.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/localization/Localization.h"
#include "engine/localization/TextUtil.h"
#include "engine/ui/Text.h"

using engine::Language;

void LanguageManager::Awake() {
  Instance = this;
  // The store flushes on the way into a pause and at quit, so a choice survives the app being
  // killed in the background.
  engine::Engine& e = engine::Engine::Get();
  pauseSubscription_ = e.onPause.Subscribe([](bool paused) {
    if (paused) engine::PlayerPrefs::Save();
  });
  quitSubscription_ = e.onQuit.Subscribe([] { engine::PlayerPrefs::Save(); });
}

void LanguageManager::Start() {
  systemLanguage = engine::Localization::Instance().ConvertDeviceLanguage(engine::Application::PreferredLocales());
  engine::Log::Info("SystemLanguage 1 " + engine::LanguageName(systemLanguage));
  StartManager();
}

// With an empty store the flag reads 0 and the device language is used. ChangeLanguage then sets
// the flag, so later starts follow the stored number even if the device language has changed.
void LanguageManager::StartManager() {
  currentLanguageIndex = engine::PlayerPrefs::GetInt(SaveKey::DEF_LANG, -1);
  languageWasModified = engine::PlayerPrefs::GetInt(SaveKey::LANG_MODIFIED, 0) == 1;
  if (languageWasModified) {
    currentIndex = currentLanguageIndex;
    ChangeLanguage(static_cast<Language>(currentLanguageIndex));
  } else {
    ChangeLanguage(systemLanguage);
  }
  engine::Log::Info("LanguageManager initialized correctly");
}

void LanguageManager::ChangeLanguage(Language language) {
  // The table reports a number outside the enum (a damaged store) and selects its fallback;
  // that language is then the one stored, which repairs the store.
  currentLang = engine::Localization::Instance().SelectLanguage(language);
  engine::Text::defaultLanguage = std::string(LanguageTag(currentLang));
  // The characters' names ("Name_..." texts) stay whole on a line in every label.
  std::vector<std::string> names;
  // Must follow SelectLanguage, so that the names are collected in the new language.
  for (const std::string& key : engine::Localization::Instance().keys())
    if (key.starts_with("Name_"))
      if (std::string name = engine::Localization::Instance().GetText(key); !name.empty())
        names.push_back(std::move(name));
  engine::Text::SetKeepWhole(std::move(names));
  languageWasModified = true;
  engine::PlayerPrefs::SetInt(SaveKey::LANG_MODIFIED, 1);
  currentIndex = static_cast<int32_t>(currentLang);
  engine::PlayerPrefs::SetInt(SaveKey::DEF_LANG, currentIndex);
  engine::PlayerPrefs::Save();
  // Raised last, so listeners that read currentLang or ask for texts already get the new language.
  onChangeLanguage.Invoke();
}

std::string LanguageManager::GetText(const std::string& key) const {
  std::string text = engine::Localization::Instance().GetText(key);
  return text.empty() ? "No Found" : text;
}

// Only spaces are dropped: "red ball" searches for "Word_redball". The first table key containing
// that wins, so key order decides when several match.
std::string LanguageManager::GetWordText(const std::string& key) const {
  std::string search = "Word_";
  for (char c : key)
    if (c != ' ') search += c;
  engine::Log::Info("Word Key To Search: " + search);
  for (const std::string& tableKey : engine::Localization::Instance().keys())
    if (KeyContains(tableKey, search)) return GetText(tableKey);
  return "---";
}

bool LanguageManager::KeyContains(std::string_view key, std::string_view text) {
  // For an empty text std::search returns begin, which equals end when the key is empty too; this
  // line makes that case a match.
  if (text.empty()) return true;
  auto it = std::search(key.begin(), key.end(), text.begin(), text.end(),
                        [](char a, char b) { return engine::text::ToLowerAscii(a) == engine::text::ToLowerAscii(b); });
  return it != key.end();
}

std::string_view LanguageManager::LanguageTag(Language language) {
  return engine::IsValidLanguage(language) ? engine::LanguageTag(language) : std::string_view("en");
}
