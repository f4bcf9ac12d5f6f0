// Clips, players and the mixer on the null backend.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/audio/AudioTestSupport.h"

using namespace engine;
using audio_test::AudioWorld;
using audio_test::WriteWav;

TEST(AudioFileInfo, ReadsLengthsFromWaveAndOggHeaders) {
  std::string dir = testing_support::ScratchDir("audio_info");
  struct Case {
    std::string file;
    double seconds;
    int rate, channels, bits;
  };
  for (const Case& c :
       {Case{"a.wav", 0.5, 8000, 1, 8}, Case{"b.wav", 0.25, 44100, 2, 16}, Case{"c.wav", 1.0, 22050, 1, 16}}) {
    // The three cases vary rate, channels and sample width together, so a length computed with any
    // of them left out would miss.
    auto info = ReadAudioFileInfo(WriteWav(dir + "/" + c.file, c.seconds, c.rate, c.channels, c.bits));
    ASSERT_TRUE(info) << c.file;
    EXPECT_EQ(info->format, "wav");
    EXPECT_EQ(info->sampleRate, c.rate);
    EXPECT_EQ(info->channels, c.channels);
    EXPECT_NEAR(info->length, c.seconds, 1e-3) << c.file;
  }
  auto ogg = ReadAudioFileInfo(std::string(PEEKFIND_TEST_DATA) + "/audio/tone.ogg");
  ASSERT_TRUE(ogg);
  EXPECT_EQ(ogg->format, "ogg");
  EXPECT_EQ(ogg->sampleRate, 22050);
  EXPECT_NEAR(ogg->length, 0.25, 1e-3);
  // The voices' format: its positions count 48 kHz samples from before the encoder's pre-skip.
  auto opus = ReadAudioFileInfo(std::string(PEEKFIND_TEST_DATA) + "/audio/tone-opus.ogg");
  ASSERT_TRUE(opus);
  EXPECT_EQ(opus->format, "ogg");
  EXPECT_EQ(opus->channels, 1);
  EXPECT_NEAR(opus->length, 0.25, 1e-3);
}

TEST(AudioFileInfo, RejectsWhatIsNotASoundAndCountsOnlyTheDataPresent) {
  std::string dir = testing_support::ScratchDir("audio_info_bad");
  std::string error;
  EXPECT_FALSE(ReadAudioFileInfo(dir + "/missing.wav", &error));
  EXPECT_EQ(error, "cannot open the file");
  std::ofstream(dir + "/text.wav") << "this is not a sound file at all";
  EXPECT_FALSE(ReadAudioFileInfo(dir + "/text.wav", &error));
  EXPECT_EQ(error, "not a WAVE or Ogg file");

  // A file cut off mid-write keeps its header's size; only the samples present count.
  std::string cut = WriteWav(dir + "/cut.wav", 1.0);
  // The header takes 44 bytes and still announces 8000 bytes of data. The 2000 left, at 8000
  // one-byte samples a second, last 0.25 s.
  std::filesystem::resize_file(cut, 44 + 2000);
  auto info = ReadAudioFileInfo(cut);
  ASSERT_TRUE(info);
  EXPECT_NEAR(info->length, 0.25, 1e-3);
}

TEST(AudioMixer, GroupVolumesMultiplyDownTheTreeAndAreClamped) {
  AudioMixer mixer("Test", "All", "All_Volume");
  // A null parent puts the group directly under the root, as the path below shows.
  auto music = mixer.AddGroup("Music", nullptr, "Music_Volume");
  auto hidden = mixer.AddGroup("Hidden");
  EXPECT_EQ(music->path(), "All/Music");
  EXPECT_FLOAT_EQ(music->gain(), 1.0f);

  ASSERT_TRUE(mixer.SetFloat("Music_Volume", -20));
  // Decibels become a factor by 10^(dB/20), so -20 gives 0.1.
  EXPECT_NEAR(music->gain(), 0.1f, 1e-6);
  ASSERT_TRUE(mixer.SetFloat("All_Volume", -6.0206f));
  // -6.0206 dB is a factor of 0.5, so Music ends at 0.1 * 0.5 = 0.05, while Hidden, with no
  // parameter of its own, gets the root's 0.5 alone.
  EXPECT_NEAR(music->gain(), 0.05f, 1e-4);
  EXPECT_NEAR(hidden->gain(), 0.5f, 1e-4);

  float v = 1;
  ASSERT_TRUE(mixer.SetFloat("Music_Volume", -200));
  ASSERT_TRUE(mixer.GetFloat("Music_Volume", v));
  EXPECT_EQ(v, -80.0f);
  // The plain formula would give 0.0001 here, so the bottom of the range has to be a special case,
  // and the comparison is exact.
  EXPECT_EQ(music->gain(), 0.0f);  // -80 dB is silence, not a whisper
  // The upper end is clamped as well: 50 is stored as 20.
  mixer.SetFloat("Music_Volume", 50);
  mixer.GetFloat("Music_Volume", v);
  EXPECT_EQ(v, 20.0f);

  LogCapture log;
  // An unknown parameter makes both calls return false and leaves a warning instead of being
  // created on the fly.
  EXPECT_FALSE(mixer.SetFloat("Voice_Volume", 0));
  EXPECT_FALSE(mixer.GetFloat("Voice_Volume", v));
  EXPECT_TRUE(log.Contains("no exposed parameter named Voice_Volume", LogLevel::Warning));
}

