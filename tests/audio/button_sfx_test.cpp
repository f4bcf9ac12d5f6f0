// Button sounds: one sound id per button, so the manager's overlap rule applies between clicks.
#include <gtest/gtest.h>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Audio/ButtonSFX.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "tests/audio/AudioTestSupport.h"

using namespace Varnock::Skelby;

class ButtonSFXTest : public ::testing::Test {
 protected:
  audio_test::AudioWorld w;
  std::string dir = testing_support::ScratchDir("audio_button_sfx");
  AudioManager* manager = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();

  AudioConfigPtr Sound(const std::string& name, double seconds) {
    auto c = std::make_shared<AudioConfig>();
    c->name = name;
    c->Initialize(engine::AudioClips::Load(audio_test::WriteWav(dir + "/" + name + ".wav", seconds)));
    return c;
  }
};

TEST_F(ButtonSFXTest, QuickClicksOverlapOnlyWhileAPlayerIsIdle) {
  // Two players that have finished their sounds wait idle in the pool.
  manager->PlaySound("a", Sound("Blip", 0.1));
  manager->PlaySound("b", Sound("Blip", 0.1));
  w.Run(0.2f);
  ASSERT_EQ(manager->_audioSources.size(), 2u);

  auto* go = engine::GameObject::Create("Play");
  auto* button = go->AddComponent<engine::Button>();
  auto* sfx = go->AddComponent<ButtonSFX>([&](ButtonSFX& b) { b.sfx = Sound("Click", 1); });
  w.Step();  // the click listener is added before the first frame

  button->onClick.Invoke();
  button->onClick.Invoke();
  EXPECT_EQ(w.audio.PlayingCount("Click"), 2);
  std::string id = std::to_string(sfx->GetInstanceID());
  EXPECT_EQ(manager->_audioSources[0].second, id);
  EXPECT_EQ(manager->_audioSources[1].second, id);

  button->onClick.Invoke();  // every player busy with this button's sound: silent
  EXPECT_EQ(w.audio.PlayingCount("Click"), 2);
  EXPECT_EQ(manager->_audioSources.size(), 2u);
}

TEST_F(ButtonSFXTest, ACustomIdAndAnotherObjectsButtonAreHonoured) {
  auto* target = engine::GameObject::Create("Target")->AddComponent<engine::Button>();
  auto* holder = engine::GameObject::Create("Holder");
  holder->AddComponent<ButtonSFX>([&](ButtonSFX& b) {
    b.sfx = Sound("Open", 1);
    b.button = target;
    b.useCustomId = true;
    b.customId = "OpenDialogue";
  });
  w.Step();
  target->onClick.Invoke();
  ASSERT_EQ(manager->_audioSources.size(), 1u);
  EXPECT_EQ(manager->_audioSources[0].second, "OpenDialogue");

  // A removed trigger no longer answers its button.
  engine::DestroyImmediate(holder);
  manager->Stop("OpenDialogue");
  target->onClick.Invoke();
  EXPECT_EQ(w.audio.PlayingCount(), 0);
}
