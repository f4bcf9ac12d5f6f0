/*
 * Both overloads append one placement to the level's list, in call order, one reading it from a
 * transform and the other from given values.
 */
#include "Scripts/SceneLevelInfo.h"

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

void SceneLevelInfo::AddItem(engine::GameObject* item, engine::Transform* itemTransform) {
  SceneItemInfo info;
  info.objectTemplate = item;
  info.position = itemTransform->position();
  info.rotation = itemTransform->rotation();
  info.scale = itemTransform->localScale();
  // The sprite settings come from the transform's object, not from the template; without a
  // renderer the defaults stay, no flips and order 0.
  if (auto* sr = itemTransform->gameObject()->GetComponent<engine::SpriteRenderer>()) {
    info.flipX = sr->flipX;
    info.flipY = sr->flipY;
    info.ordenInLayer = sr->sortingOrder;
  }
  levels.push_back(info);
}

void SceneLevelInfo::AddItem(engine::GameObject* item, engine::Vector3 position, engine::Quaternion rotation,
                             engine::Vector3 scale) {
  SceneItemInfo info;
  info.objectTemplate = item;
  info.position = position;
  info.rotation = rotation;
  info.scale = scale;
  levels.push_back(info);
}
