#pragma once
// Settings for a whole subtree of the interface: its alpha multiplies every graphic below, and it
// can make the subtree non-interactable (buttons ignore presses) or transparent to hit tests.
#include "engine/core/Component.h"
#include "engine/math/Mathf.h"

namespace engine {

class CanvasGroup : public Behaviour {
  ENGINE_COMPONENT(CanvasGroup)
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }
  bool interactable = true;
  /// When false, the hit test passes through this subtree (taps reach what lies below).
  bool blocksRaycasts = true;
  /// When true, groups above this one have no effect on its subtree.
  bool ignoreParentGroups = false;

  /// Whether groups on `t` and its ancestors allow interaction.
  static bool AllowsInteraction(const class Transform* t);

 private:
  float alpha_ = 1.0f;
};

}  // namespace engine
