#pragma once
// Shows the progress of a scene load and lets the new scene take over once it is 90 % loaded.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {
class Image;
}

class LoadBar : public engine::Behaviour {
  ENGINE_COMPONENT(LoadBar)
 public:
  engine::Ref<engine::GameObject> container;
  engine::Ref<engine::Image> maskImage;
  std::shared_ptr<engine::AsyncOperation> operation;

  void Show();
  void Hide();
  /// Starts showing a load: its activation waits until the bar has shown 90 %.
  void Set(std::shared_ptr<engine::AsyncOperation> op);
  /// Shows a progress value; at 0.9 or more the new scene may activate, at exactly 1 the bar hides.
  void Set(float percent);

 protected:
  void Update() override;
};
