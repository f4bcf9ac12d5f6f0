#pragma once
// Sizes its own rectangle to its layout sizes (a scroll view's content growing with its children).
#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class ContentSizeFitter : public Behaviour, public ILayoutSelfController {
  ENGINE_COMPONENT(ContentSizeFitter)
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 private:
  void Fit(int axis);
};

}  // namespace engine
