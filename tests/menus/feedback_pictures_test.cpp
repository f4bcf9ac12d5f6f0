// What a child sees of the answers around taps and finds, drawn off-screen with the built content:
// an unwanted object's wiggle, a ripple on bare picture, a tree swaying, a silhouette turning to
// colour, the ring of a hint and the confetti of the last find. Each picture must differ from the
// frame before it where the answer shows (and only show there what belongs); the pictures are kept
// under the test output folder (feedback-pictures/).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/CameraDrag.h"
#include "Scripts/Content/GameContent.h"
#include "Scripts/Gameplay/ConfettiShower.h"
#include "Scripts/Gameplay/DialogueController.h"
#include "Scripts/Gameplay/HintRing.h"
#include "Scripts/Gameplay/Item.h"
#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/Gameplay/TapFeedback.h"
#include "Scripts/Gameplay/TapReaction.h"
#include "Scripts/Gameplay/UI_ItemSlot.h"
#include "Scripts/ItemsDetector.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/LevelManager.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "tests/menus/MenuWorld.h"

using namespace engine;
using menus_test::GameWorld;

namespace {

class FeedbackPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    if (menus_test::BuiltContentDir().empty()) GTEST_SKIP() << "no built content (build the content target)";
    g = std::make_unique<GameWorld>(
        "feedback_pictures",
        [] {
          PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
          PlayerPrefs::SetInt(SaveKey::MAIN_SCENE_TUTORIAL, 1);
          // To tell the parts of a recording apart: the settings' switches named in
          // PEEKFIND_SWITCHED_OFF (Music_Volume, SFX_Volume) are off, as the settings store them.
          if (const char* off = std::getenv("PEEKFIND_SWITCHED_OFF"))
            for (const char* key : {SaveKey::MUTE_MUSIC_KEY, SaveKey::MUTE_SOUND_KEY})
              if (std::strstr(off, key)) PlayerPrefs::SetInt(key, 1);
        },
        1280, 720, WithAudio());
    ASSERT_TRUE(g->RunUntil(
        [] {
          auto* m = GameObject::FindObjectOfType<MenuManager>();
          return m && m->started();
        },
        15));
  }

  /// Plays a level of the built content, its start dialogue closed.
  void Play(const std::string& id) {
    SceneLevelInfo* level = GameContent::Instance().FindLevel(id);
    ASSERT_TRUE(level) << id;
    GameManager::Instance->PlayLevel(level);
    ASSERT_TRUE(g->RunUntil(
        [level] {
          Scene* s = SceneManager::GetActiveScene();
          return s && s->name() == "Gameplay" && LevelManager::Instance && LevelManager::Instance->levelInfo == level;
        },
        20));
    g->Run(0.5f);
    LevelManager::Instance->dialogController->Hide();
    g->Run(0.8f);
  }
  ObjectiveBar* Bar() const { return LevelManager::Instance->objectives.get(); }
  static Vector2 ScreenOf(Vector3 world) { return Camera::main()->WorldToScreenPoint(world).xy(); }
  static bool OnPicture(Vector2 p) {
    return p.x > engine::Screen::width() * 0.3f && p.x < engine::Screen::width() * 0.85f && p.y > 60 &&
           p.y < engine::Screen::height() - 60 && !ItemsDetector::IsPointerOverUIObjectAt(p);
  }
  /// The first placed object on view for which `pick` holds (its middle taps it).
  Item* Placed(const std::function<bool(Item*)>& pick) const {
    for (auto& ref : LevelManager::Instance->GetSceneItems())
      if (Item* it = ref.get(); it && it->gameObject()->activeInHierarchy() && pick(it)) {
        Vector2 p = ScreenOf(it->transform()->position());
        if (OnPicture(p) && ItemsDetector::ItemAt({p.x, p.y, 0}) == it) return it;
      }
    return nullptr;
  }
  bool Wanted(Item* item) const {
    for (auto& slot : Bar()->currentSlots)
      if (slot && !slot->isComplete() && slot->itemReference() && slot->itemReference()->id == item->id) return true;
    return false;
  }
  /// Draws a frame (kept as feedback-pictures/<file> when named).
  Bitmap Frame(const std::string& file = "") {
    g->world->engine->drawFrames = true;
    std::optional<Bitmap> frame = g->world->Frame();
    g->world->engine->drawFrames = false;
    EXPECT_TRUE(frame.has_value());
    if (!frame) return {};
    if (!file.empty()) {
      std::filesystem::path out = std::filesystem::path(PEEKFIND_TEST_OUT) / "feedback-pictures" / file;
      std::filesystem::create_directories(out.parent_path());
      g->world->renderer().SavePng(*frame, out.string(), nullptr);
    }
    return *frame;
  }
  /// Mean difference per channel of two frames in a square of `radius` pixels about a screen point.
  static double Change(const Bitmap& a, const Bitmap& b, Vector2 at, int radius) {
    double sum = 0;
    int n = 0;
    int cx = static_cast<int>(at.x), cy = a.height - static_cast<int>(at.y);
    for (int y = std::max(0, cy - radius); y < std::min(a.height, cy + radius); ++y)
      for (int x = std::max(0, cx - radius); x < std::min(a.width, cx + radius); ++x)
        for (int c = 0; c < 3; ++c, ++n) sum += std::abs(int(a.Pixel(x, y)[c]) - int(b.Pixel(x, y)[c]));
    return n ? sum / n : 0;
  }

  virtual bool WithAudio() const { return false; }

  std::unique_ptr<GameWorld> g;
};

