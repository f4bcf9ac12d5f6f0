// The sticker album: its pages drawn from saved progress as the file holds it (finished plays and
// the latest play's finds), opened from the main screen by one tap, turned by arrows and swipes,
// and a found sticker saying its name in its character's voice; pictures of a page with some
// stickers found.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Content/GameContent.h"
#include "Scripts/Gameplay/Item.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Menues/StickerAlbum.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Preferences.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Image.h"
#include "tests/menus/MenuFixture.h"
#include "tests/menus/MenuWorld.h"

using namespace engine;
using menus_test::MenuScene;

namespace {

GameObject* Template(const std::string& name) {
  Bitmap b;
  b.width = b.height = 8;
  b.rgba.assign(8 * 8 * 4, 200);
  SpritePtr pic = Sprites::FromBitmap(std::move(b), name);
  GameObject* t = GameObject::CreateTemplate(name);
  t->AddComponent<Item>([&](Item& item) {
    item.id = name;
    item.sprite = pic;
  });
  return t;
}

class Album : public ::testing::Test {
 protected:
  Album() : scene({2, 1}) {
    for (const char* n : {"Apple", "Ball", "Cup", "Drum", "Egg", "Rock"}) templates[n] = Template(n);
    // Torvex: stage 0 asks for Apple, Ball, Cup in Classic and Ball, Drum in Words; stage 1 for Egg.
    // Kindral: Cup. The placements put a decoy (Rock) first.
    Ask(scene.level(0, 0, 0), {"Apple", "Ball", "Cup"});
    Ask(scene.level(0, 0, 2), {"Ball", "Drum"});
    Ask(scene.level(0, 1, 0), {"Egg"});
    Ask(scene.level(1, 0, 0), {"Cup"});
  }
  void Ask(SceneLevelInfo* level, const std::vector<std::string>& names) {
    level->objectives.clear();
    level->objectiveNames.clear();
    level->levels.clear();
    SceneLevelInfo::SceneItemInfo decoy;
    decoy.objectTemplate = templates["Rock"];
    decoy.templateName = "Rock";
    level->levels.push_back(decoy);
    for (const std::string& n : names) {
      level->objectives.emplace_back(templates[n]);
      level->objectiveNames.push_back(n);
      SceneLevelInfo::SceneItemInfo placed;
      placed.objectTemplate = templates[n];
      placed.templateName = n;
      level->levels.push_back(placed);
    }
  }
  static std::vector<std::string> Found(const StickerAlbum::Page& page) {
    std::vector<std::string> out;
    for (const auto& s : page.stickers)
      if (s.found) out.push_back(s.id);
    return out;
  }
  static std::vector<std::string> All(const StickerAlbum::Page& page) {
    std::vector<std::string> out;
    for (const auto& s : page.stickers) out.push_back(s.id);
    return out;
  }
  void Drag(Vector2 from, Vector2 to) {
    scene.world.null.input.PressAt(from);
    scene.world.Step();
    for (int i = 1; i <= 8; ++i) {
      scene.world.null.input.MoveTo(from + (to - from) * (static_cast<float>(i) / 8));
      scene.world.Step();
    }
    scene.world.null.input.ReleaseAt(to);
    scene.world.Step();
  }
  StickerAlbum* album() const { return scene.Find("StickerAlbum")->GetComponent<StickerAlbum>(); }

