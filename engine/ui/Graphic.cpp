/*
 * Gives graphics their defaults: a plain coloured quad, a rectangular hit area and the map to the
 * screen through their canvas.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Graphic::~Graphic() = default;

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

// Walks to the top without stopping, so the outermost enabled canvas overwrites any nested one.
Canvas* Graphic::canvas() const {
  Canvas* found = nullptr;
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>())
      if (c->enabled()) found = c;
  return found;
}

void Graphic::PopulateMesh(UiMesh& mesh) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  mesh.AddQuad(0, rt->rect(), Rect(0, 0, 1, 1), color_);
}

bool Graphic::IsRaycastLocationValid(Vector2 p) const {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  Rect r = rt->rect();
  // All four edges count as inside.
  return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

std::optional<UiAffine> Graphic::LocalToScreen() const {
  Canvas* c = canvas();
  if (!c) return std::nullopt;
  UiAffine m = c->worldToScreen() * UiAffine::FromMatrix(transform()->localToWorldMatrix());
  // A returned map can be inverted, so callers may take screen points back to local units.
  if (!m.Inverse()) return std::nullopt;
  return m;
}

float Graphic::ScreenScale() const {
  auto m = LocalToScreen();
  return m ? m->UniformScale() : 1.0f;
}

}  // namespace engine
