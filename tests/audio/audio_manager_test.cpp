// The audio manager's pool, ids, music and mixer rules on the null backend.
#include <gtest/gtest.h>

#include <cmath>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Audio/GameAudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "tests/audio/AudioTestSupport.h"

using namespace Varnock::Skelby;
using audio_test::WriteWav;
using engine::LogCapture;
using engine::LogLevel;

class AudioManagerTest : public ::testing::Test {
 protected:
  audio_test::AudioWorld w;
  std::string dir = testing_support::ScratchDir("audio_manager");

  AudioConfigPtr Sound(const std::string& name, double seconds, AudioMixerChannels channel = AudioMixerChannels::SFX) {
    auto c = std::make_shared<AudioConfig>();
    c->name = name;
    c->Initialize(engine::AudioClips::Load(WriteWav(dir + "/" + name + ".wav", seconds)));
    c->channel = channel;
    return c;
  }
  AudioManager* CreateManager(AudioConfigPtr mainTheme = nullptr) {
    auto* go = engine::GameObject::Create("AudioManager");
    return go->AddComponent<AudioManager>([&](AudioManager& m) { m._mainTheme = mainTheme; });
  }
  int PoolSize(AudioManager* m) const { return static_cast<int>(m->_audioSources.size()); }
};

TEST_F(AudioManagerTest, MusicRestartsOnlyWhenForcedOrChanged) {
  AudioConfigPtr a = Sound("ThemeA", 30, AudioMixerChannels::Music);
  AudioConfigPtr b = Sound("ThemeB", 30, AudioMixerChannels::Music);
  AudioManager* m = CreateManager(a);  // the main theme starts with the manager
  ASSERT_EQ(AudioManager::Instance(), m);
  ASSERT_EQ(w.audio.played().size(), 1u);
  w.Run(1);

  m->PlayMusic(a, false);
  EXPECT_EQ(w.audio.played().size(), 1u);  // not restarted
  EXPECT_GT(w.audio.Voice(0).position, 0.9);

  m->PlayMusic(a, true);
  ASSERT_EQ(w.audio.played().size(), 2u);
  EXPECT_EQ(w.audio.Voice(0).position, 0.0);
  EXPECT_EQ(w.audio.PlayingCount(), 1);

  m->PlayMusic(b, false);
  EXPECT_EQ(w.audio.PlayingCount("ThemeA"), 0);
  EXPECT_EQ(w.audio.PlayingCount("ThemeB"), 1);
  EXPECT_EQ(m->lastMusicName, "ThemeB");

  // The last name outlives StopMusic, so the same music is not started again unless forced.
  m->StopMusic();
  m->PlayMusic(b, false);
  EXPECT_EQ(w.audio.PlayingCount(), 0);
  EXPECT_EQ(PoolSize(m), 1);
}

TEST_F(AudioManagerTest, ABusyIdIsDroppedUnlessTheSoundMayOverlap) {
  AudioManager* m = CreateManager();
  AudioConfigPtr shake = Sound("Shake", 2);
  m->PlaySound("Shake", shake);
  w.Run(0.5f);
  LogCapture log;
  m->PlaySound("Shake", shake);  // every player busy, same id: dropped, silently
  EXPECT_EQ(PoolSize(m), 1);
  EXPECT_EQ(log.lines().size(), 0u);

  shake->solapable = true;
  m->PlaySound("Shake", shake);
  EXPECT_EQ(PoolSize(m), 2);
  EXPECT_EQ(w.audio.PlayingCount("Shake"), 2);
  EXPECT_TRUE(log.Contains("Play: Shake", LogLevel::Info));

  // Once a player is idle it takes the next request, even while the same id still sounds.
  shake->solapable = false;
  w.Run(1.6f);  // the first one has ended
  m->PlaySound("Shake", shake);
  EXPECT_EQ(PoolSize(m), 2);
  EXPECT_EQ(w.audio.PlayingCount("Shake"), 2);
  EXPECT_EQ(m->_audioSources[0].second, "Shake");
}

TEST_F(AudioManagerTest, APausedPlayerIsReservedUntilResumed) {
  AudioManager* m = CreateManager();
  AudioConfigPtr count = Sound("Count3", 1);
  m->PlaySound("Counting", count);
  w.Run(0.5f);
  m->Pause("Counting");
  w.Run(2);  // long past the clip's end, had it kept playing

  m->PlaySound("Check1.5", Sound("Tick", 0.5));
  ASSERT_EQ(PoolSize(m), 2);
  EXPECT_EQ(m->_audioSources[0].second, "Counting");
  EXPECT_TRUE(m->_audioSources[0].first.inPause);
  EXPECT_FALSE(m->_audioSources[0].first.IsAvailable());

  m->Resume("Counting");
  EXPECT_FALSE(m->_audioSources[0].first.inPause);
  EXPECT_EQ(w.audio.PlayingCount("Count3"), 1);
  w.Run(0.4f);
  EXPECT_EQ(w.audio.PlayingCount("Count3"), 1);  // continues from where it was paused
  w.Run(0.2f);
  EXPECT_EQ(w.audio.PlayingCount("Count3"), 0);
  EXPECT_TRUE(m->_audioSources[0].first.IsAvailable());
}

