#pragma once
// The sizes an object reports for layout, combined over its layout elements (the highest priority
// that sets a value wins; among equal priorities the largest value).
#include "engine/ui/RectTransform.h"

namespace engine {

namespace LayoutUtility {
float GetMinSize(const RectTransform* rect, int axis);
/// At least the minimum size.
float GetPreferredSize(const RectTransform* rect, int axis);
float GetFlexibleSize(const RectTransform* rect, int axis);
inline float GetMinWidth(const RectTransform* r) { return GetMinSize(r, 0); }
inline float GetPreferredWidth(const RectTransform* r) { return GetPreferredSize(r, 0); }
inline float GetFlexibleWidth(const RectTransform* r) { return GetFlexibleSize(r, 0); }
inline float GetMinHeight(const RectTransform* r) { return GetMinSize(r, 1); }
inline float GetPreferredHeight(const RectTransform* r) { return GetPreferredSize(r, 1); }
inline float GetFlexibleHeight(const RectTransform* r) { return GetFlexibleSize(r, 1); }
/// Whether an object asks its parent's layout group to leave it out.
bool IgnoresLayout(const RectTransform* rect);
}  // namespace LayoutUtility

}  // namespace engine
