#pragma once
// Base of everything the world layer draws (sprite renderers, particle effects).
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderSystem.h"

namespace engine {

/// A renderer's material: here only a colour multiplied into what the renderer draws.
struct Material {
  std::string name = "Default";
  Color color = Color::white();
};

class Renderer : public Behaviour {
 public:
  Renderer();
  Renderer(const Renderer& other);
  ~Renderer() override;

  /// Lower orders are drawn first (further back).
  int sortingOrder = 0;

  /// World-space bounds of what the renderer draws (z extent 0, at the object's z).
  virtual Bounds bounds() const = 0;

  /// The material shared with other renderers (null: the default white material).
  std::shared_ptr<Material> sharedMaterial;
  /// This renderer's own material: made on first use as a copy of the shared one (which it then
  /// replaces), so changing it affects no other renderer.
  Material& material();
  Color materialColor() const { return sharedMaterial ? sharedMaterial->color : Color::white(); }

  /// Draws for one camera; false when nothing reached the view.
  virtual bool Render(const RenderContext& ctx) const = 0;

 protected:
  void OnEnable() override;

 private:
  bool ownsMaterial_ = false;
};

}  // namespace engine
