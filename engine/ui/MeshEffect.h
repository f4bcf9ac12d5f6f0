#pragma once
// Effects that change a graphic's geometry before it is drawn (on the same object). Switching the
// component off removes the effect.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class BaseMeshEffect : public Behaviour {
 public:
  virtual void ModifyMesh(UiMesh& mesh) = 0;
};

/// A copy of the graphic in `effectColor`, offset by `effectDistance`, drawn beneath it.
class Shadow : public BaseMeshEffect {
  ENGINE_COMPONENT(Shadow)
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
  /// Multiply the copy's alpha by the graphic's own (so a faded graphic fades its shadow).
  bool useGraphicAlpha = true;
  void ModifyMesh(UiMesh& mesh) override;

 protected:
  // Puts copies of the first `count` batches, offset by `offset`, before all of them.
  void AddCopies(UiMesh& mesh, size_t count, Vector2 offset) const;
};

/// Four copies around the graphic (offsets ±x, ±y), drawn beneath it.
class Outline : public Shadow {
  ENGINE_COMPONENT(Outline)
 public:
  void ModifyMesh(UiMesh& mesh) override;
};

}  // namespace engine
