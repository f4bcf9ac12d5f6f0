/*
 * Gives a sprite renderer the same colour and sprite calls as the other adapter, so an animation
 * can drive either one through the shared interface.
 */
#pragma once
// Colour and sprite of a sprite renderer.
#include "Scripts/FakePakage/ConstantBehaviours/IUseColor.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

class SpriteRendererAdapter : public IUseColorAndSprite {
 public:
  SpriteRendererAdapter() = default;
  explicit SpriteRendererAdapter(engine::SpriteRenderer* target) : spriteRenderer(target) {}
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  // Without a renderer this reads as white, and SetColor does nothing, so callers need no check of
  // their own.
  engine::Color color() const override { return spriteRenderer ? spriteRenderer->color : engine::Color::white(); }
  void SetColor(engine::Color value) override {
    if (spriteRenderer) spriteRenderer->color = value;
  }
  engine::SpritePtr sprite() const override { return spriteRenderer ? spriteRenderer->sprite : nullptr; }
  void SetSprite(engine::SpritePtr value) override {
    if (spriteRenderer) spriteRenderer->sprite = std::move(value);
  }
  // The new adapter belongs to the caller; the renderer itself is not duplicated, only the handle
  // to it.
  std::unique_ptr<IUseColorAndSprite> Clone() const override { return std::make_unique<SpriteRendererAdapter>(*this); }
};
