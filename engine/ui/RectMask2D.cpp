/*
 * Finds the mask's rectangle by casting its transform; null when that is a plain Transform.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* RectMask2D::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

}  // namespace engine
