// The sounds of the real play scene on the null backend: the fanfare and pop of a finished level,
// the play buttons' clicks, and the music going down under the word and counting voices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Scripts/Audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/play/PlayFixture.h"

using namespace play_test;
using Varnock::Skelby::AudioConfig;
using Varnock::Skelby::AudioManager;
using Varnock::Skelby::AudioMixerChannels;

namespace {

class PlaySounds : public ::testing::Test {
 protected:
  std::string dir = testing_support::ScratchDir("play_sounds");
  PlayWorld w{dir};

  // Adds a sound to the catalogue; its clip file is named after it, so the output reports it so.
  void Catalogue(const std::string& name, double seconds, AudioMixerChannels channel = AudioMixerChannels::SFX) {
    auto c = std::make_shared<AudioConfig>();
    c->name = name;
    c->Initialize(engine::AudioClips::Load(audio_test::WriteWav(dir + "/" + name + ".wav", seconds)));
    c->channel = channel;
    w.audio->_loader->audioConfigs.push_back(c);
  }
  int Starts(const std::string& clip) const {
    const auto& played = w.world.null.audio.played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.clip == clip; }));
  }
  // The final gain of the playing music (the fixture's music is the clip "tone").
  float MusicGain() {
    auto& out = w.world.null.audio;
    for (int v = 0; v < out.voiceCount(); ++v)
      if (auto view = out.Voice(v); view.clip == "tone" && view.playing) return view.volume;
    return -1;
  }
  void Click(const std::string& button) {
    engine::GameObject* go = engine::GameObject::Find(button);
    ASSERT_TRUE(go && go->activeInHierarchy()) << button << " is not showing";
    go->GetComponent<engine::Button>()->onClick.Invoke();
  }
};

}  // namespace

TEST_F(PlaySounds, AFinishedLevelCelebratesAndItsButtonsClick) {
  for (const char* name : {"Sfx_LevelComplete", "Sfx_PanelPop", "Sfx_Hint", "Sfx_Button", "Sfx_ButtonBack"})
    Catalogue(name, 0.4);
  SceneLevelInfo* level = w.content.Level("Torvex_Meadow_Classic", {"Apple", "Ball"},
                                          {{"Apple", {0, 0}}, {"Ball", {2, 0}}, {"Rock", {-2, 2}}});
  w.Play(level);
  Click("HintButton");
  EXPECT_EQ(Starts("Sfx_Hint"), 1);
  w.TapPlaced(0);
  w.Settle();
  EXPECT_EQ(Starts("Sfx_LevelComplete"), 0);  // one object is still to find

  w.TapPlaced(1);
  w.Settle();
  ASSERT_TRUE(w.bar()->isComplete);
  EXPECT_EQ(Starts("Sfx_LevelComplete"), 1);  // the fanfare, once, with the music stopped
  EXPECT_EQ(Starts("Sfx_PanelPop"), 1);       // the character pops up
  EXPECT_EQ(MusicGain(), -1.0f);
  struct Press {
    const char* button;
    const char* sound;
  };
  for (Press p : {Press{"NextButton", "Sfx_Button"}, Press{"HomeButton", "Sfx_ButtonBack"}}) {
    Click(p.button);
    EXPECT_EQ(Starts(p.sound), 1) << p.button;
  }
  EXPECT_EQ(Starts("Sfx_LevelComplete"), 1);
}

// A found word (Words) and a count (Counting) are voices: the music goes down while they speak.
TEST_F(PlaySounds, TheMusicGoesDownUnderWordAndCountingVoices) {
  struct Case {
    const char* level;
    std::vector<std::string> objectives;
    const char* voice;
  };
  for (const Case& c : {Case{"Torvex_Meadow_Words", {"Apple", "Ball"}, "TX_Word_Apple"},
                        Case{"Torvex_Lake_Counting", {"Apple", "Apple"}, "TX_Counts1"}}) {
    SCOPED_TRACE(c.level);
    Catalogue(c.voice, 1.0, AudioMixerChannels::Voice);
    SceneLevelInfo* level = w.content.Level(c.level, c.objectives,
                                            {{"Apple", {0, 0}}, {"Apple", {1.5f, 0}}, {"Ball", {3, 0}}});
    w.Play(level);
    w.bar()->ActiveVoice(true);  // as when the start dialogue is closed
    w.world.Run(0.5f);
    ASSERT_FLOAT_EQ(MusicGain(), 1.0f);
    w.TapPlaced(0);
    w.world.Run(0.3f);
    EXPECT_EQ(Starts(c.voice), 1);
    EXPECT_NEAR(MusicGain(), std::pow(10.0f, AudioManager::kDuckDb / 20.0f), 1e-3);
    w.world.Run(2.5f);
    EXPECT_FLOAT_EQ(MusicGain(), 1.0f);
  }
}
