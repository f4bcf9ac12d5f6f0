#pragma once
// Ready-made uses of the motion components for the scene builders: the small touches that keep
// a children's game looking alive (drifting clouds, twinkling stars, a breathing Play button, a
// character that squashes in place) and buttons pinned to the camera's corners.
#include <cstdint>
#include <string>

#include "Scripts/CameraCorner.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/ui/RectTransform.h"

class ConstantFlickering;
class ConstantFloating;
class ConstantSquash;
class SinScale;

namespace SceneMotion {

/// Bobs an object up and down (or sideways) about where it stands; `height` in its parent's
/// units, one swing every 2 / speed seconds.
ConstantFloating* AddFloating(engine::GameObject* go, float height = 12, float speed = 0.5f, bool horizontal = false);
/// A slow pulse of the uniform scale up to `peak` times the current scale, starting now; one
/// pulse (out and back) lasts 4 / speed seconds. It owns the object's scale while it runs.
SinScale* AddPulse(engine::GameObject* go, float peak = 1.08f, float speed = 2);
/// Fades an interface element between `lowAlpha` and full, one cycle every 1 / speed seconds,
/// from a place in the cycle `phase` (0..1). Adds the canvas group it fades when missing.
ConstantFlickering* AddTwinkle(engine::GameObject* go, float speed = 0.5f, float lowAlpha = 0.35f, float phase = 0);
/// Squash and stretch by `amount` (0.04: 4% wider and 4% shorter at the squashed end), `cycles`
/// per second, on a smooth wave. It sets the x and y scale outright, so use it on an object whose
/// scale nothing else animates (see AddSquashingBody for one that pops in).
ConstantSquash* AddSquash(engine::GameObject* go, float amount = 0.04f, float cycles = 0.8f);
/// For an element whose own scale is tweened (a character popping in): its picture moves to a new
/// child "Body", pivoted at its feet, that does the squashing. Returns the child's squash.
ConstantSquash* AddSquashingBody(engine::RectTransform* character, float amount = 0.04f, float cycles = 0.8f);
/// Pins a world object to a corner of the main camera's view, `offset` world units inwards.
CameraCorner* PinToCorner(engine::GameObject* go, CameraCorner::CornerSelect corner, engine::Vector2 offset = {});

/// A layer of soft clouds floating across the upper part of `parent` and stars twinkling between
/// them, placed first under `parent` so it lies behind its other children. Taps pass through.
engine::RectTransform* AddSky(engine::RectTransform* parent, int clouds = 4, int stars = 7, uint32_t seed = 1);

/// Stars twinkling over the upper part of `parent`, behind its other children.
void AddStars(engine::RectTransform* parent, int stars = 7, uint32_t seed = 1);

/// The menu scene: sky behind `backdrop`'s content, the Play button breathing, the character
/// squashing. Any argument may be null.
void DecorateMenuScene(engine::RectTransform* backdrop, engine::GameObject* playButton,
                       engine::RectTransform* character);

}  // namespace SceneMotion
