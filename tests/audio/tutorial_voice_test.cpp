// Tutorial lines are spoken when they show: in the player's language, the English recording where
// a language has none, each new line in place of the one before, nothing (and no warning) where
// the content has no recording at all.
#include <gtest/gtest.h>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Tutorial/TutorialVoice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/audio/AudioTestSupport.h"

using namespace Varnock::Skelby;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;

namespace {

class TutorialVoiceTest : public ::testing::Test {
 protected:
  audio_test::AudioWorld w;
  std::string dir = testing_support::ScratchDir("tutorial_voice");
  AudioManager* m = GameObject::Create("AudioManager")->AddComponent<AudioManager>();

  void Record(const std::string& key, const std::string& language, double seconds = 2) {
    auto c = std::make_shared<AudioConfig>();
    c->name = key;
    c->language = language;
    c->channel = AudioMixerChannels::Voice;
    c->Initialize(engine::AudioClips::Load(
        audio_test::WriteWav(dir + "/" + (language.empty() ? "English" : language) + "_" + key + ".wav", seconds)));
    m->_loader->audioConfigs.push_back(c);
  }
  // A tutorial message, hidden until Show.
  GameObject* Line(const std::string& key) {
    GameObject* go = GameObject::Create(key);
    go->SetActive(false);
    go->AddComponent<TutorialVoice>([&](TutorialVoice& v) { v.key = key; });
    return go;
  }
  std::string LastClip() const { return w.audio.played().empty() ? "" : w.audio.played().back().clip; }
};

}  // namespace

TEST_F(TutorialVoiceTest, EachLineSpeaksInThePlayersLanguageWhenItShows) {
  Record("Tutorial_PickStage", "");
  Record("Tutorial_PickStage", "French");
  Record("Tutorial_PickMode", "");  // no French recording: the English one stands in
  m->_loader->language = "French";
  GameObject* stage = Line("Tutorial_PickStage");
  GameObject* mode = Line("Tutorial_PickMode");
  w.Step();
  EXPECT_TRUE(w.audio.played().empty());  // hidden lines say nothing

  stage->SetActive(true);
  EXPECT_EQ(LastClip(), "French_Tutorial_PickStage");
  w.Run(0.5f);
  mode->SetActive(true);  // the next step, while the first line still speaks
  EXPECT_EQ(LastClip(), "English_Tutorial_PickMode");
  EXPECT_EQ(w.audio.PlayingCount("French_Tutorial_PickStage"), 0);
  EXPECT_EQ(w.audio.PlayingCount("English_Tutorial_PickMode"), 1);

  stage->SetActive(false);
  stage->SetActive(true);  // shown again: spoken again
  EXPECT_EQ(LastClip(), "French_Tutorial_PickStage");
  EXPECT_EQ(w.audio.played().size(), 3u);
}

TEST_F(TutorialVoiceTest, ALineWithoutARecordingStaysSilentAndQuiet) {
  GameObject* line = Line("Tutorial_Zoom");
  LogCapture log;
  line->SetActive(true);
  w.Step();
  EXPECT_TRUE(w.audio.played().empty());
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}