  MenuScene scene;
  std::map<std::string, GameObject*> templates;
};

TEST_F(Album, PagesComeFromTheSavedProgressAsTheFileHoldsIt) {
  std::vector<CharacterInfo*> characters{scene.character(0), scene.character(1)};
  GameData progress;
  {
    auto pages = StickerAlbum::Pages(characters, progress);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(All(pages[0]), (std::vector<std::string>{"Apple", "Ball", "Cup", "Drum", "Egg"}));
    EXPECT_EQ(All(pages[1]), (std::vector<std::string>{"Cup"}));
    EXPECT_TRUE(Found(pages[0]).empty());
    EXPECT_EQ(pages[0].levelId, scene.level(0, 0, 0)->id);
  }
  // The Words level finished (as an earlier play; its list was started again since, with the Ball
  // at place 1, and damaged values that name no object: a place past the end, the decoy), and the Classic level's
  // latest play found the Cup (place 3) so far.
  GameData::LevelProgress words;
  words.id = scene.level(0, 0, 2)->id;
  words.wasCompleted = true;
  words.objectivesCount = 2;
  words.itemObjective = std::vector<int32_t>{9, 1, 0, -2};
  progress.allLevelData->push_back(words);
  progress.AddItemCollected(scene.level(0, 0, 0)->id, 3, 3);
  // A finished play that asked for fewer objects found the level's first ones only.
  GameData::LevelProgress shortPlay;
  shortPlay.id = scene.level(1, 0, 0)->id;
  shortPlay.wasCompleted = true;
  shortPlay.objectivesCount = 1;
  progress.allLevelData->push_back(shortPlay);
  auto pages = StickerAlbum::Pages(characters, progress);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(Found(pages[0]), (std::vector<std::string>{"Ball", "Cup", "Drum"}));
  EXPECT_EQ(Found(pages[1]), (std::vector<std::string>{"Cup"}));
}

TEST_F(Album, OneTapOpensItArrowsAndSwipesTurnThePagesAndBackCloses) {
  scene.progress().AddItemCollected(scene.level(0, 0, 0)->id, 3, 2);  // the Ball
  scene.Build();
  GameObject* root = scene.Find("StickerAlbum");
  ASSERT_FALSE(root->activeSelf());
  scene.Tap(scene.Find(scene.Find("MainScreen"), "Album"));
  ASSERT_TRUE(root->activeSelf());
  StickerAlbum* a = album();
  ASSERT_EQ(a->pages().size(), 2u);
  EXPECT_EQ(a->page(), 0);
  EXPECT_EQ(a->portrait->sprite(), scene.character(0)->image);
  GameObject* page0 = scene.Find(root, "Page0");
  EXPECT_TRUE(page0->activeSelf());
  EXPECT_EQ(page0->transform()->childCount(), 5);
  // Found in colour, the rest grey shapes.
  auto tint = [&](const char* sticker) {
    return scene.Find(scene.Find(page0, sticker), "Picture")->GetComponent<Image>()->color();
  };
  EXPECT_EQ(tint("Sticker1"), Color(1, 1, 1, 1));
  EXPECT_LT(tint("Sticker0").a, 0.5f);

  scene.Tap(scene.Find(root, "NextPage"));
  EXPECT_EQ(a->page(), 1);
  EXPECT_FALSE(page0->activeSelf());
  EXPECT_EQ(a->portrait->sprite(), scene.character(1)->image);
  scene.Tap(scene.Find(root, "NextPage"));
  EXPECT_EQ(a->page(), 0) << "the last page leads back to the first";
  // A finger sweeping left turns to the next page, right to the one before; a short one does not.
  Drag({1400, 540}, {700, 540});
  EXPECT_EQ(a->page(), 1);
  Drag({700, 540}, {1400, 540});
  EXPECT_EQ(a->page(), 0);
  Drag({900, 540}, {1000, 540});
  EXPECT_EQ(a->page(), 0);
  scene.Tap(scene.Find(root, "Back"));
  EXPECT_FALSE(root->activeSelf());
}

TEST_F(Album, AFoundStickerSaysItsNameInItsCharactersVoice) {
  auto* audio = GameObject::Create("AudioManager")->AddComponent<Varnock::Skelby::AudioManager>();
  std::string dir = testing_support::ScratchDir("album_voice");
  for (const char* name : {"TX_Word_Ball", "TX_Word_Apple"}) {
    std::string clip = dir + "/" + name + ".ogg";
    std::filesystem::copy_file(std::string(PEEKFIND_TEST_DATA) + "/audio/tone.ogg", clip,
                               std::filesystem::copy_options::overwrite_existing);
    auto c = std::make_shared<Varnock::Skelby::AudioConfig>();
    c->name = name;
    c->Initialize(AudioClips::Load(clip));
    c->channel = Varnock::Skelby::AudioMixerChannels::Voice;
    audio->_loader->audioConfigs.push_back(c);
  }
  scene.progress().AddItemCollected(scene.level(0, 0, 0)->id, 3, 2);  // the Ball
  scene.Build();
  scene.Tap(scene.Find(scene.Find("MainScreen"), "Album"));
  GameObject* page0 = scene.Find(scene.Find("StickerAlbum"), "Page0");
  auto starts = [&](const std::string& clip) {
    const auto& played = scene.world.null.audio.played();
    return std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.clip == clip; });
  };
  scene.Tap(scene.Find(page0, "Sticker1"));
  EXPECT_EQ(starts("TX_Word_Ball"), 1);
  scene.Tap(scene.Find(page0, "Sticker0"));  // the Apple, not found yet: a place still to fill
  EXPECT_EQ(starts("TX_Word_Apple"), 0);
}

TEST(AlbumPictures, APageWithSomeStickersFoundAtThreeShapes) {
  if (menus_test::BuiltContentDir().empty()) GTEST_SKIP() << "no built content (build the content target)";
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{1584, 720}}) {
    menus_test::GameWorld g(
        "album",
        [] {
          PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
          PlayerPrefs::SetInt(SaveKey::MAIN_SCENE_TUTORIAL, 1);
        },
        w, h);
    ASSERT_TRUE(g.RunUntil(
        [] {
          auto* m = GameObject::FindObjectOfType<MenuManager>();
          return m && m->started();
        },
        15));
    // The first stage's Classic level finished, two finds in the Silhouette one.
    ASSERT_TRUE(SaveManager::Instance);
    if (!SaveManager::Instance->gameData()) SaveManager::Instance->LoadData();
    ASSERT_TRUE(SaveManager::Instance->gameData());
    GameData* data = SaveManager::Instance->gameData();
    if (!data->allLevelData) data->allLevelData.emplace();
    const auto& characters = GameContent::Instance().characters();
    ASSERT_FALSE(characters.empty());
    SceneLevelInfo* classic = characters[0]->levelGroup[0].levels[0];
    SceneLevelInfo* shapes = characters[0]->levelGroup[0].levels[1];
    const int n = static_cast<int>(classic->objectives.size());
    GameData::LevelProgress done;
    done.id = classic->id;
    done.wasCompleted = true;
    done.objectivesCount = n;
    data->allLevelData->push_back(done);
    data->AddItemCollected(shapes->id, static_cast<int>(shapes->objectives.size()), 0);
    g.Tap(menus_test::FindUnder(menus_test::FindObject("MainScreen"), "Album"));
    g.Run(0.3f);
    ASSERT_TRUE(menus_test::FindObject("StickerAlbum")->activeInHierarchy());
    EXPECT_TRUE(g.Shot("album/page_" + std::to_string(w) + "x" + std::to_string(h) + ".png"));
    g.Tap(menus_test::FindUnder(menus_test::FindObject("StickerAlbum"), "NextPage"));
    g.Run(0.3f);
    EXPECT_TRUE(g.Shot("album/page2_" + std::to_string(w) + "x" + std::to_string(h) + ".png"));
  }
}

}  // namespace
