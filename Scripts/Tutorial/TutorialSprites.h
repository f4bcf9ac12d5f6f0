#pragma once
// The tutorial's own pictures, drawn in code once per engine.
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"

namespace TutorialSprites {
/// A white pointing hand with a dark outline, the index finger up; 256 × 320 pixels.
engine::SpritePtr Hand();
/// Where the fingertip lies in Hand(), as a pivot (0..1, origin bottom-left).
engine::Vector2 HandTip();
/// A thick arrow pointing right, white with a dark outline; 256 × 160 pixels.
engine::SpritePtr Arrow();
}  // namespace TutorialSprites
