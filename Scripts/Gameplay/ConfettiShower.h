#pragma once
// Confetti falling across the whole screen, in front of everything and through to nothing below
// it: strips of colour that flutter, sway and spin as they fall, then are gone. Seeded, so every
// shower of a run falls alike.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class ConfettiShower : public engine::Behaviour {
  ENGINE_COMPONENT(ConfettiShower)
 public:
  /// The rectangle the confetti falls across (it fills the screen); the pieces go under it.
  engine::Ref<engine::RectTransform> layer;
  engine::SpritePtr piece;
  int count = 150;
  /// Seconds over which pieces set off from above the top edge.
  float spreadSeconds = 0.7f;
  /// Interface units per second.
  float fallMin = 520, fallMax = 860;
  std::vector<engine::Color> colors{{1.0f, 0.36f, 0.42f, 1}, {1.0f, 0.78f, 0.2f, 1},  {0.3f, 0.78f, 0.45f, 1},
                                    {0.28f, 0.62f, 1.0f, 1}, {0.72f, 0.46f, 1.0f, 1}, {1.0f, 0.56f, 0.2f, 1}};
  uint32_t seed = 7;

  /// Starts a shower (a shower still falling starts over).
  void Play();
  /// True from Play until the last piece has fallen out of sight.
  bool falling() const { return falling_; }
  /// The pieces showing now.
  int shownCount() const;

 protected:
  void Update() override;

 private:
  struct Piece {
    engine::Ref<engine::Image> image;
    engine::Vector2 start;  // where it sets off, above the top edge
    float wait = 0;         // seconds before it sets off
    float fall = 0;         // units per second
    float sway = 0, swayRate = 0, spin = 0, flutterRate = 0, phase = 0;
  };
  void Make();
  std::vector<Piece> pieces_;
  std::mt19937 rng_;
  float time_ = 0;
  bool falling_ = false;
};
