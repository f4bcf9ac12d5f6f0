// Choosing the language at start-up, storing the choice, the two lookups and the two label kinds.
#include <gtest/gtest.h>

#include "Scripts/CustomLocalizationText.h"
#include "Scripts/Managers/LanguageManager.h"
#include "Scripts/PolyglotText.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/localization/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/dialogue/DialogueTestSupport.h"

using dialogue_test::LoadTable;
using engine::Language;
using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;

namespace {

// Each test plays one or more launches of the app. Launch builds a fresh world, the test then
// writes any stored preferences, CreateManager adds the manager, and the first Step lets it settle
// on a language. Keep that order: locales and preferences written after that Step would come too
// late for the choice being tested.
class LanguageManagerTest : public ::testing::Test {
 protected:
  LanguageManagerTest() {
    // The columns are the key, then English, French and German. Row order matters:
    // Word_WaterBucketBig stands before the shorter word_waterbucket, so a search that takes the
    // first match gives a different answer from one that prefers the exact key. Word_Kite has a
    // key but no text, to tell an empty entry from a missing one.
    LoadTable({{"Settings", "Settings", "Réglages", "Einstellungen"},
               {"Play_button", "Play now", "Jouer vite", "Jetzt spielen"},
               {"Word_WaterBucketBig", "big bucket", "grand seau", "großer Eimer"},
               {"word_waterbucket", "bucket", "seau", "Eimer"},
               {"Word_Ball", "ball", "balle", "Ball"},
               {"Word_Kite", "", "", ""}});
  }
  ~LanguageManagerTest() override {
    // Members are destroyed only after this body has run, so without the explicit reset the world
    // would still be alive while the localization is reset.
    world.reset();
    engine::Localization::Reset();
  }

  /// A new launch of the app (the previous engine ends first: one engine runs at a time).
  testing_support::TestWorld& Launch(std::vector<std::string> locales = {"en-US"}, const std::string& dataPath = "") {
    // Assigning the new world directly would construct it before the old one is destroyed, so two
    // would overlap for a moment.
    world.reset();
    world = dataPath.empty() ? std::make_unique<testing_support::TestWorld>()
                             : std::make_unique<testing_support::TestWorld>(dataPath);
    world->null.system.locales = std::move(locales);
    return *world;
  }

  LanguageManager* CreateManager() {
    return engine::GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();
  }
  engine::Text* Label(const std::string& name) {
    return engine::GameObject::Create<engine::RectTransform>(name)->AddComponent<engine::Text>();
  }

