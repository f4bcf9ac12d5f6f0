#pragma once
// The age gate in front of the web pages: a year wheel and Ok; closing reports the age in whole
// years to whoever opened it.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine
class YearSlider;

class AgePanel : public engine::Behaviour {
  ENGINE_COMPONENT(AgePanel)
 public:
  /// Receives the age when Ok closes the gate; callers replace it.
  std::function<void(int)> OnComplete = [](int) {};
  engine::Ref<engine::RectTransform> container;
  engine::Ref<YearSlider> yearSlider;
  int maxAge = 100;
  /// The age a player must exceed to reach the pages.
  int policyPolityAge = 13;
  engine::Vector3 startScale;

  void Open();
  void Up();
  void Down();
  void Ok();
  void Close();
  void Close(std::function<void()> callback);
  /// Closing and not yet closed: further Ok or Close presses are ignored.
  bool closing() const { return closing_; }

 protected:
  void Start() override;

 private:
  bool closing_ = false;
};
