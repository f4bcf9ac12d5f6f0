#pragma once
// An arrow with a message: shown by its step, it fades out at the next press anywhere on the
// screen and then raises OnClick.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class TutorialArrow : public engine::Behaviour {
  ENGINE_COMPONENT(TutorialArrow)
 public:
  engine::Action OnClick;
  engine::Ref<engine::Text> message;
  bool active = false;
  /// Every image under the arrow with the colour it had at creation.
  std::vector<std::pair<engine::Ref<engine::Image>, engine::Color>> startColor;

  static constexpr float kFadeSeconds = 0.2f;

  void Show();
  void Hide();
  void SetText(const std::string& text);

 protected:
  void Awake() override;
  void Update() override;
};
