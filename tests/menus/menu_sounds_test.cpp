// The menus' sounds on the real menu scene (null backend): the bubble of a locked mode sounds each
// time it pops up, not again while it stays up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Menues/GameModeSelector.h"
#include "Scripts/Menues/GameModeSlot_UI.h"
#include "engine/core/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "tests/menus/MenuFixture.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using Varnock::Skelby::AudioConfig;
using Varnock::Skelby::AudioManager;

namespace {

// A silent 16-bit WAV: the null output only reads its length.
std::string Wav(const std::string& path, double seconds) {
  // Samples are counted whole before doubling to bytes, so the data length stays even: 0.3 s gives
  // 2400 samples, 4800 bytes.
  std::vector<char> data(static_cast<size_t>(seconds * 8000) * 2, 0);
  // Writes the low byte first, as RIFF numbers are stored, whatever the byte order of the machine.
  auto put = [](std::ofstream& o, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  std::ofstream o(path, std::ios::binary);
  o.write("RIFF", 4);
  // The RIFF size leaves out its own eight leading bytes: 36 of remaining header plus the data,
  // 4836 for 0.3 s.
  put(o, 36 + static_cast<uint32_t>(data.size()), 4);
  o.write("WAVEfmt ", 8);
  // The format chunk, in its fixed order: 16 bytes long, PCM, one channel, 8000 samples and 16000
  // bytes a second, 2 bytes a frame, 16 bits.
  put(o, 16, 4), put(o, 1, 2), put(o, 1, 2), put(o, 8000, 4), put(o, 16000, 4), put(o, 2, 2), put(o, 16, 2);
  o.write("data", 4);
  put(o, static_cast<uint32_t>(data.size()), 4);
  o.write(data.data(), static_cast<std::streamsize>(data.size()));
  // The stream closes as the function returns, so the file is complete before the caller loads it.
  return path;
}

}  // namespace

TEST(MenuSounds, TheLockedModeBubbleSoundsEachTimeItPopsUp) {
  menus_test::MenuScene scene;
  PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
  std::string dir = testing_support::ScratchDir("menu_sounds");
  AudioManager* audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
  for (const char* name : {"Sfx_Toast", "Sfx_Locked"}) {
    auto c = std::make_shared<AudioConfig>();
    c->name = name;
    c->Initialize(AudioClips::Load(Wav(dir + "/" + name + ".wav", 0.3)));
    audio->_loader->audioConfigs.push_back(c);
  }
  scene.Build();
  scene.menus()->GoToSelectCharacter();
  scene.menus()->GoToGameModeScreen(scene.character(0), scene.level(0, 0, 0));
  scene.world.Run(0.1f);
  GameModeSelector* modes = scene.modes();
  // Counts over the whole run, so the figures expected below are running totals, not sounds since
  // the last tap.
  auto starts = [&](const std::string& clip) {
    const auto& played = scene.world.null.audio.played();
    return std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.clip == clip; });
  };
  GameObject* locked = modes->gameModes[3]->blockButton->gameObject();
  EXPECT_EQ(starts("Sfx_Toast"), 0);  // built and hidden without a sound

  scene.Tap(locked);
  scene.world.Run(0.5f);
  ASSERT_TRUE(modes->toastRect->gameObject()->activeSelf());
  EXPECT_EQ(starts("Sfx_Toast"), 1);
  EXPECT_EQ(starts("Sfx_Locked"), 1);
  scene.Tap(locked);  // still up: it runs on, silently
  scene.world.Run(0.5f);
  EXPECT_EQ(starts("Sfx_Toast"), 1);
  // This second start proves the tap reached the button; without it, an unchanged bubble count
  // could just mean a missed tap.
  EXPECT_EQ(starts("Sfx_Locked"), 2);
  // Long enough for the bubble to go away by itself, so the next tap has to pop it up anew.
  scene.world.Run(6);
  ASSERT_FALSE(modes->toastRect->gameObject()->activeSelf());
  scene.Tap(locked);
  scene.world.Run(0.5f);
  EXPECT_EQ(starts("Sfx_Toast"), 2);
}
