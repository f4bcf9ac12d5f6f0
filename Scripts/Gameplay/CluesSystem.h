#pragma once
// A hint: picks a still-wanted object in slot order, glides the camera (and the flashlight's light)
// to it and shakes it until it is found.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {
class SpriteRenderer;
}
class CameraDrag;
class ClueItenMovement;
class FlashlightMode;
class Item;
class ObjectiveBar;

class CluesSystem : public engine::Behaviour {
  ENGINE_COMPONENT(CluesSystem)
 public:
  engine::Ref<engine::Transform> itemsContainer;
  engine::Ref<ObjectiveBar> objectiveBar;
  engine::Ref<engine::SpriteRenderer> background;
  engine::Ref<CameraDrag> cameraDragController;
  engine::Ref<ClueItenMovement> movement;
  engine::Ref<FlashlightMode> flashlight;
  std::vector<engine::Ref<Item>> activeItems;
  std::vector<engine::Ref<Item>> usedItemsInstanceId;

  Item* lastItem() const;
  void ShowClue();
  bool CheckBackgraundBounds(engine::Vector2 position) const;

 protected:
  void Start() override;

 private:
  engine::Ref<Item> lastItem_;
};
