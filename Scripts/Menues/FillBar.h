#pragma once
// A bar filled to a share of its length: the fill is stretched over the container and its width
// shortened by the missing share.
#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

class FillBar : public engine::Behaviour {
  ENGINE_COMPONENT(FillBar)
 public:
  engine::Ref<engine::RectTransform> conteiner;
  engine::Ref<engine::RectTransform> target;

  float value() const { return value_; }
  void Set(float value);

 protected:
  void Start() override;

 private:
  float value_ = 0;
};
