#pragma once
// A small game for scenario tests: item templates over generated square pictures, levels and
// characters made in code, the long-lived managers (game, save, language, audio) and the real
// play scene, on the null backend. Shared by the play and flow tests (header only).
//
// Geometry: the camera starts at (0, 0) with size 5.4 on a 1920x1080 screen, so a world point
// (x, y) is at screen (960 + 100 x, 540 + 100 y) until the camera moves. Item pictures are 100 px
// at 100 px per unit (one unit square); the background is 30 x 14 units centred on the origin.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/CharacterInfo.h"
#include "Scripts/Content/GameContent.h"
#include "Scripts/Gameplay/Item.h"
#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/Gameplay/UI_ItemSlot.h"
#include "Scripts/Managers/GameData.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/LanguageManager.h"
#include "Scripts/Managers/LevelManager.h"
#include "Scripts/Managers/Nrbf.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/SceneLevelInfo.h"
#include "Scripts/Scenes/Play/GameplayScene.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "tests/support/TestWorld.h"

namespace play_test {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

/// A picture of one colour; `ppu` pixels per world unit.
inline engine::SpritePtr Solid(int w, int h, Color c, float ppu, const std::string& name) {
  engine::Bitmap b;
  b.width = w;
  b.height = h;
  b.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(c.r * 255), p[1] = static_cast<uint8_t>(c.g * 255);
      p[2] = static_cast<uint8_t>(c.b * 255), p[3] = 255;
    }
  engine::SpriteImport import;
  import.pixelsPerUnit = ppu;
  return engine::Sprites::FromBitmap(std::move(b), name, import);
}

/// One placement of a level: a template by name at a world point, with a sorting order.
struct Place {
  std::string name;
  Vector2 at;
  int order = 0;
  Vector3 scale = Vector3::one();
};

/// Templates, levels and characters of one engine.
struct Content {
  std::map<std::string, Ref<GameObject>> templates;
  std::vector<std::unique_ptr<SceneLevelInfo>> levels;
  std::vector<std::unique_ptr<CharacterInfo>> characters;
  engine::SpritePtr background;

  /// A template named `name` whose Item has `id` (the name when empty).
  GameObject* Template(const std::string& name, const std::string& id = {}) {
    if (auto it = templates.find(name); it != templates.end()) return it->second.get();
    engine::SpritePtr pic = Solid(100, 100, Color(0.2f, 0.6f, 0.9f, 1), 100, name);
    GameObject* t = GameObject::CreateTemplate(name);
    t->AddComponent<engine::SpriteRenderer>([&](engine::SpriteRenderer& sr) { sr.sprite = pic; });
    t->AddComponent<Item>([&](Item& item) {
      item.id = id.empty() ? name : id;
      item.sprite = pic;
    });
    templates[name] = t;
    return t;
  }

  /// A level `id` with these objectives (template names) and placements.
  SceneLevelInfo* Level(const std::string& id, const std::vector<std::string>& objectives,
                        const std::vector<Place>& placements) {
    if (!background) background = Solid(60, 28, Color(0.5f, 0.8f, 0.4f, 1), 2, "Meadow");
    auto level = std::make_unique<SceneLevelInfo>();
    level->id = id;
    level->bgSprite = background;
    level->bgPosition = {0, 0};
    level->bgScale = {1, 1};
    for (const std::string& o : objectives) {
      level->objectives.emplace_back(Template(o));
      level->objectiveNames.push_back(o);
    }
    for (const Place& p : placements) {
      SceneLevelInfo::SceneItemInfo info;
      info.objectTemplate = Template(p.name);
      info.templateName = p.name;
      info.position = {p.at.x, p.at.y, 0};
      info.scale = p.scale;
      info.ordenInLayer = p.order;
      level->levels.push_back(info);
    }
    levels.push_back(std::move(level));
    return levels.back().get();
  }

  /// A character whose stages hold these levels (each stage's first level is its main level).
  CharacterInfo* Character(CharacterName name, const std::vector<std::vector<SceneLevelInfo*>>& stages) {
    auto c = std::make_unique<CharacterInfo>();
    c->CharacterName = name;
    for (const auto& levelsOfStage : stages) {
      CharacterInfo::SceneLevel stage;
      for (SceneLevelInfo* l : levelsOfStage) stage.AddLevel(l);
      c->levelGroup.push_back(std::move(stage));
    }
    characters.push_back(std::move(c));
    return characters.back().get();
  }
  std::vector<CharacterInfo*> CharacterList() const {
    std::vector<CharacterInfo*> out;
    for (auto& c : characters) out.push_back(c.get());
    return out;
  }
};

