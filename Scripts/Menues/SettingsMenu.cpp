/*
 * Backs a popup whose sound and music switches are kept in PlayerPrefs and mirrored to an audio
 * mixer, next to a language carousel driven by the language manager. OpenMenu loads the stored
 * state, shows the container and then listens for language changes until CloseButton drops the
 * subscription. A switch flips its flag, passes it through Mute and swaps its picture. The
 * parents' corner opens from the age gate's callback, after the settings have closed.
 */
#include "Scripts/Menues/SettingsMenu.h"

#include "Scripts/Audio/GameAudioMixer.h"
#include "Scripts/Managers/LanguageManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Menues/AgePanel.h"
#include "Scripts/Menues/ParentsCorner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

std::vector<SettingsMenu::LanguageDisplay> SettingsMenu::AllLanguages() {
  std::vector<LanguageDisplay> out;
  for (const LanguageRow& row : kLanguageTable) out.push_back({std::string(row.ownName), row.language});
  return out;
}

AudioMixerPtr SettingsMenu::Mixer() const { return mixer ? mixer : Varnock::Skelby::GameAudioMixer(); }

void SettingsMenu::OpenMenu() {
  Initialize();
  if (GameObject* c = menuContainer.get()) c->SetActive(true);
  if (LanguageManager* lm = LanguageManager::Instance.get())
    languageSubscription_ = lm->onChangeLanguage.Subscribe([this] { UpdateLanguageText(); });
}

void SettingsMenu::CloseButton() {
  if (GameObject* c = menuContainer.get()) c->SetActive(false);
  languageSubscription_.reset();
}

void SettingsMenu::OpenParentsCorner() {
  AgePanel* gate = agePanel.get();
  if (!gate || !parentsCorner) return;
  gate->Open();
  Ref<SettingsMenu> self(this);
  // The callback holds a Ref instead of a plain pointer, so an answer that arrives after the menu
  // is gone does nothing.
  gate->OnComplete = [self](int age) {
    SettingsMenu* s = self.get();
    AgePanel* g = s ? s->agePanel.get() : nullptr;
    // The age must exceed the limit: with policyPolityAge at 13, an answer of 13 is turned away
    // and 14 passes.
    if (!s || !g || age <= g->policyPolityAge) return;
    s->CloseButton();
    if (ParentsCorner* corner = s->parentsCorner.get()) corner->Open();
  };
}

void SettingsMenu::Initialize() {
  isSoundMuted = PlayerPrefs::GetInt(SaveKey::MUTE_SOUND_KEY, 0) == 1;
  isMusicMuted = PlayerPrefs::GetInt(SaveKey::MUTE_MUSIC_KEY, 0) == 1;
  // Brings the carousel to the manager's current language; if the list lacks it, languageIndex
  // stays as it was.
  if (LanguageManager* lm = LanguageManager::Instance.get())
    for (size_t j = 0; j < languages.size(); ++j)
      if (languages[j].language == lm->GetCurrentLanguage()) {
        languageIndex = static_cast<int>(j);
        UpdateLanguageText();
      }
  // Brings the mixer in line with the stored switches; the same values are written back to the
  // preferences on the way.
  Mute(SaveKey::MUTE_SOUND_KEY, isSoundMuted);
  Mute(SaveKey::MUTE_MUSIC_KEY, isMusicMuted);
  UpdatePictures();
}

// The channel string is both the preference key and the mixer parameter, so the two names must
// stay equal. The preference is written even when there is no mixer.
void SettingsMenu::Mute(const std::string& channel, bool muted) {
  if (AudioMixerPtr m = Mixer()) m->SetFloat(channel, muted ? -80.0f : 0.0f);
  PlayerPrefs::SetInt(channel, muted ? 1 : 0);
  Log::Info(channel);
}

void SettingsMenu::UpdatePictures() {
  if (Image* s = soundImage.get()) s->SetSprite(soundSprites[isSoundMuted ? 0 : 1]);
  if (Image* m = musicImage.get()) m->SetSprite(musicSprites[isMusicMuted ? 0 : 1]);
}

void SettingsMenu::SetSound() {
  isSoundMuted = !isSoundMuted;
  Mute(SaveKey::MUTE_SOUND_KEY, isSoundMuted);
  if (Image* s = soundImage.get()) s->SetSprite(soundSprites[isSoundMuted ? 0 : 1]);
}

void SettingsMenu::SetMusic() {
  isMusicMuted = !isMusicMuted;
  Mute(SaveKey::MUTE_MUSIC_KEY, isMusicMuted);
  if (Image* m = musicImage.get()) m->SetSprite(musicSprites[isMusicMuted ? 0 : 1]);
}

void SettingsMenu::MoveLanguage(int step) {
  int n = static_cast<int>(languages.size());
  if (n == 0) return;
  // Wraps at both ends: with 3 languages, stepping -1 from index 0 gives 2, and stepping 1 from
  // index 2 gives 0.
  languageIndex = ((languageIndex + step + n) % n + n) % n;
  if (LanguageManager* lm = LanguageManager::Instance.get())
    lm->ChangeLanguage(languages[static_cast<size_t>(languageIndex)].language);
  // Called directly because the menu hears language changes only between OpenMenu and CloseButton.
  UpdateLanguageText();
}

void SettingsMenu::UpdateLanguageText() {
  LanguageManager* lm = LanguageManager::Instance.get();
  if (!lm) return;
  if (Text* t = titleText.get()) t->SetText(lm->GetText("Settings"));
  if (Text* t = languageText.get()) t->SetText(lm->GetText("Language_button"));
  // The list may be empty while languageIndex is 0, so the range is checked before the entry is
  // read.
  if (Text* t = languageNameText.get(); t && languageIndex >= 0 && languageIndex < static_cast<int>(languages.size())) {
    t->SetText(languages[static_cast<size_t>(languageIndex)].label);
    // Each name is shaped as its own language, whatever language the menu is in.
    t->language = std::string(LanguageManager::LanguageTag(languages[static_cast<size_t>(languageIndex)].language));
  }
}
