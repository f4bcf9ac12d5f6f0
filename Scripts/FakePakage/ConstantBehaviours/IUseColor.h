#pragma once
// One way for a colour animation to reach whatever draws the object: a UI image or a sprite
// renderer, behind the same two properties.
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

class IUseColor {
 public:
  virtual ~IUseColor() = default;
  virtual engine::Color color() const = 0;
  virtual void SetColor(engine::Color value) = 0;
};

class IUseSprite {
 public:
  virtual ~IUseSprite() = default;
  virtual engine::SpritePtr sprite() const = 0;
  virtual void SetSprite(engine::SpritePtr value) = 0;
};

class IUseColorAndSprite : public IUseColor, public IUseSprite {
 public:
  /// A copy for a copied component (the target handle inside follows the copy).
  virtual std::unique_ptr<IUseColorAndSprite> Clone() const = 0;
};
