#include "engine/render/Renderer.h"

namespace engine {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

// A copy shares whatever material the original used; it makes its own on first `material()`.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other), sortingOrder(other.sortingOrder), sharedMaterial(other.sharedMaterial) {}

Material& Renderer::material() {
  if (!ownsMaterial_) {
    sharedMaterial = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : Material{});
    ownsMaterial_ = true;
  }
  return *sharedMaterial;
}

void Renderer::OnEnable() { RenderSystem::EnsureInstalled(); }

}  // namespace engine