/// The same, playing through SDL's audio output (silent; recorded with SDL_AUDIODRIVER=disk).
class FeedbackSounds : public FeedbackPictures {
 protected:
  bool WithAudio() const override { return true; }
};

}  // namespace

TEST_F(FeedbackPictures, WrongTapsRippleAndSceneryMoves) {
  Play("Torvex_SunnyMeadow_Classic");
  // An object nobody asked for wiggles.
  Item* decoy = Placed([this](Item* it) { return !Wanted(it); });
  ASSERT_TRUE(decoy);
  Vector2 at = ScreenOf(decoy->transform()->position());
  Bitmap before = Frame("rest.png");
  g->TapAt(at);
  g->Run(0.12f);
  Bitmap wiggle = Frame("wrong_tap_wiggle.png");
  EXPECT_GT(Change(before, wiggle, at, 40), 6) << decoy->id << " does not move";
  EXPECT_EQ(Bar()->score, 0);
  g->Run(1);

  // A bare spot of the picture ripples.
  std::optional<Vector2> bare;
  for (float y = 0.25f; y < 0.8f && !bare; y += 0.05f)
    for (float x = 0.35f; x < 0.8f && !bare; x += 0.03f) {
      Vector2 p{engine::Screen::width() * x, engine::Screen::height() * y};
      if (OnPicture(p) && !ItemsDetector::ItemAt({p.x, p.y, 0}) && !TapFeedback::SceneryAt({p.x, p.y, 0})) bare = p;
    }
  ASSERT_TRUE(bare);
  before = Frame();
  g->TapAt(*bare);
  g->Run(0.2f);
  Bitmap ripple = Frame("bare_tap_ripple.png");
  EXPECT_GT(Change(before, ripple, *bare, 50), 4) << "no ripple shows";
  g->Run(1);

  // A tree of the scenery sways from its foot: the one nearest the middle of the view.
  const auto& scenery = LevelManager::Instance->levelInfo->scenery;
  Transform* pieces = LevelManager::Instance->sceneryContainer.get();
  TapReaction* tree = nullptr;
  for (size_t i = 0; i < scenery.size(); ++i)
    if (scenery[i].spritePath.find("deciduous-tree") != std::string::npos) {
      auto* r = pieces->GetChild(static_cast<int>(i))->GetComponent<TapReaction>();
      if (!tree || std::fabs(r->transform()->position().x) < std::fabs(tree->transform()->position().x)) tree = r;
    }
  ASSERT_TRUE(tree);
  Camera::main()->GetComponent<CameraDrag>()->GoTo(tree->transform()->position() + Vector3(0, -1.5f, 0));
  g->Run(1);
  // Its trunk: a little above its foot, where no object stands.
  Bounds b = tree->GetComponent<SpriteRenderer>()->bounds();
  std::optional<Vector2> trunk;
  for (float up = 0.1f; up < 0.6f && !trunk; up += 0.05f) {
    Vector2 p = ScreenOf({b.center.x, b.min().y + b.size().y * up, 0});
    if (OnPicture(p) && !ItemsDetector::ItemAt({p.x, p.y, 0}) && TapFeedback::SceneryAt({p.x, p.y, 0}) == tree)
      trunk = p;
  }
  ASSERT_TRUE(trunk);
  Vector2 crown = ScreenOf({b.center.x, b.max().y - b.size().y * 0.15f, 0});
  before = Frame("scenery_tree_rest.png");
  g->TapAt(*trunk);
  g->Run(0.09f);
  Bitmap sway = Frame("scenery_tree_sway.png");
  EXPECT_TRUE(tree->reacting());
  EXPECT_GT(Change(before, sway, crown, 50), 6) << "the crown does not move";
  g->Run(1.2f);

  // The hint: the camera glides, then a ring of light pulses around the object.
  GameObject::Find("HintButton")->GetComponent<Button>()->onClick.Invoke();
  g->Run(1.2f);
  auto* ring = GameObject::FindObjectOfType<HintRing>();
  ASSERT_TRUE(ring && ring->target());
  EXPECT_GT(ring->alpha(), 0.2f);
  Frame("hint_ring.png");

  // The last find: confetti across the screen.
  for (auto& ref : LevelManager::Instance->GetSceneItems())
    if (Item* it = ref.get(); it && it->gameObject()->activeInHierarchy() && it->isActive() && Wanted(it)) {
      it->Invoke();
      g->Run(0.1f);
    }
  ASSERT_EQ(Bar()->score, static_cast<int>(Bar()->GetObjectives().size()));
  g->Run(0.7f);
  EXPECT_TRUE(GameObject::FindObjectOfType<ConfettiShower>()->falling());
  Frame("confetti.png");
  g->Run(1.2f);  // the completion panel opens under the last of it
  Frame("confetti_panel.png");
}