TEST_F(AudioManagerTest, StopPauseAndResumeActOnlyOnTheirId) {
  AudioManager* m = CreateManager();
  m->PlaySound("A", Sound("Long", 10));
  m->PlaySound("B", Sound("Long", 10));
  m->Stop("Nobody");
  EXPECT_EQ(w.audio.PlayingCount(), 2);

  m->Pause("A");
  m->Stop("A");  // stopping clears the reservation
  EXPECT_TRUE(m->_audioSources[0].first.IsAvailable());
  EXPECT_EQ(w.audio.PlayingCount(), 1);

  m->PauseAll();
  EXPECT_EQ(w.audio.PlayingCount(), 0);
  EXPECT_TRUE(m->_audioSources[0].first.inPause);  // every player is marked, idle ones too
  m->StopAll();
  EXPECT_TRUE(m->_audioSources[1].first.inPause);  // StopAll keeps the marks
  m->ResumeAll();
  EXPECT_FALSE(m->_audioSources[1].first.inPause);
  EXPECT_EQ(w.audio.PlayingCount(), 0);  // nothing was left to continue
}

TEST_F(AudioManagerTest, ADelayedSoundStartsAfterItsDelayInGameTime) {
  AudioManager* m = CreateManager();
  AudioConfigPtr late = Sound("Late", 1);
  late->delay = 1.5f;
  double asked = w.now();
  m->PlaySound("Late", late);
  m->Stop("Late");  // a pending start is not cancelled by Stop
  EXPECT_EQ(PoolSize(m), 0);
  w.Run(1.4f);
  EXPECT_TRUE(w.audio.played().empty());
  w.Run(0.2f);
  ASSERT_EQ(w.audio.played().size(), 1u);
  EXPECT_NEAR(w.audio.played()[0].at - asked, 1.5, w.world.dt + 1e-6);
}

TEST_F(AudioManagerTest, ChannelsFollowTheMixerAndUnknownGroupsUseTheMaster) {
  AudioManager* m = CreateManager();
  EXPECT_EQ(m->_audioMixer, GameAudioMixer());  // the game's mixer, shared with the settings
  for (auto c :
       {AudioMixerChannels::All, AudioMixerChannels::Music, AudioMixerChannels::SFX, AudioMixerChannels::Voice})
    EXPECT_TRUE(m->GetChannelState(c)) << ToString(c);

  m->PlayMusic(Sound("Theme", 30, AudioMixerChannels::Music), true);
  m->SetVolume(AudioMixerChannels::Music, -16);  // a dialogue lowers the music
  EXPECT_FALSE(m->GetChannelState(AudioMixerChannels::Music));
  EXPECT_NEAR(w.audio.Voice(0).volume, std::pow(10.0f, -16.0f / 20.0f), 1e-5);
  m->SetVolume(AudioMixerChannels::Music, 0);
  EXPECT_TRUE(m->GetChannelState(AudioMixerChannels::Music));

  m->SetChannelActive(false, AudioMixerChannels::SFX);
  float db = 0;
  ASSERT_TRUE(m->_audioMixer->GetFloat("SFX_Volume", db));
  EXPECT_EQ(db, -80.0f);
  m->PlaySound("Hit", Sound("Hit", 1));
  EXPECT_EQ(w.audio.Voice(1).volume, 0.0f);
  EXPECT_FLOAT_EQ(w.audio.Voice(0).volume, 1.0f);

  // A mixer without a Voice group: voices still sound, under the master's volume.
  auto bare = std::make_shared<engine::AudioMixer>("Bare", "All", "All_Volume");
  bare->AddGroup("Music", nullptr, "Music_Volume");
  m->_audioMixer = bare;
  m->PlaySound("Say", Sound("Hello", 1, AudioMixerChannels::Voice));
  engine::AudioSource* voice = m->_audioSources.back().first.source();
  ASSERT_TRUE(voice->outputAudioMixerGroup());
  EXPECT_EQ(voice->outputAudioMixerGroup(), bare->masterGroup());
  bare->SetFloat("All_Volume", -80);
  EXPECT_FALSE(m->GetChannelState(AudioMixerChannels::Voice));  // no such parameter
  EXPECT_EQ(w.audio.PlayingCount("Hello"), 1);
  EXPECT_EQ(w.audio.Voice(2).volume, 0.0f);
}

