/*
 * Forwards colour and sprite calls to one UI image and stays usable without a target: reads then
 * give white or a null sprite, and writes do nothing.
 */
#pragma once
// Colour and sprite of a UI image.
#include "Scripts/FakePakage/ConstantBehaviours/IUseColor.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

class ImageAdapter : public IUseColorAndSprite {
 public:
  ImageAdapter() = default;
  explicit ImageAdapter(engine::Image* target) : image(target) {}
  engine::Ref<engine::Image> image;

  engine::Color color() const override { return image ? image->color() : engine::Color::white(); }
  void SetColor(engine::Color value) override {
    if (image) image->SetColor(value);
  }
  engine::SpritePtr sprite() const override { return image ? image->sprite() : nullptr; }
  void SetSprite(engine::SpritePtr value) override {
    if (image) image->SetSprite(std::move(value));
  }
  // Copies the adapter with its handle, not the image, so no second picture is created.
  std::unique_ptr<IUseColorAndSprite> Clone() const override { return std::make_unique<ImageAdapter>(*this); }
};
