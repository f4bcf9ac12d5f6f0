/*
 * Maps the fraction of the normalized time to a gradient colour and writes it to the renderer's
 * own material.
 */
#include "Scripts/FakePakage/ConstantBehaviours/ConstantMaterialAlpha.h"

#include <cmath>

#include "engine/math/Mathf.h"

using namespace engine;

void ConstantMaterialAlpha::Awake() {
  ResetTime();  // no material yet: this only sets the clock
  if (!_renderer) _renderer = GetComponent<Renderer>();
  if (_renderer) {
    // Called for its effect: it makes the material this renderer's own before anything is tinted.
    _renderer->material();
    _material = true;
  }
}

Material* ConstantMaterialAlpha::material() const { return _material && _renderer ? &_renderer->material() : nullptr; }

void ConstantMaterialAlpha::Process(float nTime) {
  Material* m = material();
  if (!m) return;
  // Repeats the gradient: 2.25 samples it at 0.25.
  float f = Mathf::Clamp01(nTime - std::floor(nTime));
  m->color = gradient.Evaluate(f);
}
