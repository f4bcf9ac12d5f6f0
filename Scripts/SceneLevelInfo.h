#pragma once
// A level: its background, the objects placed on it, the objects to find, the scenery in front
// of the background that answers taps and the foreground in front of the objects.
#include <string>
#include <vector>

#include "Scripts/GameEnums.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"

class SceneLevelInfo {
 public:
  /// One placed object.
  struct SceneItemInfo {
    engine::Ref<engine::GameObject> objectTemplate;
    engine::Quaternion rotation;
    engine::Vector3 position;
    engine::Vector3 scale = engine::Vector3::one();
    int32_t ordenInLayer = 0;
    bool flipX = false;
    bool flipY = false;
    std::string templateName;  // the template's name in the content
    std::string problem;       // why the content's placement cannot be built; empty when it can
  };

  /// A piece of scenery: drawn in front of the background and behind every placed object.
  struct SceneryInfo {
    std::string spritePath;    // as the content names it
    engine::SpritePtr sprite;  // loaded with the level's other pictures
    engine::Vector3 position;
    engine::Vector3 scale = engine::Vector3::one();
    bool flipX = false;
    SceneryMotion motion = SceneryMotion::Wiggle;
    std::string sound;  // the catalogue's name of its sound; empty: silent
  };

  /// A piece of the foreground: drawn in front of every placed object; taps pass through it.
  struct ForegroundInfo {
    std::string spritePath;    // as the content names it
    engine::SpritePtr sprite;  // loaded with the level's other pictures
    engine::Vector3 position;
    engine::Vector3 scale = engine::Vector3::one();
    bool flipX = false;
  };

  std::string id;
  std::string levelName;
  engine::SpritePtr bgSprite;
  engine::SpritePtr levelThumbnail;
  engine::Vector2 bgPosition;
  engine::Vector2 bgScale;
  /// The background picture's authored size in pixels (0 when the content gives none): a plain
  /// background of this size stands in for a picture that cannot be shown.
  engine::Vector2 bgSize;
  bool isCompleted = false;
  std::vector<engine::Ref<engine::GameObject>> objectives;
  std::vector<SceneItemInfo> levels;
  std::vector<std::string> objectiveNames;  // the objectives' template names in the content
  /// In drawing order, the farthest first.
  std::vector<SceneryInfo> scenery;
  /// In drawing order, the farthest first.
  std::vector<ForegroundInfo> foreground;

  /// Removes every placement; the objectives stay.
  void Clear() { levels.clear(); }
  void SetObjectives(std::vector<engine::Ref<engine::GameObject>> newObjectives) {
    objectives = std::move(newObjectives);
  }
  /// A placement read from a scene object: world position and rotation, local scale, and the flips
  /// and sorting order of its sprite renderer.
  void AddItem(engine::GameObject* item, engine::Transform* itemTransform);
  /// A placement with these values; no flips, sorting order 0.
  void AddItem(engine::GameObject* item, engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale);
  const std::vector<SceneItemInfo>& GetItemInfo() const { return levels; }
};

using SceneLevelInfoPtr = SceneLevelInfo*;