  std::unique_ptr<testing_support::TestWorld> world;
};

TEST_F(LanguageManagerTest, FirstRunTakesTheDeviceLanguageAndStoresItAsTheChoice) {
  struct Case {
    std::string locale;
    Language fallback;
    Language expected;
  } cases[] = {
      {"fr-FR", Language::English, Language::French},
      // No table language for Catalan: the table's fallback, whatever it is set to.
      {"ca-ES", Language::English, Language::English},
      {"ca-ES", Language::German, Language::German},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // Each case needs a launch with no stored choice. If the French stored by the first case
    // carried over, it would win over the fallback expected in the second.
    testing_support::TestWorld& w = Launch({c.locale});
    engine::Localization::Instance().SetFallbackLanguage(c.fallback);
    LogCapture log;
    LanguageManager* m = CreateManager();
    // Checked before the first Step: the instance is already set when the component has been
    // added, while the language is checked only after the Step.
    EXPECT_EQ(LanguageManager::Instance.get(), m);
    w.Step();

    EXPECT_EQ(m->systemLanguage, c.expected);
    EXPECT_EQ(m->GetCurrentLanguage(), c.expected);
    EXPECT_EQ(engine::Localization::Instance().selectedLanguage(), c.expected);
    // The device's language is marked as chosen although nobody picked it, so a later launch that
    // finds these preferences keeps it even if the device language changes.
    EXPECT_EQ(PlayerPrefs::GetInt("languageWasModified"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("currentLanguageIndex"), static_cast<int>(c.expected));
    EXPECT_TRUE(log.Contains("SystemLanguage 1 " + engine::LanguageName(c.expected), LogLevel::Info));
    EXPECT_TRUE(log.Contains("LanguageManager initialized correctly", LogLevel::Info));
  }
}

TEST_F(LanguageManagerTest, StoredChoiceIsUsedOnlyWhenMarkedAsChosen) {
  testing_support::TestWorld& w = Launch({"fr-FR"});
  PlayerPrefs::SetInt("currentLanguageIndex", static_cast<int>(Language::German));
  PlayerPrefs::SetInt("languageWasModified", 2);  // only 1 counts
  LanguageManager* m = CreateManager();
  w.Step();
  EXPECT_EQ(m->GetCurrentLanguage(), Language::French);
  // The two indexes differ here: currentLanguageIndex still holds the stored German, while
  // currentIndex holds the French in use.
  EXPECT_EQ(m->currentLanguageIndex, static_cast<int>(Language::German));
  EXPECT_EQ(m->currentIndex, static_cast<int>(Language::French));

  // The next launch: the stored language wins over the device's.
  testing_support::TestWorld& next = Launch({"de-DE"});
  PlayerPrefs::SetInt("currentLanguageIndex", static_cast<int>(Language::Italian));
  PlayerPrefs::SetInt("languageWasModified", 1);
  LanguageManager* again = CreateManager();
  next.Step();
  EXPECT_EQ(again->GetCurrentLanguage(), Language::Italian);
  // systemLanguage keeps reporting the device's German even though the stored Italian is the
  // language in use.
  EXPECT_EQ(again->systemLanguage, Language::German);
  EXPECT_EQ(again->currentIndex, static_cast<int>(Language::Italian));
}

TEST_F(LanguageManagerTest, ADamagedStoredLanguageFallsBackAndIsRepaired) {
  testing_support::TestWorld& w = Launch();
  PlayerPrefs::SetInt("currentLanguageIndex", 99);
  // With the mark at 1 the stored 99 is really consulted; with any other value the device language
  // would be taken and the damaged index never tried.
  PlayerPrefs::SetInt("languageWasModified", 1);
  LogCapture log;
  LanguageManager* m = CreateManager();
  w.Step();
  EXPECT_EQ(m->GetCurrentLanguage(), Language::English);
  EXPECT_EQ(PlayerPrefs::GetInt("currentLanguageIndex"), 0);
  EXPECT_GE(log.CountLevel(LogLevel::Error) + log.CountLevel(LogLevel::Warning), 1);
}

TEST_F(LanguageManagerTest, ChangingTheLanguageStoresFlushesAndTellsListeners) {
  // A scratch directory gives the preferences a file on disk, which the test reads back below.
  testing_support::TestWorld& w = Launch({"en-US"}, testing_support::ScratchDir("language_flush"));
  LanguageManager* m = CreateManager();
  w.Step();
  int heard = 0;
  engine::Subscription s = m->onChangeLanguage.Subscribe([&] { ++heard; });
  m->ChangeLanguage(Language::German);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(m->GetText("Settings"), "Einstellungen");
  EXPECT_EQ(engine::Text::defaultLanguage, "de");
  const std::string path = w.engine->preferences().path();
  // A second store opened on the same path sees only what is in the file, so this proves that
  // ChangeLanguage flushed and did not just update the running store.
  EXPECT_EQ(engine::PreferenceStore(path).GetInt("currentLanguageIndex"), static_cast<int>(Language::German));

  // Other writes reach the file on the way into a pause, not on the way out.
  PlayerPrefs::SetInt("bornYear", 2019);
  w.null.input.Pause(false);
  w.Step();
  // 0 is what GetInt gives for a key the file lacks; 2019 is still only in memory at this point.
  EXPECT_EQ(engine::PreferenceStore(path).GetInt("bornYear"), 0);
  w.null.input.Pause(true);
  w.Step();
  EXPECT_EQ(engine::PreferenceStore(path).GetInt("bornYear"), 2019);
}

TEST_F(LanguageManagerTest, GetTextAnswersNoFoundForAnEmptyText) {
  testing_support::TestWorld& w = Launch();
  LanguageManager* m = CreateManager();
  w.Step();
  EXPECT_EQ(m->GetText("Settings"), "Settings");
  // The key exists with an empty text, yet the answer is the same as for a key that is not in the
  // table.
  EXPECT_EQ(m->GetText("Word_Kite"), "No Found");
  EXPECT_EQ(m->GetText("Missing_Key"), "No Found");
}

TEST_F(LanguageManagerTest, GetWordTextSearchesByContainmentIgnoringCase) {
  testing_support::TestWorld& w = Launch();
  LanguageManager* m = CreateManager();
  w.Step();
  LogCapture log;
  // The blank goes; the longer key that holds the search text comes first in the table and wins.
  EXPECT_EQ(m->GetWordText("Water Bucket"), "big bucket");
  EXPECT_TRUE(log.Contains("Word Key To Search: Word_WaterBucket", LogLevel::Info));
  // The search text becomes Word_BucketBig. Word_WaterBucketBig contains BucketBig but not with
  // the prefix directly before it, so nothing matches.
  EXPECT_EQ(m->GetWordText("Bucket Big"), "---");
  EXPECT_EQ(m->GetWordText("ball"), "ball");  // the table spells it "Word_Ball"
  // A matching key with an empty text gives "No Found", while no matching key at all gives "---".
  EXPECT_EQ(m->GetWordText("Kite"), "No Found");
  EXPECT_EQ(m->GetWordText("Rocket"), "---");

  // First in the table: the key in other letter case.
  LoadTable({{"word_waterbucket", "bucket"}, {"Word_WaterBucketBig", "big bucket"}});
  // Only a search that ignores case accepts word_waterbucket for Word_WaterBucket; a
  // case-sensitive one would pass it over and return "big bucket".
  EXPECT_EQ(m->GetWordText("Water Bucket"), "bucket");
}

TEST_F(LanguageManagerTest, CustomLocalizationTextFollowsChangesAndPolyglotTextWaitsForEnabling) {
  testing_support::TestWorld& w = Launch();
  LanguageManager* m = CreateManager();
  engine::Text* customLabel = Label("Custom");
  customLabel->gameObject()->AddComponent<CustomLocalizationText>([&](CustomLocalizationText& c) {
    c.key = "Play_button";
    c.text = customLabel;
    // With this set, the blank in "Play now" becomes a line break in the label.
    c.jumpLineText = true;
  });
  engine::Text* polyLabel = Label("Poly");
  polyLabel->gameObject()->AddComponent<PolyglotText>([&](PolyglotText& p) {
    p.key = "Settings";
    p.textComponent = polyLabel;
  });
  w.Step();
  EXPECT_EQ(customLabel->text(), "Play\nnow");
  EXPECT_EQ(polyLabel->text(), "Settings");

  m->ChangeLanguage(Language::German);
  // No Step runs in between: the label is rewritten by the listener during ChangeLanguage itself.
  EXPECT_EQ(customLabel->text(), "Jetzt\nspielen");
  EXPECT_EQ(polyLabel->text(), "Settings");
  polyLabel->gameObject()->SetActive(false);
  polyLabel->gameObject()->SetActive(true);
  EXPECT_EQ(polyLabel->text(), "Einstellungen");

  // A destroyed label no longer listens.
  engine::DestroyImmediate(customLabel->gameObject());
  // Zero also shows that the PolyglotText, which is still alive, never subscribed.
  EXPECT_EQ(m->onChangeLanguage.listenerCount(), 0u);
  m->ChangeLanguage(Language::French);
}

TEST_F(LanguageManagerTest, PolyglotTextKeepsItsTextAndWarnsForAKeyWithoutText) {
  testing_support::TestWorld& w = Launch();
  CreateManager();
  engine::Text* label = Label("Poly");
  // A starting text of its own lets the test tell an untouched label from one that was cleared or
  // given the key.
  label->SetText("before");
  auto* poly = label->gameObject()->AddComponent<PolyglotText>([&](PolyglotText& p) {
    p.key = "Word_Kite";
    p.textComponent = label;
  });
  LogCapture log;
  w.Step();
  EXPECT_EQ(label->text(), "before");
  EXPECT_TRUE(log.Contains("5jklj2 -> Localization key [Word_Kite] not found", LogLevel::Warning));

  poly->Translate("Missing_Key");
  EXPECT_EQ(label->text(), "before");
  EXPECT_TRUE(log.Contains("5jklj2 -> Localization key [Missing_Key] not found", LogLevel::Warning));
  // The earlier failures leave the component usable: a key with text still replaces the label.
  poly->Translate("Settings");
  EXPECT_EQ(label->text(), "Settings");
}

}  // namespace