TEST_F(FeedbackPictures, ASilhouetteTurnsToColourInItsSlot) {
  Play("Torvex_SunnyMeadow_Silhouette");
  UI_ItemSlot* slot = Bar()->currentSlots[0].get();
  Item* target = nullptr;
  for (auto& ref : LevelManager::Instance->GetSceneItems())
    if (Item* it = ref.get(); it && it->id == slot->itemReference()->id) target = it;
  ASSERT_TRUE(target);
  bool landed = false;
  Bar()->OnCollect.AddListener([&] { landed = true; });
  target->Invoke();
  ASSERT_TRUE(g->RunUntil([&] { return landed; }, 5));
  Vector2 at = menus_test::GameWorld::ScreenPoint(slot->image->gameObject());
  Bitmap black = Frame("silhouette_landed.png");
  g->Run(0.2f);
  Frame("silhouette_turning.png");
  g->Run(0.3f);
  Bitmap colour = Frame("silhouette_in_colour.png");
  EXPECT_GT(Change(black, colour, at, 40), 20) << "the shape does not take its colours";
}

// The built calm loop, as it follows a whole level's end (run with SDL's disk writer, this records
// the level, its celebration and the calm loop under the end dialogue).
TEST_F(FeedbackSounds, TheCalmLoopWaitsWithThePanel) {
  Play("Torvex_SunnyMeadow_Classic");
  for (auto& ref : LevelManager::Instance->GetSceneItems())
    if (Item* it = ref.get(); it && it->gameObject()->activeInHierarchy() && it->isActive() && Wanted(it)) {
      it->Invoke();
      g->Run(0.6f);
    }
  ASSERT_TRUE(g->RunUntil([this] { return Bar()->isComplete; }, 5));
  g->Run(3);
  auto* audio = Varnock::Skelby::AudioManager::Instance();
  ASSERT_TRUE(audio);
  if (PlayerPrefs::GetInt(SaveKey::MUTE_MUSIC_KEY, 0) == 1) {
    EXPECT_NE(audio->lastMusicName, "Music_Calm") << "switched-off music stays off";
    g->Run(9);
    return;
  }
  EXPECT_EQ(audio->lastMusicName, "Music_Calm");
  bool looping = false;
  for (auto& [player, id] : audio->_audioSources)
    if (id == "Music" && player.source() && player.source()->isPlaying())
      looping = player.source()->loop && player.channel == Varnock::Skelby::AudioMixerChannels::Music;
  EXPECT_TRUE(looping) << "the calm loop is music that loops";
  g->Run(9);
  EXPECT_EQ(audio->lastMusicName, "Music_Calm");
}
