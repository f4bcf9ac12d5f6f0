// The SDL2_mixer output on the dummy driver: sound is consumed in real time with no device.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "backends/sdl/AudioSdl.h"
#include "backends/sdl/SdlPlatform.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/audio/AudioTestSupport.h"

using namespace engine;
using audio_test::WriteWav;

namespace {
// Waits (without sleeping) until `done` holds or a generous limit passes; true when it held.
template <typename F>
bool WaitFor(F done) {
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}
}  // namespace

TEST(SdlAudio, ClipsPlayToTheirEndPauseAndGrowThePool) {
  std::string dir = testing_support::ScratchDir("sdl_audio");
  LogCapture log;
  auto audio = sdl::CreateSdlAudio(true);
  ASSERT_TRUE(audio);

  std::string error;
  AudioClipData wav = audio->LoadClip(WriteWav(dir + "/short.wav", 0.1, 22050, 1, 16), &error);
  ASSERT_NE(wav.id, 0u) << error;
  EXPECT_NEAR(wav.length, 0.1, 0.01);
  AudioClipData ogg = audio->LoadClip(std::string(PEEKFIND_TEST_DATA) + "/audio/tone.ogg", &error);
  ASSERT_NE(ogg.id, 0u) << error;
  EXPECT_NEAR(ogg.length, 0.25, 0.01);
  EXPECT_EQ(audio->LoadClip(dir + "/none.wav", &error).id, 0u);
  EXPECT_FALSE(error.empty());

  int voice = audio->CreateVoice();
  ASSERT_GE(voice, 0);
  audio->Play(voice, wav.id, 1.0f, false);
  EXPECT_TRUE(audio->IsPlaying(voice));
  EXPECT_TRUE(WaitFor([&] { return !audio->IsPlaying(voice); }));
  EXPECT_FALSE(audio->IsPaused(voice));

  // Replaying a voice at once must not be ended by the report of the sound it replaces.
  audio->Play(voice, ogg.id, 0.5f, false);
  audio->Play(voice, ogg.id, 0.5f, false);
  EXPECT_TRUE(audio->IsPlaying(voice));
  audio->Pause(voice);
  EXPECT_TRUE(audio->IsPaused(voice));
  EXPECT_FALSE(audio->IsPlaying(voice));
  audio->Resume(voice);
  EXPECT_TRUE(audio->IsPlaying(voice));
  EXPECT_TRUE(WaitFor([&] { return !audio->IsPlaying(voice); }));

  audio->Play(voice, wav.id, 1.0f, true);
  audio->Stop(voice);
  EXPECT_FALSE(audio->IsPlaying(voice));

  std::set<int> voices{voice};
  for (int i = 0; i < 20; ++i) voices.insert(audio->CreateVoice());
  EXPECT_EQ(voices.size(), 21u);
  EXPECT_EQ(voices.count(-1), 0u);
  for (int v : voices) audio->Play(v, wav.id, 1.0f, false);
  for (int v : voices) EXPECT_TRUE(audio->IsPlaying(v)) << v;
  audio->ReleaseVoice(7);
  EXPECT_EQ(audio->CreateVoice(), 7);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST(SdlAudio, APlayerOnTheHeadlessPlatformBecomesIdleAtTheClipsEnd) {
  std::string dir = testing_support::ScratchDir("sdl_audio_engine");
  LogCapture log;
  sdl::SdlOptions options;
  options.headless = true;
  options.width = 64;
  options.height = 64;
  options.dataDir = dir;
  sdl::SdlPlatform platform(options);
  ASSERT_TRUE(platform.ok()) << platform.error();
  platform.SetAudio(sdl::CreateSdlAudio(true));
  ASSERT_NE(platform.platform().audio, nullptr);
  {
    Engine engine(platform.platform());
    AudioClipPtr clip = AudioClips::Load(WriteWav(dir + "/beep.wav", 0.05, 22050, 1, 16));
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>([&](AudioSource& s) { s.clip = clip; });
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(clip->length(), 0.05f, 0.005f);
    EXPECT_TRUE(WaitFor([&] { return !source->isPlaying(); }));
    engine.Tick(1.0f / 60.0f);
  }
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
  EXPECT_EQ(log.Count("Audio"), 0);
}
