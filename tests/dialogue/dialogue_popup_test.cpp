// The dialogue popup as a player meets it: built by BuildDialoguePopup on the null backend, opened
// for a level, paged by taps, closed by the last tap; the closing dialogue; voices and music.
#include <gtest/gtest.h>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/DialoguesCreator.h"
#include "Scripts/Gameplay/DialogueController.h"
#include "Scripts/Gameplay/DialoguePopup.h"
#include "Scripts/Managers/LanguageManager.h"
#include "Scripts/Menues/TextPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/dialogue/DialogueTestSupport.h"

using namespace Varnock::Skelby;
using dialogue_test::WriteWav;

namespace {

// Tests run the world this long before they expect the bubble to be open and to take taps.
constexpr float kIconOpens = 0.4f;  // the icon's open clip (0.35 s) and a frame or two
// Time in which the pager ignores taps after its first showing. A test that wants its first tap to
// count runs kIconOpens + kGuard, 0.9 s in all.
constexpr float kGuard = 0.5f;

// Builds the popup with its sounds, an audio manager and event counters, so that a test can drive
// it by taps and read back pages, events and clips. The order of the constructor matters: the
// table is loaded before the creator refreshes its keys, and the sounds are in the loader before
// the audio manager receives it.
class DialoguePopupTest : public ::testing::Test {
 protected:
  DialoguePopupTest() {
    // Three opening pages and two closing ones give the counters "1/3" and "1/2"; the KD row makes
    // a dialogue of a single page. Tests ask for the stage "HarborPup", which the catalogue turns
    // into the "HarborPups" of these keys.
    dialogue_test::LoadTable({{"TX_HarborPups_MainStart_1", "Hello!"},
                              {"TX_HarborPups_MainStart_2", "Find the ball."},
                              {"TX_HarborPups_MainStart_3", "Ready?"},
                              {"TX_HarborPups_MainEnd_1", "Well done!"},
                              {"TX_HarborPups_MainEnd_2", "See you soon."},
                              {"KD_Park_MainStart_1", "Hi there!"}});
    engine::GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();

    std::string dir = testing_support::ScratchDir("dialogue_popup");
    auto loader = std::make_shared<AudioConfigLoader>();
    // Writes a silent clip and registers it under its name. A voice is found by the name of its
    // page's key, so a clip called like a key becomes the voice of that page.
    auto sound = [&](const std::string& name, double seconds, AudioMixerChannels channel) {
      auto c = std::make_shared<AudioConfig>();
      c->name = name;
      c->Initialize(engine::AudioClips::Load(WriteWav(dir + "/" + name + ".wav", seconds)));
      c->channel = channel;
      loader->audioConfigs.push_back(c);
      return c;
    };
    openSfx = sound("OpenSfx", 0.3, AudioMixerChannels::SFX);
    openSfx->solapable = true;  // so that every request of it sounds and can be counted
    closeSfx = sound("CloseSfx", 0.3, AudioMixerChannels::SFX);
    pageSfx = sound("PageSfx", 0.1, AudioMixerChannels::SFX);
    // Voices for the first two pages only: the third page is silent.
    sound("TX_HarborPups_MainStart_1", 5, AudioMixerChannels::Voice);
    // Five seconds is longer than the voice test runs, so a voice that is no longer playing was
    // stopped and did not simply end.
    sound("TX_HarborPups_MainStart_2", 5, AudioMixerChannels::Voice);
    // The loader is handed over in the set-up callback, so it is in place before the component
    // starts.
    audio = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>([&](AudioManager& m) {
      m._loader = loader;
    });

    engine::GameObject* canvasObject = engine::GameObject::Create<engine::RectTransform>("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    popup = BuildDialoguePopup(static_cast<engine::RectTransform*>(canvasObject->transform()));
    auto creator = std::make_shared<DialoguesCreator>();
    creator->RefreshKeys();
    popup->dialoguesCreator = creator;
    popup->openDialogueSfx = openSfx;
    popup->closeDialogueSfx = closeSfx;
    // The page sound belongs to the pager, while the open and close sounds belong to the popup.
    pager()->changeDialogueSfx = pageSfx;
    popup->onShow.AddListener([this] { ++shows; });
    popup->onHide.AddListener([this] { ++hides; });
    popup->onHideFirstMessage.AddListener([this] { ++firstHides; });
    popup->onHideLastMessage.AddListener([this] { ++lastHides; });
    // One step lets the new components start before a test opens the popup.
    w().Step();
  }
  // The localization table is shared by the whole process, so it is emptied here to keep these
  // rows out of the next test.
  ~DialoguePopupTest() override { engine::Localization::Reset(); }

  testing_support::TestWorld& w() { return dw.world; }
  TextPanel* pager() const { return popup->dialogue.get(); }
  std::string Page() const { return pager()->initialDialogueText->text(); }
  std::string Counter() const { return pager()->pageCount->text(); }
  bool CounterShown() const { return pager()->pageCount->gameObject()->activeInHierarchy(); }
  bool BackgroundShown() const { return popup->backgrounImage->gameObject()->activeSelf(); }
  /// A tap in the middle of the speech bubble.
  void TapBubble() { w().Tap({1220, 540}); }
  // Counts the starts of a clip, finished ones included, unlike PlayingCount, which tells what
  // sounds now. A test that cares about one action takes the difference of two counts.
  int Played(const std::string& clip) const {
    int n = 0;
    for (const auto& p : dw.audio.played()) n += p.clip == clip ? 1 : 0;
    return n;
  }
  float MusicDb() const {
    // No case expects 99, so a parameter that could not be read shows up as a mismatch.
    float v = 99;
    audio->_audioMixer->GetFloat("Music_Volume", v);
    return v;
  }

  // Declared first, so the world exists before the constructor body builds objects in it.
  dialogue_test::DialogueWorld dw;
  // This pointer and the next are owned by their game objects, so the fixture must not delete
  // them.
  AudioManager* audio = nullptr;
  DialogueController* popup = nullptr;
  AudioConfigPtr openSfx, closeSfx, pageSfx;
  int shows = 0, hides = 0, firstHides = 0, lastHides = 0;
};

TEST_F(DialoguePopupTest, ThreePagesAreTurnedByTapsAndTheLastTapCloses) {
  popup->SetDialogue(CharacterName::Torvex, "HarborPup", GameModeName::Classic);
  // The show event is raised inside SetDialogue itself; no step has run yet.
  EXPECT_EQ(shows, 1);
  EXPECT_TRUE(BackgroundShown());
  EXPECT_FALSE(popup->isOpen);  // the bubble waits for the icon to open
  EXPECT_EQ(Page(), "Hello!");
  EXPECT_EQ(Counter(), "1/3");

  w().Run(kIconOpens);
  ASSERT_TRUE(popup->isOpen);
  TapBubble();  // within 0.5 s of the pager's first showing: ignored
  EXPECT_EQ(Counter(), "1/3");
  // Waits out the guard. The tap made before it is lost and not queued, so the next one leads to
  // page 2 and not to page 3.
  w().Run(kGuard);

  TapBubble();
  EXPECT_EQ(Counter(), "2/3");
  EXPECT_EQ(Page(), "Hello!");  // the text changes when the bounce is at its smallest
  w().Run(0.1f);
  EXPECT_EQ(Page(), "Find the ball.");
  TapBubble();
  w().Run(0.3f);
  // The counter moves with the tap, while the text needs the bounce to get there; after 0.3 s both
  // show the last page.
  EXPECT_EQ(Counter(), "3/3");
  EXPECT_EQ(Page(), "Ready?");
  EXPECT_EQ(hides, 0);

  TapBubble();
  // The hide events come with the tap itself, but isOpen and the background change only as the
  // closing animation runs, hence the wait of 0.5 s before they are checked.
  EXPECT_EQ(hides, 1);
  // Closing the opening dialogue raises the first-message event; the last-message event is kept
  // for the closing dialogue.
  EXPECT_EQ(firstHides, 1);
  EXPECT_EQ(lastHides, 0);
  // Closing leaves the pager on its last page; the return to page 1 happens on the next opening.
  EXPECT_EQ(Counter(), "3/3");
  w().Run(0.5f);
  EXPECT_FALSE(popup->isOpen);
  EXPECT_FALSE(BackgroundShown());
  EXPECT_FLOAT_EQ(popup->backgrounImage->color().a, 0.0f);

  // Opened again from the character: page 1, and the guard does not apply a second time.
  popup->CharacterButtonAction();
  EXPECT_EQ(Counter(), "1/3");
  EXPECT_EQ(Page(), "Hello!");
  w().Run(kIconOpens);
  TapBubble();
  EXPECT_EQ(Counter(), "2/3");
  // The background fades back to the alpha it was authored with.
  w().Run(0.5f);
  EXPECT_FLOAT_EQ(popup->backgrounImage->color().a, popup->bgFadeValue);
  EXPECT_GT(popup->bgFadeValue, 0.0f);
}

TEST_F(DialoguePopupTest, AOnePageDialogueHidesTheCounterForTheRestOfTheScene) {
  popup->SetDialogue(CharacterName::Kindral, "Park", GameModeName::Classic);
  w().Run(kIconOpens + kGuard);
  EXPECT_EQ(Page(), "Hi there!");
  EXPECT_FALSE(CounterShown());
  TapBubble();
  EXPECT_EQ(firstHides, 1);
  w().Run(0.5f);

  popup->SetDialogue(CharacterName::Torvex, "HarborPup", GameModeName::Classic);
  w().Run(kIconOpens);
  EXPECT_EQ(Page(), "Hello!");
  // This dialogue has three pages, yet the counter that the one-page dialogue hid is not switched
  // on again.
  EXPECT_FALSE(CounterShown());
}

TEST_F(DialoguePopupTest, ADialogueWithoutKeysDoesNotOpen) {
  popup->SetDialogue(CharacterName::Torvex, "Moonbase", GameModeName::Classic);
  w().Run(1);
  EXPECT_EQ(shows, 0);
  EXPECT_FALSE(BackgroundShown());
  EXPECT_FALSE(popup->isOpen);
  // The pager is never set up for a stage without keys, so asking for the closing dialogue
  // afterwards shows nothing either.
  EXPECT_FALSE(pager()->initialized);
  popup->CompleteLevelDialog();
  EXPECT_EQ(shows, 0);
}

TEST_F(DialoguePopupTest, TheClosingDialogueOpensTwiceAndIgnoresTaps) {
  popup->SetDialogue(CharacterName::Torvex, "HarborPup", GameModeName::Classic);
  w().Run(kIconOpens + kGuard);
  // Setting the type None closes the popup without a tap and raises the same event as a tap on the
  // last page.
  popup->SetDialogue(DialogType::None);  // closes
  EXPECT_EQ(firstHides, 1);
  w().Run(0.5f);
  // Clears the count left by the opening dialogue, so that the 2 expected below belongs to the
  // closing one.
  shows = 0;
  int openSounds = Played("OpenSfx");

  popup->CompleteLevelDialog();
  // Both openings happen within the one call. The two open sounds can be counted because the
  // fixture lets OpenSfx overlap itself.
  EXPECT_EQ(shows, 2);
  EXPECT_EQ(Played("OpenSfx") - openSounds, 2);
  EXPECT_EQ(popup->currentDialogType, DialogType::Final);
  EXPECT_FALSE(popup->isActive);
  // With the button disabled, taps on the bubble have nothing to trigger; that is how the closing
  // dialogue ignores them.
  EXPECT_FALSE(popup->botImage->GetComponent<engine::Button>()->enabled());
  EXPECT_FALSE(BackgroundShown());
  w().Run(kIconOpens);
  EXPECT_TRUE(pager()->finalDialogueContainer->activeSelf());
  EXPECT_FALSE(pager()->initialDialogueContainer->activeSelf());
  EXPECT_EQ(pager()->finalDialogueText->text(), "Well done!");

  TapBubble();
  w().Run(0.5f);
  // This second tap comes half a second after the first, so the pager's guard cannot be the reason
  // that it does nothing.
  TapBubble();
  EXPECT_EQ(Counter(), "1/2");
  EXPECT_EQ(pager()->finalDialogueText->text(), "Well done!");
  // The one hide is the earlier close through None; the two taps added none.
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(lastHides, 0);

  // With taps ignored, the closing dialogue is ended by a direct call, and now the last-message
  // event is raised.
  popup->Hide();
  EXPECT_EQ(lastHides, 1);
}

TEST_F(DialoguePopupTest, EachPageSpeaksItsVoiceAndStopsThePreviousOne) {
  popup->SetDialogue(CharacterName::Torvex, "HarborPup", GameModeName::Classic);
  w().Run(kIconOpens + kGuard);
  EXPECT_EQ(dw.audio.PlayingCount("TX_HarborPups_MainStart_1"), 1);

  TapBubble();
  w().Run(0.1f);
  // The first clip has about four seconds left at this point, so its end is the work of the page
  // turn.
  EXPECT_EQ(dw.audio.PlayingCount("TX_HarborPups_MainStart_1"), 0);
  EXPECT_EQ(dw.audio.PlayingCount("TX_HarborPups_MainStart_2"), 1);
  EXPECT_GE(Played("PageSfx"), 1);

  // The third page has no voice: silence, not the second page's voice going on.
  TapBubble();
  w().Run(0.1f);
  EXPECT_EQ(dw.audio.PlayingCount("TX_HarborPups_MainStart_2"), 0);

  // Back to the second page, then closing: the voice stops when the bubble goes.
  pager()->Previous();
  w().Run(0.1f);
  EXPECT_EQ(Counter(), "2/3");
  // Going back starts the page's voice again, although it was cut off when the third page came.
  EXPECT_EQ(dw.audio.PlayingCount("TX_HarborPups_MainStart_2"), 1);
  popup->Hide();
  w().Run(0.5f);
  EXPECT_EQ(dw.audio.PlayingCount("TX_HarborPups_MainStart_2"), 0);
}

TEST_F(DialoguePopupTest, MusicIsLoweredWhileOpenUnlessMuted) {
  // Each row gives the stored setting and the mixer level in decibels before, during and after the
  // popup. Open music is set to -16, which would make muted music at -80 audible, so the muted row
  // must stay at -80 throughout.
  struct Case {
    const char* name;
    int stored;  // -2: no value stored
    float before, whileOpen, after;
  } cases[] = {
      {"never set (reads -1)", -2, 0, -16, 0},
      {"audible", 0, 0, -16, 0},
      {"muted", 1, -80, -80, -80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The key is deleted and not just skipped, so that no value stored earlier can be read. The
    // marker is -2 because -1 is what a missing key reads as.
    if (c.stored == -2) engine::PlayerPrefs::DeleteKey("Music_Volume");
    else engine::PlayerPrefs::SetInt("Music_Volume", c.stored);
    // The stored setting and the mixer level are separate things, so each row sets both.
    audio->SetVolume(AudioMixerChannels::Music, c.before);
    popup->Show();
    EXPECT_FLOAT_EQ(MusicDb(), c.whileOpen);
    popup->Hide();
    EXPECT_FLOAT_EQ(MusicDb(), c.after);
    // Lets the closing animation finish before the next row opens the popup again.
    w().Run(0.5f);
  }
}

}  // namespace
