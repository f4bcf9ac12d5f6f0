#pragma once
// Base of everything an interface canvas draws (images, text labels). A graphic fills a UiMesh in
// its rectangle's coordinates each time the canvas draws it; the canvas maps the mesh to the
// screen. A graphic is what the event system's hit test finds (when `raycastTarget` is set).
//
// Subclasses override PopulateMesh; they may cache their geometry and rebuild it only when their
// rectangle or settings change (rect() and the screen scale are cheap to compare).
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
 public:
  Graphic() = default;
  Graphic(const Graphic& other) = default;
  ~Graphic() override;

  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  /// Whether the hit test can find this graphic.
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  /// The root canvas this graphic is drawn by; null when it is under none.
  Canvas* canvas() const;

  /// Appends this graphic's geometry (local units, its colour applied) to `mesh`.
  virtual void PopulateMesh(UiMesh& mesh);
  /// Whether a point (local units) counts as a hit; the default is the whole rectangle.
  virtual bool IsRaycastLocationValid(Vector2 localPoint) const;

  /// A multiplier on top of color() that the state of a button sets (pressed, disabled); it does not
  /// show in color(), so tweening the colour and pressing a button do not fight.
  Color stateTint() const { return stateTint_; }
  void SetStateTint(Color c) { stateTint_ = c; }

  /// Position in the last drawn frame's order over all canvases (0 first); -1 if it was not drawn.
  int depth() const { return depth_; }
  /// The map from this graphic's rectangle to screen pixels; empty when it is under no canvas or
  /// flattened to nothing (scale 0).
  std::optional<UiAffine> LocalToScreen() const;
  /// Screen pixels per local unit (for rasterising at the size shown); 1 when not under a canvas.
  float ScreenScale() const;

 private:
  friend class UiSystem;
  Color color_ = Color::white();
  Color stateTint_ = Color::white();
  int depth_ = -1;
};

}  // namespace engine
