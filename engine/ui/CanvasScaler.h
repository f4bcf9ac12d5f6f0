#pragma once
// How large a canvas unit is on the screen. With ScaleWithScreenSize the canvas keeps a reference
// resolution: the scale is the geometric blend of width and height ratios by `matchWidthOrHeight`
// (0 = match width, 1 = match height), so wide phones and squarer tablets both fit the layout.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class CanvasScaler : public Behaviour {
  ENGINE_COMPONENT(CanvasScaler)
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  /// The scale of ConstantPixelSize.
  float scaleFactor = 1.0f;
  Vector2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;
  /// Canvas units per sprite unit for an image's native size.
  float referencePixelsPerUnit = 100.0f;

  /// Screen pixels per canvas unit on a screen of this size.
  float ComputeScaleFactor(Vector2 screenSize) const;
};

}  // namespace engine
