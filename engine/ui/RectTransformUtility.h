#pragma once
// Conversions between screen points and interface rectangles.
//
// The first forms go through the canvas the rectangle belongs to (whatever camera it stands in
// front of). The forms with a camera argument state the camera explicitly; a null camera means
// "no camera": world x and y are taken as screen pixels, as for an overlay canvas.
#include "engine/math/Vector.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;

namespace RectTransformUtility {
/// The point in `rect`'s local space under a screen point; false if the rectangle is flattened
/// to nothing or under no canvas.
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Vector2* localPoint);
/// Whether a screen point lies inside `rect` (edges included).
bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);

Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2* localPoint);
bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                        Vector3* worldPoint);
bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* camera);
}  // namespace RectTransformUtility

}  // namespace engine