// Matching works on whole path segments at the end of a group's path. "Music" finds All/Music but
// not the Loud group beneath it, "Music/Loud" works without the root, and part of a name such as
// "usic" finds nothing.
TEST(AudioMixer, FindsGroupsByNameOrPathTail) {
  AudioMixer mixer("Test", "All");
  auto music = mixer.AddGroup("Music");
  auto loud = mixer.AddGroup("Loud", music);
  auto matches = [&](std::string_view p) {
    std::vector<std::string> names;
    for (auto& g : mixer.FindMatchingGroups(p)) names.push_back(g->path());
    return names;
  };
  EXPECT_EQ(matches("All"), std::vector<std::string>{"All"});
  EXPECT_EQ(matches("Music"), std::vector<std::string>{"All/Music"});
  EXPECT_EQ(matches("Music/Loud"), std::vector<std::string>{"All/Music/Loud"});
  EXPECT_TRUE(matches("usic").empty());
  EXPECT_TRUE(matches("").empty());
}

// Member order matters: the world comes first because clips and objects need a running engine, and
// being declared first it is also destroyed last. The setup function turns off playOnAwake so that
// each test decides when the sound starts.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioWorld w;
  std::string dir = testing_support::ScratchDir("audio_source");
  // The clip takes its name from the file without the extension, which is why the tests ask the
  // output for "second".
  AudioClipPtr second = AudioClips::Load(WriteWav(dir + "/second.wav", 1.0));
  GameObject* go = GameObject::Create("Speaker");
  AudioSource* source = go->AddComponent<AudioSource>([&](AudioSource& s) {
    s.playOnAwake = false;
    s.clip = second;
  });
};

TEST_F(AudioSourceTest, ANonLoopingClipEndsByItselfAndALoopNever) {
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // The clip lasts 1 s: 0.9 s is still inside it, and another 0.2 s passes the end.
  w.Run(0.9f);
  EXPECT_TRUE(source->isPlaying());
  w.Run(0.2f);
  EXPECT_FALSE(source->isPlaying());
  // Running out is not a pause, so there is nothing for UnPause to resume.
  EXPECT_FALSE(source->isPaused());

  source->loop = true;
  source->Play();
  w.Run(5.5f);
  EXPECT_TRUE(source->isPlaying());
  // 5.5 s of a 1 s loop is five full rounds and a half, so the position is near 0.5; the tolerance
  // leaves room for the frame step.
  EXPECT_NEAR(w.audio.Voice(0).position, 0.5, 0.05);
  // One entry for each Play call; the loop's repeats add none.
  ASSERT_EQ(w.audio.played().size(), 2u);
  EXPECT_EQ(w.audio.played()[1].clip, "second");
  EXPECT_TRUE(w.audio.played()[1].loop);
}

// Only time spent playing counts towards the 1 s length: 0.5 s before the pause and 0.4 s after it
// make 0.9, and the final 0.2 s passes the end. The 3 s pause, longer than the clip itself, adds
// nothing.
TEST_F(AudioSourceTest, APauseHoldsThePlaceAndMovesTheEnd) {
  source->Play();
  w.Run(0.5f);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  w.Run(3.0f);
  EXPECT_TRUE(source->isPaused());
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  w.Run(0.4f);
  EXPECT_TRUE(source->isPlaying());
  w.Run(0.2f);
  EXPECT_FALSE(source->isPlaying());
  source->UnPause();  // nothing to continue
  EXPECT_FALSE(source->isPlaying());
}

