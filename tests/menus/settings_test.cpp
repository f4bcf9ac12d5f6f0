// The settings popup: the two switches against the store and the mixer, and the language carousel.
#include <gtest/gtest.h>

#include "Scripts/Audio/GameAudioMixer.h"
#include "Scripts/Managers/LanguageManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Menues/SettingsMenu.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/menus/MenuFixture.h"

using namespace engine;
using menus_test::MenuScene;

namespace {

// Checks the settings popup against the three things it must keep in step: the stored preferences,
// the mixer's volumes and the pictures and captions on screen. The fixture builds the menus and
// gives the popup a mixer of its own, which Volume then reads. Several tests first put a wrong
// value in place, so that only the popup's own work can explain the right one afterwards. Language
// tests go through the shared LanguageManager and look at the carousel's index and texts.
class Settings : public ::testing::Test {
 protected:
  Settings() {
    scene.Build();
    menu = scene.settings();
    menu->mixer = Varnock::Skelby::CreateGameAudioMixer();
  }
  float Volume(const char* p) {
    // 1 is no volume the tests expect, so a failed read cannot pass as 0 or -80.
    float v = 1;
    EXPECT_TRUE(menu->mixer->GetFloat(p, v));
    return v;
  }
  LanguageManager& languages() { return *LanguageManager::Instance; }

  MenuScene scene;
  SettingsMenu* menu = nullptr;
};

TEST_F(Settings, SwitchesFollowTheStoreAndDriveTheMixer) {
  // A volume that contradicts the store, so the 0 after opening shows that the popup applied it
  // again.
  menu->mixer->SetFloat("SFX_Volume", -20);
  scene.Tap(scene.Find(scene.Find("MainScreen"), "Settings"));
  EXPECT_TRUE(scene.Find("SettingsPopup")->activeSelf());
  // Picture 1 stands for on and picture 0 for muted, the reverse of the stored number, where 1
  // means muted.
  EXPECT_EQ(menu->soundImage->sprite(), menu->soundSprites[1]);
  EXPECT_EQ(menu->musicImage->sprite(), menu->musicSprites[1]);
  EXPECT_EQ(Volume("SFX_Volume"), 0);  // opening re-applies the stored state
  EXPECT_EQ(Volume("Music_Volume"), 0);

  GameObject* sound = scene.Find(scene.Find("SettingsPopup"), "Sound");
  scene.Tap(sound);
  // The fallback is the opposite of the expected value, here and below, so a key that was never
  // written fails the check.
  EXPECT_EQ(PlayerPrefs::GetInt("SFX_Volume", 0), 1);
  EXPECT_EQ(Volume("SFX_Volume"), -80);
  EXPECT_EQ(menu->soundImage->sprite(), menu->soundSprites[0]);
  EXPECT_EQ(Volume("Music_Volume"), 0);
  scene.Tap(sound);
  EXPECT_EQ(PlayerPrefs::GetInt("SFX_Volume", 1), 0);
  EXPECT_EQ(Volume("SFX_Volume"), 0);
  EXPECT_EQ(menu->soundImage->sprite(), menu->soundSprites[1]);

  menu->SetMusic();
  EXPECT_EQ(PlayerPrefs::GetInt("Music_Volume", 0), 1);
  EXPECT_EQ(Volume("Music_Volume"), -80);
  // Closed and opened again, the stored state comes back.
  menu->CloseButton();
  // The mixer is turned up behind the closed popup while the store still says muted; opening must
  // side with the store.
  menu->mixer->SetFloat("Music_Volume", 0);
  menu->OpenMenu();
  EXPECT_TRUE(menu->isMusicMuted);
  EXPECT_EQ(Volume("Music_Volume"), -80);
  EXPECT_EQ(menu->musicImage->sprite(), menu->musicSprites[0]);
}

TEST_F(Settings, TheCarouselWrapsAroundBothEnds) {
  ASSERT_EQ(menu->languages.size(), static_cast<size_t>(kLanguageCount));
  languages().ChangeLanguage(Language::Bosnian);
  menu->OpenMenu();
  // Bosnian is the last entry, so one step forward has to come round to index 0, English.
  EXPECT_EQ(menu->languageIndex, kLanguageCount - 1);
  scene.Tap(scene.Find(scene.Find("SettingsPopup"), "NextLanguage"));
  EXPECT_EQ(menu->languageIndex, 0);
  EXPECT_EQ(languages().GetCurrentLanguage(), Language::English);
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKey::DEF_LANG, -1), 0);
  EXPECT_EQ(menu->languageNameText->text(), "English");
  scene.Tap(scene.Find(scene.Find("SettingsPopup"), "PrevLanguage"));
  EXPECT_EQ(languages().GetCurrentLanguage(), Language::Bosnian);
  // A plain step back from the last entry, with no wrap, reaches Arabic just before it.
  menu->PrevLanguage();
  EXPECT_EQ(languages().GetCurrentLanguage(), Language::Arabic);
  EXPECT_EQ(menu->languageNameText->text(), "العربية");
}

TEST_F(Settings, ALanguageOutsideTheCarouselKeepsItsPlace) {
  // A short carousel of three, so that a language can be in use without being listed.
  menu->languages = {{"English", Language::English}, {"Français", Language::French}, {"Deutsch", Language::German}};
  languages().ChangeLanguage(Language::French);
  menu->OpenMenu();
  EXPECT_EQ(menu->languageIndex, 1);
  menu->CloseButton();
  languages().ChangeLanguage(Language::Japanese);
  menu->OpenMenu();
  // Japanese is not in the list, so the index stays at 1 from French, and the next step goes to 2,
  // German.
  EXPECT_EQ(menu->languageIndex, 1);
  menu->NextLanguage();
  EXPECT_EQ(languages().GetCurrentLanguage(), Language::German);
}

TEST_F(Settings, CaptionsFollowEveryLanguageChangeWhileOpen) {
  menu->OpenMenu();
  // Blanked by hand, so the title can only come back through the language change.
  menu->titleText->SetText("");
  languages().ChangeLanguage(Language::German);
  EXPECT_EQ(menu->titleText->text(), languages().GetText("Settings"));
  // Without this, two empty strings would count as equal above.
  EXPECT_FALSE(menu->titleText->text().empty());
  menu->CloseButton();
  menu->titleText->SetText("");
  languages().ChangeLanguage(Language::French);
  // Once closed, the popup no longer follows language changes, so the blank stays.
  EXPECT_EQ(menu->titleText->text(), "");
}

}  // namespace
