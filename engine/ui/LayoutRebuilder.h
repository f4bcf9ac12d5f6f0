#pragma once
// Runs layout now. The interface lays out every canvas once per frame by itself (before drawing);
// call this when code needs the sizes and positions of a subtree at once (after changing a
// layout group's settings or a child list, say).
#include "engine/ui/RectTransform.h"

namespace engine {

class LayoutRebuilder {
 public:
  /// Computes and applies the layout of `rect` and everything below it.
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
};

}  // namespace engine
