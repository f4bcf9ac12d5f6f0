#pragma once
// Runs a renderer's own material colour through a gradient once per duration. Only this
// renderer changes: its material is made its own at creation.
#include "Scripts/FakePakage/ConstantBehaviours/ConstantBehaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Gradient.h"
#include "engine/render/Renderer.h"

class ConstantMaterialAlpha : public ConstantBehaviour {
  ENGINE_COMPONENT(ConstantMaterialAlpha)
 public:
  /// Empty: the renderer on this object.
  engine::Ref<engine::Renderer> _renderer;
  engine::Gradient gradient;

  void Process(float nTime) override;
  /// The material being tinted; null before creation or without a renderer.
  engine::Material* material() const;

 protected:
  void Awake() override;

 private:
  bool _material = false;  // whether the renderer's own material was taken
};
