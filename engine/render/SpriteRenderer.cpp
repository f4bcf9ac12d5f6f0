/*
 * Places a sprite as a quad around its object's origin and either measures it or draws it. The
 * sprite's size and pivot give a local rectangle. bounds() carries its corners through the
 * object's matrix to a world box, while Render() hands the matrix and the quad to the context.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Transform.h"

namespace engine {

Rect SpriteRenderer::localRect() const {
  if (!sprite) return {};
  Vector2 size = sprite->size();
  float x0 = -sprite->pivot.x * size.x, y0 = -sprite->pivot.y * size.y;
  float x1 = x0 + size.x, y1 = y0 + size.y;
  // Negating and swapping the edges keeps x0 the smaller one: a pivot of 0.25 on a width of 2
  // gives -0.5..1.5, flipped -1.5..0.5. std::pair copies both values before either is overwritten.
  if (flipX) std::tie(x0, x1) = std::pair(-x1, -x0);
  if (flipY) std::tie(y0, y1) = std::pair(-y1, -y0);
  return Rect::MinMax(x0, y0, x1, y1);
}

Bounds SpriteRenderer::bounds() const {
  const Transform* t = transform();
  if (!sprite) return Bounds(t->position(), Vector3::zero());
  Rect r = localRect();
  const Matrix4x4& m = t->localToWorldMatrix();
  Vector3 c[4] = {m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0}),
                  m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0})};
  Vector3 mn = c[0], mx = c[0];
  for (const Vector3& p : c) {
    mn = Vector3::Min(mn, p);
    mx = Vector3::Max(mx, p);
  }
  // Flat in z, at the object's depth.
  float z = t->position().z;
  mn.z = mx.z = z;
  return Bounds::FromMinMax(mn, mx);
}

bool SpriteRenderer::Render(const RenderContext& ctx) const {
  if (!sprite || sprite->texture == 0) return false;
  Color tint = color * materialColor();
  if (tint.a <= 0) return false;
  Vector2 size = sprite->size();
  // Unlike localRect(), these corners stay unflipped, because DrawQuad receives the flips as
  // flags.
  Vector2 mn{-sprite->pivot.x * size.x, -sprite->pivot.y * size.y};
  Vector2 texSize = sprite->pixels
                        ? Vector2(static_cast<float>(sprite->pixels->width), static_cast<float>(sprite->pixels->height))
                        : Vector2(sprite->rect.xMax(), sprite->rect.yMax());
  return ctx.DrawQuad(sprite->texture, sprite->rect, texSize, Affine2D::FromMatrix(transform()->localToWorldMatrix()),
                      mn, mn + size, tint, flipX, flipY);
}

}  // namespace engine
