#pragma once
// A picture that changes with the character: each entry names a character and the sprite its
// image shows for it.
#include <vector>

#include "Scripts/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
}

class AssetCharacterSelector : public engine::Behaviour {
  ENGINE_COMPONENT(AssetCharacterSelector)
 public:
  struct AssetData {
    CharacterName character = CharacterName::None;
    engine::SpritePtr asset;
    void LoadAsset(engine::Image* image) const;
  };

  bool isAbailable = true;
  std::vector<AssetData> assets;

  /// One entry per character, without sprites (what a new selector starts with when authored).
  static std::vector<AssetData> EmptyEntries();
  void LoadAsset(CharacterName character);
};
