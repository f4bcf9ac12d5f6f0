#pragma once
// One image slot of the character roulette.
#include "engine/core/Component.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class CharacterSlot : public engine::Behaviour {
  ENGINE_COMPONENT(CharacterSlot)
 public:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::RectTransform> rectTransform;

 protected:
  /// Fills the empty references from its own object.
  void Awake() override;
};