// No frame runs between a change and its check, so the new volume must reach the voice within the
// setter call itself.
TEST_F(AudioSourceTest, MixerChangesReachThePlayingSoundAtOnce) {
  AudioMixer mixer("Test", "All", "All_Volume");
  auto sfx = mixer.AddGroup("SFX", nullptr, "SFX_Volume");
  source->SetOutputAudioMixerGroup(sfx);
  source->SetVolume(0.5f);
  source->Play();
  EXPECT_FLOAT_EQ(w.audio.played().back().volume, 0.5f);
  mixer.SetFloat("SFX_Volume", -80);
  EXPECT_EQ(w.audio.Voice(0).volume, 0.0f);
  mixer.SetFloat("SFX_Volume", 0);
  mixer.SetFloat("All_Volume", -20);
  // The player's volume multiplies the group gains: 0.5 * 1 * 0.1 = 0.05, and 0.1 once the player
  // is at full volume.
  EXPECT_NEAR(w.audio.Voice(0).volume, 0.05f, 1e-5);
  source->SetVolume(1.0f);
  EXPECT_NEAR(w.audio.Voice(0).volume, 0.1f, 1e-5);
}

TEST_F(AudioSourceTest, PlayersShareTheBackendAndGiveVoicesBack) {
  auto* other = go->AddComponent<AudioSource>([&](AudioSource& s) {
    s.playOnAwake = false;
    s.clip = second;
  });
  source->Play();
  other->Play();
  EXPECT_EQ(w.audio.voiceCount(), 2);
  EXPECT_EQ(w.audio.PlayingCount("second"), 2);
  EXPECT_EQ(w.audio.loadedClipCount(), 1);  // one decode for both

  // Destroying a playing source must stop its voice; otherwise the count stays at 2 and the third
  // player would need a new voice.
  DestroyImmediate(other);
  EXPECT_EQ(w.audio.PlayingCount(), 1);
  auto* third = go->AddComponent<AudioSource>([&](AudioSource& s) { s.clip = second; });  // plays on enabling
  EXPECT_EQ(w.audio.voiceCount(), 2);                                                     // the freed voice is reused
  EXPECT_TRUE(third->isPlaying());

  // The remaining two players sit on the same object, so one call silences both.
  go->SetActive(false);  // a disabled player is silent
  EXPECT_EQ(w.audio.PlayingCount(), 0);
  LogCapture log;
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log.Contains("cannot play while disabled", LogLevel::Warning));
}

// A missing file fails at load, with its name in the error. A file that exists but cannot be
// decoded still gives a clip, and its failure shows only on playing.
TEST(AudioClips, MissingFilesAreNamedAndBadFilesReportedOnceWhenPlayed) {
  AudioWorld w;
  std::string dir = testing_support::ScratchDir("audio_clips");
  std::string error;
  EXPECT_EQ(AudioClips::Load(dir + "/nothing.wav", &error), nullptr);
  EXPECT_NE(error.find("nothing.wav"), std::string::npos);

  std::ofstream(dir + "/broken.wav") << "RIFF....WAVEjunk";
  AudioClipPtr broken = AudioClips::Load(dir + "/broken.wav");
  ASSERT_TRUE(broken);
  // Loading the same path again returns the same clip object, so players share one clip.
  EXPECT_EQ(broken, AudioClips::Load(dir + "/broken.wav"));
  auto* s = GameObject::Create("S")->AddComponent<AudioSource>([&](AudioSource& a) { a.playOnAwake = false; });
  s->clip = broken;
  LogCapture log;
  s->Play();
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  // Two Play calls give a single error, so a sound triggered repeatedly does not flood the log.
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("broken.wav"));
  EXPECT_EQ(broken->length(), 0.0f);
}

TEST(AudioClips, LengthIsKnownWithoutAnAudioOutput) {
  // No audio output: players stay silent, clips still measure.
  testing_support::TestWorld plain([](Platform& p) { p.audio = nullptr; });
  std::string dir = testing_support::ScratchDir("audio_clips_plain");
  AudioClipPtr clip = AudioClips::Load(WriteWav(dir + "/two.wav", 2.0));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "two");
  EXPECT_NEAR(clip->length(), 2.0f, 1e-3);
  // playOnAwake keeps its default here, so the player tries to start on creation and must cope
  // with having no output.
  auto* s = GameObject::Create("S")->AddComponent<AudioSource>([&](AudioSource& a) { a.clip = clip; });
  EXPECT_FALSE(s->isPlaying());
}
