#pragma once
// Builds a level into the play scene: background, placed objects under the container, slots,
// start dialogue, flashlight, and the finds restored from an unfinished earlier play.
#include <functional>
#include <string>

#include "Scripts/SceneLevelInfo.h"
#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
}
class DialogueController;
class Item;
class ObjectiveBar;

/// A listener for every placed object's OnClickItem, and the owner it is registered under.
struct ItemClickCallback {
  std::function<void(Item*)> fn;
  const void* owner = nullptr;
};

class LevelBuilder {
 public:
  explicit LevelBuilder(engine::Transform* container) : itemsContainer(container) {}

  /// The sorting order of the first foreground piece: above every placed object (their orders
  /// run from 1 to their number), below a found object's flight, the hint and the flashlight's dark.
  static constexpr int kForegroundOrder = 100;

  engine::Ref<engine::Transform> itemsContainer;
  /// Where the level's scenery goes: apart from the placed objects, whose sibling indices the
  /// saved finds name.
  engine::Ref<engine::Transform> sceneryContainer;
  SceneLevelInfo* levelInfo = nullptr;

  /// Builds `level`; false (with an error logged) when its id cannot be read. A placement whose
  /// template is missing or carries no Item is left out with an error (an inactive stand-in
  /// keeps its sibling index), and the bar is given only the objectives some placed object can
  /// fulfil.
  bool LoadLevel(SceneLevelInfo* level, DialogueController* dialogueController, engine::GameObject* flashlightMode,
                 engine::SpriteRenderer* background, ObjectiveBar* objectives, const ItemClickCallback& callback);
  /// Destroys every child of the containers at once, the last child first.
  void Clear();
  // Authoring commands; nothing to do in the game.
  void SaveConfig() {}
  void Rename() {}
  static std::string GetSceneLevelInfoPath(const std::string& name, const std::string& savePath);

 private:
  /// Places the level's scenery, each piece with its motion and sound, behind every object.
  void PlaceScenery(const SceneLevelInfo& level);
  /// Places the level's foreground in front of every object, beside the scenery.
  void PlaceForeground(const SceneLevelInfo& level);
  /// Marks found again the objects of an unfinished earlier play of `levelId`.
  void RestoreFinds(const std::string& levelId, ObjectiveBar* objectives, engine::Transform* container);
};
