#pragma once
// A sprite (or a plain colour when it has none) drawn in its rectangle.
//
// Types: Simple stretches the sprite over the rectangle (or fits it keeping its aspect with
// `preserveAspect`); Sliced keeps the sprite's borders at their size and stretches the middle
// (9-slice); Filled shows only `fillAmount` of it, cut horizontally, vertically or by a sweeping
// angle (Radial360), from `fillOrigin`.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class Image : public Graphic, public ILayoutElement {
  ENGINE_COMPONENT(Image)
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin values per method.
  enum OriginHorizontal { Left = 0, Right = 1 };
  enum OriginVertical { Bottom = 0, Top = 1 };
  enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

  const SpritePtr& sprite() const { return sprite_; }
  void SetSprite(SpritePtr s) { sprite_ = std::move(s); }
  Type type = Type::Simple;
  bool preserveAspect = false;
  /// Whether a sliced image draws its middle part.
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

  /// Sprite pixels per canvas unit: the sprite's pixels per unit over the canvas's reference.
  float pixelsPerUnit() const;
  /// Sizes the rectangle to the sprite's size in canvas units.
  void SetNativeSize();

  void PopulateMesh(UiMesh& mesh) override;

  // Layout: the sprite's size (its borders for a sliced image).
  float minWidth() const override { return 0; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1; }

 private:
  Rect DrawingRect(const Rect& r) const;  // the rect with preserveAspect applied
  Rect UvRect() const;                    // sprite region in 0..1
  void PopulateSliced(UiMesh& mesh, const Rect& r);
  void PopulateFilled(UiMesh& mesh, const Rect& r);

  SpritePtr sprite_;
  float fillAmount_ = 1.0f;
};

}  // namespace engine
