#pragma once
// The big number that rises from each find of a counting level and fades: the count the voice
// says, seen where the object was. Labels are kept and reused; each number rises on its own, so
// quick finds show their numbers side by side.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {
class Camera;
class RectTransform;
class Text;
}  // namespace engine

class FindNumeral : public engine::Behaviour {
  ENGINE_COMPONENT(FindNumeral)
 public:
  /// The interface rectangle the numbers are shown in (it fills the screen).
  engine::Ref<engine::RectTransform> layer;
  /// The camera that shows the picture the finds are made in.
  engine::Ref<engine::Camera> worldCamera;
  float fontSize = 150;
  /// Interface units the number rises over its life.
  float rise = 170;
  float seconds = 1.2f;
  engine::Color color{1.0f, 0.86f, 0.2f, 1};
  engine::Color outline{0.35f, 0.18f, 0.05f, 1};

  /// Shows `number` rising from the world point `at`.
  void Show(engine::Vector3 at, int number);
  /// The labels made so far (the shown ones and those waiting to be reused).
  const std::vector<engine::Ref<engine::Text>>& labels() const { return labels_; }

 private:
  engine::Text* FreeLabel();
  std::vector<engine::Ref<engine::Text>> labels_;
};