TEST_F(AudioManagerTest, ASecondManagerGivesWayAndSoundsWithoutClipsPlayNothing) {
  AudioManager* first = CreateManager();
  engine::Ref<engine::GameObject> second = CreateManager(Sound("Other", 5))->gameObject();
  w.Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(AudioManager::Instance(), first);
  EXPECT_TRUE(w.audio.played().empty());
  EXPECT_EQ(first->gameObject()->scene(), w.world.engine->persistentScene());

  auto silent = std::make_shared<AudioConfig>();
  silent->name = "NoFile";
  LogCapture log;
  silent->Play("X");
  first->PlaySound("Y", nullptr);
  EXPECT_EQ(PoolSize(first), 0);
  EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(AudioManagerTest, TheCatalogueIsSearchedThroughTheManager) {
  AudioManager* m = CreateManager();
  EXPECT_TRUE(m->_loader);  // made when none was given; empty while the game runs
  EXPECT_TRUE(m->_loader->audioConfigs.empty());
  m->_loader->audioConfigs.push_back(Sound("TX_Main_Apple", 1, AudioMixerChannels::Voice));
  EXPECT_EQ(m->GetAudioConfig("tx_main_apple"), m->_loader->audioConfigs[0]);
  LogCapture log;
  EXPECT_EQ(m->GetAudioConfig("TX_Main_Pear"), nullptr);
  EXPECT_TRUE(log.Contains("Archivo de audio no encontrado: TX_Main_Pear", LogLevel::Warning));
}

TEST_F(AudioManagerTest, TheFirstManagerOutlivesSceneLoadsAndItsMusicKeepsPlaying) {
  AudioConfigPtr menuTheme = Sound("MenuTheme", 60, AudioMixerChannels::Music);
  AudioConfigPtr otherTheme = Sound("OtherTheme", 60, AudioMixerChannels::Music);
  auto sceneWithManager = [&](const AudioConfigPtr& theme) {
    return engine::SceneDefinition{{}, [this, theme] { CreateManager(theme); }};
  };
  engine::SceneManager::Register("Menu", sceneWithManager(menuTheme));
  engine::SceneManager::Register("Play", sceneWithManager(otherTheme));
  ASSERT_TRUE(engine::SceneManager::LoadScene("Menu"));
  w.Step();
  AudioManager* first = AudioManager::Instance();
  ASSERT_TRUE(first);
  EXPECT_EQ(w.audio.PlayingCount("MenuTheme"), 1);

  ASSERT_TRUE(engine::SceneManager::LoadScene("Play"));
  w.Run(1);
  EXPECT_EQ(AudioManager::Instance(), first);
  EXPECT_EQ(w.audio.played().size(), 1u);
  EXPECT_EQ(w.audio.PlayingCount("MenuTheme"), 1);
  EXPECT_EQ(engine::GameObject::Find("AudioManager"), first->gameObject());
}

// Between scenes the voices of the level just left are freed; what still sounds (the music, a
// paused sound) keeps its decoded data, and a freed clip plays again when next asked for.
TEST_F(AudioManagerTest, IdleCatalogueClipsAreFreedAndDecodedAgainWhenNeeded) {
  AudioConfigPtr theme = Sound("Theme", 60, AudioMixerChannels::Music);
  AudioConfigPtr voice = Sound("TX_Hello", 0.5, AudioMixerChannels::Voice);
  AudioConfigPtr paused = Sound("TX_Wait", 5, AudioMixerChannels::Voice);
  AudioManager* m = CreateManager(theme);
  m->_loader->audioConfigs = {theme, voice, paused};
  m->PlaySound("Hello", voice);
  m->PlaySound("Wait", paused);
  m->Pause("Wait");
  w.Run(1);  // the voice has ended
  ASSERT_TRUE(voice->clip->isLoaded());

  m->ReleaseIdleClips();
  EXPECT_FALSE(voice->clip->isLoaded());
  EXPECT_TRUE(theme->clip->isLoaded());
  EXPECT_TRUE(paused->clip->isLoaded());
  EXPECT_EQ(w.audio.PlayingCount("Theme"), 1);

  m->PlaySound("Hello", voice);
  EXPECT_TRUE(voice->clip->isLoaded());
  EXPECT_EQ(w.audio.PlayingCount("TX_Hello"), 1);
  m->Resume("Wait");
  EXPECT_EQ(w.audio.PlayingCount("TX_Wait"), 1);
}

// The settings' switches are stored; a launch with a switch off is silent on that channel from its
// very first sound (the main theme), long before anyone opens the settings.
struct StoredSwitches {
  int sound, music;  // the stored integers; -1: nothing stored
};
void PrintTo(const StoredSwitches& s, std::ostream* os) {
  *os << "SFX_Volume " << s.sound << ", Music_Volume " << s.music;
}

class AudioManagerStartTest : public AudioManagerTest, public ::testing::WithParamInterface<StoredSwitches> {};

TEST_P(AudioManagerStartTest, StoredSwitchesSilenceTheirChannelsFromTheFirstSound) {
  auto [sound, music] = GetParam();
  if (sound >= 0) engine::PlayerPrefs::SetInt("SFX_Volume", sound);
  if (music >= 0) engine::PlayerPrefs::SetInt("Music_Volume", music);
  AudioManager* m = CreateManager(Sound("Theme", 30, AudioMixerChannels::Music));
  m->PlaySound("Hit", Sound("Hit", 1));
  m->PlaySound("Word", Sound("TX_Word_Apple", 1, AudioMixerChannels::Voice));
  ASSERT_EQ(w.audio.played().size(), 3u);
  EXPECT_EQ(w.audio.played()[0].volume, music == 1 ? 0.0f : 1.0f);
  EXPECT_EQ(w.audio.played()[1].volume, sound == 1 ? 0.0f : 1.0f);
  EXPECT_EQ(w.audio.played()[2].volume, 1.0f);  // voices have no switch
  EXPECT_EQ(m->GetChannelState(AudioMixerChannels::Music), music != 1);
  EXPECT_EQ(m->GetChannelState(AudioMixerChannels::SFX), sound != 1);
}

INSTANTIATE_TEST_SUITE_P(Switches, AudioManagerStartTest,
                         ::testing::Values(StoredSwitches{-1, -1}, StoredSwitches{0, 0}, StoredSwitches{1, -1},
                                           StoredSwitches{-1, 1}, StoredSwitches{1, 1}));

// Whatever speaks on the Voice channel (a dialogue page, a found word, a count, a tutorial line)
// turns the music down while it lasts, a little longer, then lets it come back; effects do not.
TEST_F(AudioManagerTest, TheMusicGoesDownWhileAVoiceSpeaksAndComesBackAfterwards) {
  AudioManager* m = CreateManager(Sound("Theme", 60, AudioMixerChannels::Music));
  auto music = [&] { return w.audio.Voice(0).volume; };
  const float ducked = std::pow(10.0f, AudioManager::kDuckDb / 20.0f);
  m->PlaySound("Hit", Sound("Hit", 0.5));
  w.Run(0.3f);
  EXPECT_FLOAT_EQ(music(), 1.0f);

  m->PlaySound("Word", Sound("TX_Word_Apple", 1, AudioMixerChannels::Voice));
  double start = w.now();
  auto runTo = [&](double sinceStart) { w.Run(static_cast<float>(start + sinceStart - w.now())); };
  runTo(AudioManager::kDuckAttack + 0.05);
  EXPECT_NEAR(music(), ducked, 1e-4);
  runTo(0.95);  // still speaking
  EXPECT_NEAR(music(), ducked, 1e-4);
  runTo(1 + AudioManager::kDuckHold - 0.05);  // it has ended; the hold keeps the music down
  EXPECT_NEAR(music(), ducked, 1e-4);
  runTo(1 + AudioManager::kDuckHold + AudioManager::kDuckRelease / 2);
  EXPECT_GT(music(), ducked * 1.5f);
  EXPECT_LT(music(), 0.9f);
  runTo(1 + AudioManager::kDuckHold + AudioManager::kDuckRelease + 0.05);
  EXPECT_FLOAT_EQ(music(), 1.0f);
  EXPECT_EQ(m->musicDuckDb(), 0.0f);

  // A dialogue's own lowering and the settings' switch stay as they were set.
  m->SetVolume(AudioMixerChannels::Music, -16);
  m->PlaySound("Count", Sound("TX_Counts1", 0.5, AudioMixerChannels::Voice));
  w.Run(0.3f);
  EXPECT_NEAR(music(), std::pow(10.0f, (-16.0f + AudioManager::kDuckDb) / 20.0f), 1e-4);
  w.Run(2);
  EXPECT_NEAR(music(), std::pow(10.0f, -16.0f / 20.0f), 1e-4);
  m->SetChannelActive(false, AudioMixerChannels::Music);
  m->PlaySound("Count", Sound("TX_Counts2", 0.5, AudioMixerChannels::Voice));
  w.Run(2);
  EXPECT_EQ(music(), 0.0f);
  EXPECT_FALSE(m->GetChannelState(AudioMixerChannels::Music));
}
