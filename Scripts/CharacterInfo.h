#pragma once
// A character and its stages; each stage holds one level per game mode, the first being its main level.
#include <string>
#include <vector>

#include "Scripts/GameEnums.h"
#include "Scripts/SceneLevelInfo.h"
#include "engine/math/Color.h"

class CharacterInfo {
 public:
  class SceneLevel {
   public:
    engine::SpritePtr previewImage;
    std::vector<SceneLevelInfo*> levels;

    /// Appends a level; the preview becomes its background.
    void AddLevel(SceneLevelInfo* level) {
      levels.push_back(level);
      previewImage = level ? level->bgSprite : nullptr;
    }
    const std::vector<SceneLevelInfo*>& GetLevels() const { return levels; }
    engine::SpritePtr GetPreview() const { return previewImage; }
    /// The stage's main id: the id of its first level (empty, with an error, for a stage without levels).
    std::string sceneName() const;
  };

  ::CharacterName CharacterName = ::CharacterName::None;
  engine::SpritePtr image;
  engine::SpritePtr carImage;
  engine::Color color = engine::Color::white();
  std::vector<SceneLevel> levelGroup;

  /// Authoring hook; nothing to do in the game.
  void LoadLevels() {}
};
