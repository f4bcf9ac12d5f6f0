// The end of a level is celebrated: the last find sets confetti falling across the screen with a
// jingle, ahead of the completion panel; then a calm loop plays while the panel waits, lowered
// under voices, never started with the music switched off, and ended when the scene is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/CompletedPanel.h"
#include "Scripts/Gameplay/CompletionCelebration.h"
#include "Scripts/Gameplay/ConfettiShower.h"
#include "Scripts/Managers/SaveKey.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/feedback/FeedbackFixture.h"

using namespace feedback_test;
using Varnock::Skelby::AudioManager;

namespace {

class Celebration : public ::testing::Test {
 protected:
  FeedbackWorld w{testing_support::ScratchDir("feedback_celebration")};

  Celebration() {
    w.Catalogue("Sfx_Confetti");
    w.Catalogue("Music_Calm", AudioMixerChannels::Music);
    w.Catalogue("TX_Word_Ball", AudioMixerChannels::Voice);
  }
  void Play() {
    w.Play(w.content.Level("Torvex_Meadow_Classic", {"Apple", "Ball"}, {{"Apple", {0, 0}}, {"Ball", {3, 0}}}));
  }
  ConfettiShower* Shower() const { return GameObject::FindObjectOfType<ConfettiShower>(); }
  // The screen points of the pieces showing now.
  std::vector<Vector2> Pieces() const {
    std::vector<Vector2> out;
    for (auto* image : Shower()->gameObject()->GetComponentsInChildren<engine::Image>())
      out.push_back(FeedbackWorld::ScreenOf(image));
    return out;
  }
  void FindBoth() {
    w.TapPlaced(0);
    w.Settle();
    w.TapPlaced(1);
  }
};

}  // namespace

TEST_F(Celebration, TheLastFindSetsConfettiFallingAcrossTheScreenWithAJingle) {
  Play();
  ConfettiShower* shower = Shower();
  ASSERT_TRUE(shower);
  w.TapPlaced(0);
  w.Settle();
  EXPECT_FALSE(shower->falling()) << "one object is still to find";
  EXPECT_EQ(w.Starts("Sfx_Confetti"), 0);
  w.TapPlaced(1);
  EXPECT_FALSE(w.bar()->isComplete) << "the confetti does not wait for the flight";
  EXPECT_TRUE(shower->falling());
  EXPECT_EQ(w.Starts("Sfx_Confetti"), 1);
  w.world.Run(0.9f);
  std::vector<Vector2> at = Pieces();
  ASSERT_GT(at.size(), 60u);
  auto [left, right] = std::minmax_element(at.begin(), at.end(), [](Vector2 a, Vector2 b) { return a.x < b.x; });
  EXPECT_LT(left->x, engine::Screen::width() * 0.1f);
  EXPECT_GT(right->x, engine::Screen::width() * 0.9f);
  // Falling, and in the way of no tap: the interface's hit test never meets a piece.
  int hitPieces = 0;
  for (Vector2 p : at)
    for (const engine::RaycastResult& hit : engine::EventSystem::RaycastAll(p))
      hitPieces += hit.gameObject && hit.gameObject->transform()->parent() == shower->transform();
  EXPECT_EQ(hitPieces, 0);
  float highest = std::max_element(at.begin(), at.end(), [](Vector2 a, Vector2 b) { return a.y < b.y; })->y;
  w.world.Run(0.5f);
  std::vector<Vector2> later = Pieces();
  EXPECT_LT(std::max_element(later.begin(), later.end(), [](Vector2 a, Vector2 b) { return a.y < b.y; })->y, highest);
  w.world.Run(3);
  EXPECT_FALSE(shower->falling());
  EXPECT_EQ(shower->shownCount(), 0);
  EXPECT_TRUE(w.bar()->isComplete);
  EXPECT_EQ(w.Starts("Sfx_Confetti"), 1);
}

TEST_F(Celebration, ACalmLoopPlaysWhileThePanelWaitsLoweredUnderVoices) {
  Play();
  FindBoth();
  w.world.Run(1.6f);  // the last flight has landed: the panel opens with its fanfare
  ASSERT_TRUE(w.bar()->isComplete);
  EXPECT_FALSE(w.MusicPlaying());
  EXPECT_EQ(w.Sounding("Music_Calm"), 0) << "the fanfare comes first";
  w.world.Run(2.5f);
  ASSERT_EQ(w.Sounding("Music_Calm"), 1);
  auto gain = [&] {
    auto& out = w.world.null.audio;
    for (int v = 0; v < out.voiceCount(); ++v)
      if (auto view = out.Voice(v); view.clip == "Music_Calm" && view.playing) return view.volume;
    return -1.0f;
  };
  float full = gain();
  w.audio->GetAudioConfig("TX_Word_Ball")->Play("Dialogue");  // a voice, as the end dialogue's
  w.world.Run(0.2f);
  EXPECT_NEAR(gain(), full * std::pow(10.0f, AudioManager::kDuckDb / 20.0f), 1e-3);
  w.world.Run(30);
  EXPECT_EQ(w.Sounding("Music_Calm"), 1) << "it loops for as long as the panel waits";
  EXPECT_FLOAT_EQ(gain(), full);
  EXPECT_EQ(w.Starts("Music_Calm"), 1);
}

TEST_F(Celebration, NoCalmLoopWithTheMusicSwitchedOffAndNoneAfterThePanel) {
  struct Case {
    bool musicOff;
    const char* what;
  };
  for (Case c : {Case{true, "music switched off"}, Case{false, "home from the panel"}}) {
    SCOPED_TRACE(c.what);
    engine::PlayerPrefs::SetInt(SaveKey::MUTE_MUSIC_KEY, c.musicOff ? 1 : 0);
    w.world.null.audio.ClearPlayed();
    Play();
    FindBoth();
    w.world.Run(5);
    if (c.musicOff) {
      EXPECT_EQ(w.Starts("Music_Calm"), 0);
      continue;
    }
    ASSERT_EQ(w.Sounding("Music_Calm"), 1);
    // The menus stand in as a scene of nothing, which starts no music of its own.
    engine::SceneManager::Register("MainScreen", {nullptr, [] { GameObject::Create("Menus"); }, nullptr});
    GameObject::FindObjectOfType<CompletedPanel>()->GoHome();
    w.world.Run(1);
    ASSERT_TRUE(GameObject::Find("Menus"));
    EXPECT_EQ(w.Sounding("Music_Calm"), 0);
  }
}
