/*
 * Pairs two key lists of independent length and timing, which SetKeys replaces together and
 * Evaluate reads at one t.
 */
#pragma once
// Colour gradient over 0..1 from colour keys and alpha keys, blended linearly.
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct GradientColorKey {
  // Its alpha is ignored by Evaluate, which takes opacity from the alpha keys.
  Color color;
  float time = 0;
};
struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

class Gradient {
 public:
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
  Color Evaluate(float t) const;
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

 private:
  // A default gradient skips SetKeys, so these initial keys keep both lists non-empty for
  // Evaluate.
  std::vector<GradientColorKey> colorKeys_{{Color::white(), 0}, {Color::white(), 1}};
  std::vector<GradientAlphaKey> alphaKeys_{{1, 0}, {1, 1}};
};

}  // namespace engine