/// Forgets the managers of an earlier engine (statics outlive each test's engine).
inline void ForgetManagers() {
  GameManager::Instance = {};
  SaveManager::Instance = {};
  LanguageManager::Instance = {};
  LevelManager::Instance = {};
}

/// The game on the null backend with its progress in `dataDir` (kept as it is, so a second world
/// on the same folder is a relaunch).
struct PlayWorld {
  testing_support::TestWorld world;
  Content content;
  GameManager* gm = nullptr;
  SaveManager* save = nullptr;
  Varnock::Skelby::AudioManager* audio = nullptr;
  Varnock::Skelby::AudioConfigPtr music;

  explicit PlayWorld(const std::string& dataDir) : world(dataDir) {
    ForgetManagers();
    GameObject* game = GameObject::Create("Game");
    gm = game->AddComponent<GameManager>();
    save = game->AddComponent<SaveManager>([](SaveManager& s) { s.fileName = "progress"; });
    game->AddComponent<LanguageManager>();
    music = std::make_shared<Varnock::Skelby::AudioConfig>();
    music->name = "PlayMusic";
    music->Initialize(engine::AudioClips::Load(std::string(PEEKFIND_TEST_DATA) + "/audio/tone.ogg"));
    music->channel = Varnock::Skelby::AudioMixerChannels::Music;
    music->loop = true;
    audio = GameObject::Create("AudioManager")->AddComponent<Varnock::Skelby::AudioManager>();
    audio->_loader->audioConfigs.push_back(music);
    ListGameplayMusic(dataDir + "/content", music->name);
    GameplayScene::Register();
  }
  ~PlayWorld() {
    ForgetManagers();
    GameContent::Instance().Clear();
  }

  /// Loads the play scene for `level` and runs until it is built (the level start plays the
  /// music, the content's only gameplay track).
  void Play(SceneLevelInfo* level) {
    LevelManager::Instance = {};
    gm->PlayLevel(level);
    for (int i = 0; i < 30 && !(LevelManager::Instance && LevelManager::Instance->levelInfo == level); ++i)
      world.Step();
    ASSERT_TRUE(LevelManager::Instance) << "the play scene did not load";
    world.Step();
  }

  /// The game's content, as the play scene reads it, holding nothing but one item and the name of
  /// one gameplay music track (the levels of these tests are made in code).
  static void ListGameplayMusic(const std::string& dir, const std::string& track) {
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(std::string(PEEKFIND_TEST_DATA) + "/ui/layout_group.png", dir + "/dot.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(dir + "/items.json") << R"({"templates": [{"name": "Dot", "id": "Dot", "sprite": "dot.png"}]})";
    std::ofstream(dir + "/content.json") << R"({"characters": [], "gameplayMusic": [")" << track << R"("]})";
    std::vector<std::string> problems;
    GameContent::Instance().Load(dir, &problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
  }
  bool MusicPlaying() { return world.null.audio.PlayingCount("tone") > 0; }

  LevelManager* lm() const { return LevelManager::Instance.get(); }
  ObjectiveBar* bar() const { return lm()->objectives.get(); }
  engine::Transform* items() const { return lm()->itemsContainer(); }
  Item* Placed(int index) const { return items()->GetChild(index)->gameObject()->GetComponent<Item>(); }

  /// The screen point of a world point through the main camera.
  static Vector2 Screen(Vector2 worldPoint) {
    return engine::Camera::main()->WorldToScreenPoint({worldPoint.x, worldPoint.y, 0}).xy();
  }
  /// A tap on the placed object `index`, at its centre.
  void TapPlaced(int index) { world.Tap(Screen(Placed(index)->transform()->position().xy())); }
  /// Lets every flight and slot animation end.
  void Settle() { world.Run(3.0f); }

  /// The finds the progress file on disk holds for `levelId` (empty when none).
  std::vector<int32_t> SavedFinds(const std::string& levelId) const {
    save->Flush();  // saves are written in the background
    GameData data;
    std::string error;
    if (!nrbf::ReadFile(save->FilePath(), data, &error)) return {};
    const std::vector<int32_t>* items = data.GetLevelItems(levelId);
    return items ? *items : std::vector<int32_t>{};
  }
};

}  // namespace play_test
