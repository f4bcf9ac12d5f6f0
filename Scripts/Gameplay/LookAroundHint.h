#pragma once
// The drag hint of every level ("slide your finger to look around"), kept where it helps: it
// stands in the part of the screen right of the left bar, shrunk to fit a narrow window, so that
// it never covers the objective list; and once the player has panned a level (a drag on the
// picture, not a tap) that is kept in the preferences and the hint is not shown again.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}
class CameraDrag;
class DragHand;

class LookAroundHint : public engine::Behaviour {
  ENGINE_COMPONENT(LookAroundHint)
 public:
  engine::Ref<engine::RectTransform> leftBar;
  engine::Ref<CameraDrag> camera;
  engine::Ref<DragHand> hint;
  /// More drag hints of the picture area fitted as the hint is (the first level's drag step).
  std::vector<engine::Ref<engine::RectTransform>> alsoFitted;
  /// Screen pixels a press must move to be a pan rather than a tap.
  float tapTolerance = 28;
  /// Canvas units a drag hint needs across, about the middle of its area.
  float hintWidth = 900;

  /// Whether the player has panned a level before.
  static bool Learned();

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void Place();
  void WatchForPan();
};
