#pragma once
// Floats the object on three axes, either on one sine or wandering on Perlin noise.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class ConstantFloatingAdvanced : public engine::Behaviour {
  ENGINE_COMPONENT(ConstantFloatingAdvanced)
 public:
  engine::Vector3 magnitude{1, 1, 1};
  engine::Vector3 speed{1, 1, 1};
  engine::Vector3 timeOffset{0, 0.33f, 0.66f};
  engine::Vector3 positionOffset;
  /// Noise keeps the object between positionOffset and positionOffset + magnitude.
  bool useRandomNoise = false;
  /// Separates the noise rows of the three axes.
  float noiseOffset = 0.33f;

  void SetLocalPositionAsOffset();
  /// The per-axis clocks.
  engine::Vector3 clocks() const { return _t; }

 protected:
  void Update() override;

 private:
  engine::Vector3 _t;
};
