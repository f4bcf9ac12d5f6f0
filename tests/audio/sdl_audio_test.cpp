// The SDL2_mixer output on the dummy driver: sound is consumed in real time with no device.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>
#include <vector>

#include "backends/sdl/AudioSdl.h"
#include "backends/sdl/MusicStream.h"
#include "backends/sdl/SdlPlatform.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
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
  // The voices' format. Brought from Opus's 48 kHz to the device's 44.1 kHz, SDL2_mixer leaves out
  // the last 12 ms, which in a voice are silence (each ends on 120 ms of it).
  AudioClipData opus = audio->LoadClip(std::string(PEEKFIND_TEST_DATA) + "/audio/tone-opus.ogg", &error);
  ASSERT_NE(opus.id, 0u) << error;
  EXPECT_NEAR(opus.length, 0.25, 0.015);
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

namespace {
// The output in SDL's disk writer for the length of one test: SDL_AUDIODRIVER is set back to the
// silent driver the other tests use when it goes.
struct Recording {
  explicit Recording(const std::string& file) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  }
  ~Recording() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

std::vector<int16_t> ReadSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}
}  // namespace

// A recording holds exactly what the game's clock allowed, frame for frame: a sound started at
// 0.25 s of game time ends at 0.75 s to the sample, however fast the game ran. Six loud sounds at
// once sum far above full scale, and the limiter keeps every sample below it.
TEST(SdlAudio, ARecordingFollowsTheGameClockAndTheLimiterKeepsTheSumBelowFullScale) {
  std::string dir = testing_support::ScratchDir("sdl_audio_record");
  std::string file = dir + "/mix.raw";
  LogCapture log;
  {
    Recording recording(file);
    auto audio = sdl::CreateSdlAudio(true);
    ASSERT_TRUE(audio);
    std::string error;
    AudioClipData loud = audio->LoadClip(audio_test::WriteSquareWav(dir + "/loud.wav", 0.5, 0.9), &error);
    ASSERT_NE(loud.id, 0u) << error;
    std::vector<int> voices;
    voices.reserve(7);
    for (int i = 0; i < 7; ++i) voices.push_back(audio->CreateVoice());
    for (int i = 0; i < 6; ++i) audio->Play(voices[static_cast<size_t>(i)], loud.id, 1.0f, false);
    for (int frame = 1; frame < 25; ++frame) audio->AdvanceTo(frame * 0.01);  // frames of 10 ms
    audio->AdvanceTo(0.25);
    audio->Play(voices[6], loud.id, 1.0f, false);
    audio->AdvanceTo(0.6);
    EXPECT_FALSE(audio->IsPlaying(voices[0]));
    EXPECT_TRUE(audio->IsPlaying(voices[6]));
    audio->AdvanceTo(1.0);
    EXPECT_FALSE(audio->IsPlaying(voices[6]));
  }
  std::vector<int16_t> all = ReadSamples(file);  // 44.1 kHz, 16 bits, two channels
  // SDL may write whole blocks of silence before the first one the game's clock fills.
  auto first = std::find_if(all.begin(), all.end(), [](int16_t v) { return v != 0; });
  ASSERT_NE(first, all.end());
  size_t lead = static_cast<size_t>(first - all.begin());
  EXPECT_EQ(lead % (size_t{2} * 1024), 0u) << "the first sounds start on the first sample of a block";
  std::vector<int16_t> s(first, all.end());
  ASSERT_GE(s.size(), 2u * 44100);
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_LT(peak, 32767);
  EXPECT_GT(peak, 28000);                // the limit is close to full scale, not far below it
  const size_t end = size_t{2} * 33075;  // 0.75 s
  EXPECT_NE(s[end - 2], 0);
  for (size_t i = end; i < size_t{2} * 44100; ++i) ASSERT_EQ(s[i], 0) << "sound after its end, at frame " << i / 2;
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST(SdlAudio, ALongSoundDecodedInTheBackgroundPlaysOnceDecodedAndMayBeFreedAnyTime) {
  std::string dir = testing_support::ScratchDir("sdl_audio_background");
  LogCapture log;
  auto audio = sdl::CreateSdlAudio(true);
  ASSERT_TRUE(audio);
  std::string error;
  const std::string music = WriteWav(dir + "/music.wav", 9.0, 44100, 2, 16);
  // Its length comes from the headers, before any sample is decoded.
  AudioClipData clip = audio->LoadClipInBackground(music, &error);
  ASSERT_NE(clip.id, 0u) << error;
  EXPECT_NEAR(clip.length, 9.0, 0.01);
  int voice = audio->CreateVoice();
  audio->Play(voice, clip.id, 0.5f, true);
  EXPECT_TRUE(audio->IsPlaying(voice));
  audio->Pause(voice);
  EXPECT_TRUE(audio->IsPaused(voice));
  audio->Resume(voice);
  EXPECT_TRUE(audio->IsPlaying(voice));

  // Freed at once, and again while another decodes: neither the worker nor the mixing touches
  // what is gone (the sanitizer builds watch).
  for (int i = 0; i < 3; ++i) {
    AudioClipData again = audio->LoadClipInBackground(music, &error);
    ASSERT_NE(again.id, 0u);
    audio->FreeClip(again.id);
  }
  audio->FreeClip(clip.id);
  EXPECT_FALSE(audio->IsPlaying(voice));

  // A file that is not there fails at once, as LoadClip does.
  EXPECT_EQ(audio->LoadClipInBackground(dir + "/none.ogg", &error).id, 0u);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

namespace {
// Writes `samples` (16-bit, mono, 22.05 kHz) to a WAV file at `path`.
void WriteMonoWav(const std::string& path, const std::vector<int16_t>& samples) {
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  const auto bytes = static_cast<uint32_t>(samples.size() * 2);
  std::ofstream out(path, std::ios::binary);
  out << "RIFF" << u32(36 + bytes) << "WAVEfmt " << u32(16) << u16(1) << u16(1) << u32(22050) << u32(44100) << u16(2)
      << u16(16) << "data" << u32(bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(bytes));
}

// A recording of `tone` on one voice, from its first block the clock filled: streamed (as music
// is) or decoded whole, freed after `freeAt` seconds of game time when that is above 0.
std::vector<int16_t> RecordTone(const std::string& file, bool streamed, bool loop, double seconds, double freeAt = 0,
                                const std::string& tone = std::string(PEEKFIND_TEST_DATA) + "/audio/tone.ogg") {
  {
    Recording recording(file);
    auto audio = sdl::CreateSdlAudio(true);
    if (!audio) return {};
    std::string error;
    AudioClipData clip = streamed ? audio->LoadClipInBackground(tone, &error) : audio->LoadClip(tone, &error);
    EXPECT_NE(clip.id, 0u) << error;
    int voice = audio->CreateVoice();
    audio->Play(voice, clip.id, 1.0f, loop);
    for (int frame = 1; frame * 0.01 < seconds + 1e-9; ++frame) {
      audio->AdvanceTo(frame * 0.01);
      if (freeAt > 0 && std::abs(frame * 0.01 - freeAt) < 1e-9) audio->FreeClip(clip.id);
    }
  }
  std::vector<int16_t> all = ReadSamples(file);
  auto first = std::find_if(all.begin(), all.end(), [](int16_t v) { return v != 0; });
  size_t lead = static_cast<size_t>(first - all.begin()) / 2048 * 2048;  // whole blocks of silence
  return std::vector<int16_t>(all.begin() + static_cast<ptrdiff_t>(lead), all.end());
}
}  // namespace

// Music is decoded as it plays, a block at a time: it sounds as the whole sound decoded at once
// does, its start follows its end without a gap or a click when it loops, and it may be freed
// while it plays.
TEST(SdlAudio, StreamedMusicSoundsAsTheWholeDecodeLoopsWithoutABreakAndMayBeFreedAsItPlays) {
  std::string dir = testing_support::ScratchDir("sdl_audio_stream");
  LogCapture log;
  const std::vector<int16_t> whole = RecordTone(dir + "/whole.raw", false, false, 0.4);
  const std::vector<int16_t> streamed = RecordTone(dir + "/streamed.raw", true, true, 0.9);
  const std::vector<int16_t> freed = RecordTone(dir + "/freed.raw", true, true, 0.6, 0.3);
  const size_t frames = 11024;  // 5512 frames at 22.05 kHz, twice over at 44.1 kHz; two samples each
  ASSERT_GE(whole.size(), 2 * frames);
  ASSERT_GE(streamed.size(), 2 * 3 * frames);
  // The whole decode: the tone, then silence.
  EXPECT_NE(whole[2 * frames - 2], 0);
  for (size_t i = 2 * frames; i < 2 * frames + 2048; ++i) ASSERT_EQ(whole[i], 0) << "frame " << i / 2;

  // The frames the converter's filter reaches across a loop's seam.
  const size_t seam = 16;
  for (size_t i = 0; i < 2 * (frames - seam); ++i) ASSERT_EQ(streamed[i], whole[i]) << "first play, frame " << i / 2;
  // Looped, it sounds as the tone written three times over into one file and decoded whole:
  // each loop starts exactly one length after the one before, and across each seam the
  // converter runs on from the tone's end into its start, as it does within the file.
  std::vector<int16_t> once(5513), source;
  {
    auto file = sdl::ReadSoundFile(std::string(PEEKFIND_TEST_DATA) + "/audio/tone.ogg", 1 << 20, nullptr);
    auto at22k = sdl::MusicStream::Open(file, 22050, 1, nullptr);  // the decoded samples, unconverted
    ASSERT_TRUE(at22k);
    ASSERT_EQ(at22k->Read(once.data(), 5513, false), 5512);
    once.pop_back();
  }
  for (int i = 0; i < 3; ++i) source.insert(source.end(), once.begin(), once.end());
  WriteMonoWav(dir + "/thrice.wav", source);
  const std::vector<int16_t> thrice = RecordTone(dir + "/thrice.raw", false, false, 0.9, 0, dir + "/thrice.wav");
  ASSERT_GE(thrice.size(), 2 * 3 * frames);
  for (size_t i = 0; i < 2 * (3 * frames - seam); ++i)
    ASSERT_EQ(streamed[i], thrice[i]) << "frame " << i % (2 * frames) / 2 << " of loop " << i / (2 * frames);

  // Freed at 0.3 s: what played until then, then silence.
  ASSERT_GE(freed.size(), 2 * 26460u);
  const size_t at = 2 * 13230;
  for (size_t i = 0; i < at; ++i) ASSERT_EQ(freed[i], streamed[i]) << "frame " << i / 2;
  for (size_t i = at; i < freed.size(); ++i) ASSERT_EQ(freed[i], 0) << "sound after the free, at frame " << i / 2;
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}
