#pragma once
// Builds the chosen level before the play scene's first frame, then shows the interface and starts
// the music.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Audio/AudioConfig.h"
#include "Scripts/GameEnums.h"
#include "Scripts/Managers/LevelBuilder.h"
#include "Scripts/SceneLevelInfo.h"
#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
}
class CollectedParticleController;
class DialogueController;
class Item;
class ObjectiveBar;

class LevelManager : public engine::Behaviour {
  ENGINE_COMPONENT(LevelManager)
 public:
  static inline engine::Ref<LevelManager> Instance;

  std::vector<Varnock::Skelby::AudioConfigPtr> gameplmayMusic;
  engine::Ref<CollectedParticleController> collectedParticleController;
  engine::Ref<engine::SpriteRenderer> background;
  engine::Ref<engine::Transform> _itemsContainer;
  /// The parent of the level's scenery, apart from the placed objects.
  engine::Ref<engine::Transform> sceneryContainer;
  engine::Ref<ObjectiveBar> objectives;
  engine::Ref<engine::GameObject> canvas;
  engine::Ref<DialogueController> dialogController;
  engine::Ref<engine::GameObject> flashlightMode;
  float minColliderSize = 1;
  engine::Ref<engine::Transform> fakeMask[2];
  SceneLevelInfo* levelInfo = nullptr;
  CharacterName characterNameLevel = CharacterName::None;
  std::string levelName;
  GameModeName gameModeName = GameModeName::None;
  std::string savePath = "content/levels";
  std::vector<engine::Ref<Item>> sceneItems;
  std::shared_ptr<LevelBuilder> levelBuilder;

  engine::Transform* itemsContainer() const { return _itemsContainer.get(); }
  /// Builds `level`, or the author's levelInfo when none is given, then places the side masks.
  void LoadConfig(SceneLevelInfo* level);
  const std::vector<engine::Ref<Item>>& GetSceneItems() const { return sceneItems; }
  /// Destroys every placed object at once, the last first (authoring).
  void Clear();
  void SaveConfig() { EnsureBuilder(); }
  void Rename(CharacterName, const std::string&, GameModeName) {}

 protected:
  void Awake() override { Instance = this; }
  void Start() override;

 private:
  void EnsureBuilder();
  void PlaceMasks();
};

/// Holds the play scene's level manager; no behaviour of its own.
class GameController : public engine::Behaviour {
  ENGINE_COMPONENT(GameController)
 public:
  engine::Ref<LevelManager> levelManager;
};

/// Authoring aid on item templates: an item edited inside a level scene joins the level's container.
class ItemLevelEditor : public engine::Behaviour {
  ENGINE_COMPONENT(ItemLevelEditor)
 protected:
  void Start() override;
};
