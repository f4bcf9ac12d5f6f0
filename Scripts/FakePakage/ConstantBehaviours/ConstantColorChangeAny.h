#pragma once
// Tints whatever an adapter reaches (UI image or sprite renderer) between two colours along a
// curve of the normalized time.
#include <memory>

#include "Scripts/FakePakage/ConstantBehaviours/ConstantBehaviour.h"
#include "Scripts/FakePakage/ConstantBehaviours/IUseColor.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

class ConstantColorChangeAny : public ConstantBehaviour {
  ENGINE_COMPONENT(ConstantColorChangeAny)
 public:
  ConstantColorChangeAny();
  ConstantColorChangeAny(const ConstantColorChangeAny& other);

  std::unique_ptr<IUseColorAndSprite> image;
  engine::Color endColor;
  engine::Color startColor;
  /// Its wrap modes are stored with it; an edit copies `wrapMode` onto both ends. The default
  /// curve already wraps the default way.
  engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut();
  engine::WrapMode wrapMode = engine::WrapMode::PingPong;

  void Set(bool value);
  void Process(float nTime) override;
  void OnValidate() override;
};
