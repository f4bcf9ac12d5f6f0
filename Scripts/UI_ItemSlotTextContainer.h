#pragma once
// The word of a word slot; a word wider than its window scrolls endlessly to the left, as copies
// side by side, each as wide as the word.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class HorizontalLayoutGroup;
class RectTransform;
class Text;
}  // namespace engine

class UI_ItemSlotTextContainer : public engine::Behaviour {
  ENGINE_COMPONENT(UI_ItemSlotTextContainer)
 public:
  float moveSpeed = 40.0f;
  engine::Ref<engine::HorizontalLayoutGroup> hlg;
  engine::Ref<engine::RectTransform> mask;
  std::vector<engine::Ref<engine::Text>> texts;
  float midlePoint = 0;
  bool isMovementActive = false;
  float currentPadding = 0;

  void SetText(const std::string& msg);
  void AsjustText();

 protected:
  void Start() override;
  void Update() override;

 private:
  float measuredWindow_ = -1;
};
