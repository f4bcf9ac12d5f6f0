/*
 * Builds the geometry of a sprite or plain rectangle in one of three ways: a single quad, a grid
 * of up to nine quads with fixed borders, or a partial fill. PopulateMesh picks the way from the
 * type, border and fill amount. Local y grows upwards while texture rows grow downwards, so each
 * path flips v when it pairs positions with the texture.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Without pixel data, the sprite's far edges stand for the texture's size.
Vector2 TextureSize(const Sprite& s) {
  if (s.pixels && s.pixels->width > 0 && s.pixels->height > 0)
    return {static_cast<float>(s.pixels->width), static_cast<float>(s.pixels->height)};
  return {s.rect.xMax(), s.rect.yMax()};
}
}  // namespace

// Sprite pixels per canvas unit: a sprite of 200 on a canvas of 100 gives 2, so 64 pixels span 32
// units.
float Image::pixelsPerUnit() const {
  float ref = 100.0f;
  if (Canvas* c = canvas()) ref = c->referencePixelsPerUnit();
  float ppu = sprite_ && sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : 100.0f;
  return ref > 0 ? ppu / ref : 1.0f;
}

float Image::preferredWidth() const {
  if (!sprite_) return 0;
  // A sliced image asks only for its borders, as its centre can shrink to nothing.
  if (type == Type::Sliced) return (sprite_->border.x + sprite_->border.z) / pixelsPerUnit();
  return sprite_->rect.width / pixelsPerUnit();
}

float Image::preferredHeight() const {
  if (!sprite_) return 0;
  if (type == Type::Sliced) return (sprite_->border.y + sprite_->border.w) / pixelsPerUnit();
  return sprite_->rect.height / pixelsPerUnit();
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite_) return;
  float ppu = pixelsPerUnit();
  // Anchors joined at one point make the size delta the full size, with no share of the parent's
  // added.
  rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
  rt->SetSizeDelta({sprite_->rect.width / ppu, sprite_->rect.height / ppu});
}

Rect Image::UvRect() const {
  if (!sprite_) return {0, 0, 1, 1};
  Vector2 ts = TextureSize(*sprite_);
  const Rect& r = sprite_->rect;
  return {r.x / ts.x, r.y / ts.y, r.width / ts.x, r.height / ts.y};
}

// Fits the sprite's shape inside `r`, centred: a 200x100 sprite in a 100x100 rectangle becomes
// 100x50, moved up by 25.
Rect Image::DrawingRect(const Rect& r) const {
  if (!preserveAspect || !sprite_ || sprite_->rect.width <= 0 || sprite_->rect.height <= 0 || r.width <= 0 ||
      r.height <= 0)
    return r;
  float spriteAspect = sprite_->rect.width / sprite_->rect.height;
  float rectAspect = r.width / r.height;
  Rect out = r;
  if (spriteAspect > rectAspect) {
    out.height = r.width / spriteAspect;
    out.y = r.y + (r.height - out.height) * 0.5f;
  } else {
    out.width = r.height * spriteAspect;
    out.x = r.x + (r.width - out.width) * 0.5f;
  }
  return out;
}

void Image::PopulateMesh(UiMesh& mesh) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return;
  // A sliced sprite with no border falls through to the plain quad.
  if (type == Type::Sliced && sprite_ && sprite_->border != Vector4{}) {
    PopulateSliced(mesh, r);
    return;
  }
  if (type == Type::Filled && fillAmount_ < 1.0f) {
    PopulateFilled(mesh, DrawingRect(r));
    return;
  }
  TextureId tex = sprite_ ? sprite_->texture : 0;
  mesh.AddQuad(tex, DrawingRect(r), UvRect(), color(), sprite_ ? sprite_->rect : Rect{});
}

void Image::PopulateSliced(UiMesh& mesh, const Rect& r) {
  const Sprite& s = *sprite_;
  float ppu = pixelsPerUnit();
  Vector4 b{s.border.x / ppu, s.border.y / ppu, s.border.z / ppu, s.border.w / ppu};
  // A rectangle smaller than its borders shrinks the borders in proportion.
  if (b.x + b.z > r.width && b.x + b.z > 0) {
    // Borders of 30 and 10 in a width of 20 give 0.5, so they become 15 and 5 and the centre
    // column vanishes. The texture cuts below keep the full borders, so corners are squeezed, not
    // cropped.
    float k = r.width / (b.x + b.z);
    b.x *= k;
    b.z *= k;
  }
  if (b.y + b.w > r.height && b.y + b.w > 0) {
    float k = r.height / (b.y + b.w);
    b.y *= k;
    b.w *= k;
  }
  Vector2 ts = TextureSize(s);
  Rect uv = UvRect();
  float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
  float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
  float us[4] = {uv.xMin(), uv.xMin() + s.border.x / ts.x, uv.xMax() - s.border.z / ts.x, uv.xMax()};
  // v grows downwards in the texture: the rectangle's bottom is the region's bottom row.
  float vs[4] = {uv.yMax(), uv.yMax() - s.border.y / ts.y, uv.yMin() + s.border.w / ts.y, uv.yMin()};
  UiMesh::Batch& batch = mesh.Add(s.texture);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      // Skips cells flattened by missing or shrunken borders.
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      Rect local = Rect::MinMax(xs[i], ys[j], xs[i + 1], ys[j + 1]);
      // vs falls as j rises, so vs[j + 1] is the smaller value.
      Rect tuv = Rect::MinMax(us[i], vs[j + 1], us[i + 1], vs[j]);
      UiMesh::AppendQuad(batch, local, tuv, color());
    }
}

void Image::PopulateFilled(UiMesh& mesh, const Rect& r) {
  float f = fillAmount_;
  if (f <= 0) return;
  TextureId tex = sprite_ ? sprite_->texture : 0;
  Rect uv = UvRect();
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Rect local = r, tuv = uv;
    std::optional<Rect> source = sprite_ ? sprite_->rect : Rect{};
    if (fillMethod == FillMethod::Horizontal) {
      bool fromRight = fillOrigin == Right;
      local.width = r.width * f;
      tuv.width = uv.width * f;
      if (fromRight) {
        // At a fill of 0.25, a rectangle 200 wide from x = 0 keeps x 150 to 200 and the last
        // quarter of the texture region.
        local.x = r.xMax() - local.width;
        tuv.x = uv.xMax() - tuv.width;
      }
      if (sprite_) {
        // Trimmed by the same share, so that `source` names the same pixels as `tuv`.
        source->width = sprite_->rect.width * f;
        if (fromRight) source->x = sprite_->rect.xMax() - source->width;
      }
    } else {
      bool fromTop = fillOrigin == Top;
      local.height = r.height * f;
      tuv.height = uv.height * f;
      // The top edge shows the region's first rows, so filling from the top moves only the quad,
      // and from the bottom only the texture part.
      if (fromTop) local.y = r.yMax() - local.height;
      else tuv.y = uv.yMax() - tuv.height;  // the bottom rows of the region
      if (sprite_) {
        source->height = sprite_->rect.height * f;
        if (!fromTop) source->y = sprite_->rect.yMax() - source->height;
      }
    }
    mesh.AddQuad(tex, local, tuv, color(), source);
    return;
  }

  // Radial: a fan from the centre over the part of the boundary the sweep covers. Angles are
  // measured as if the rectangle were a square, so the covered share of the area equals the fill
  // amount (a dial sprite in a non-square rectangle still fills evenly).
  Vector2 c = r.center();
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  const float startAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  // The double remainder wraps negative origins too: -1 becomes 3, which starts at 180 degrees.
  float start = startAngles[(fillOrigin % 4 + 4) % 4] * Mathf::Deg2Rad;
  float dir = fillClockwise ? -1.0f : 1.0f;
  float sweep = f * 2.0f * Mathf::PI;
  auto boundary = [&](float angle) {
    float cx = std::cos(angle), cy = std::sin(angle);
    // Stretches the direction until its larger part is 1, which puts it on a square's edge: 45
    // degrees lands exactly on the corner.
    float t = 1.0f / std::fmax(std::fabs(cx), std::fabs(cy));
    return Vector2{c.x + cx * t * hw, c.y + cy * t * hh};
  };
  // Corner directions, as offsets along the sweep from its start.
  std::vector<float> steps{0.0f};
  // Corners inside the sweep need their own points, or a triangle's straight edge would cut them
  // off.
  std::vector<float> corners;
  for (float a : {0.25f * Mathf::PI, 0.75f * Mathf::PI, 1.25f * Mathf::PI, 1.75f * Mathf::PI}) {
    // For half a turn clockwise from -90 degrees, the corners at 225 and 135 degrees get offsets
    // 45 and 135 and are kept. The other two lie beyond the sweep of 180.
    float off = std::fmod((a - start) * dir, 2.0f * Mathf::PI);
    if (off < 0) off += 2.0f * Mathf::PI;
    if (off > 0 && off < sweep) corners.push_back(off);
  }
  std::sort(corners.begin(), corners.end());
  steps.insert(steps.end(), corners.begin(), corners.end());
  steps.push_back(sweep);
  auto uvOf = [&](Vector2 p) {
    float u = uv.x + (p.x - r.x) / r.width * uv.width;
    float v = uv.yMax() - (p.y - r.y) / r.height * uv.height;
    return Vector2{u, v};
  };
  UiMesh::Batch& batch = mesh.Add(tex);
  Color col = color();
  Vertex center{c, uvOf(c), col};
  // One triangle per pair of neighbouring steps: 0, 45, 135 and 180 degrees give three.
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    Vector2 p0 = boundary(start + dir * steps[i]);
    Vector2 p1 = boundary(start + dir * steps[i + 1]);
    batch.vertices.push_back(center);
    batch.vertices.push_back({p0, uvOf(p0), col});
    batch.vertices.push_back({p1, uvOf(p1), col});
  }
}

}  // namespace engine
