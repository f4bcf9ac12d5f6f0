/*
 * Draws the menu's icons in code instead of loading pictures. Each public function supplies a
 * small shader that answers, for a point of the picture, which colour it has; Make passes it to
 * UiSprites::Draw under a key naming the shape, its variant and its size. Coordinates are
 * fractions of the picture, so one description serves any size. The shapes are built from a few
 * tests: distance to a segment, and being inside a triangle, rounded rectangle or star.
 */
#include "Scripts/Menues/MenuSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "Scripts/Scenes/UiSprites.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprites.h"

using namespace engine;

namespace MenuSprites {

namespace {
constexpr float kPi = 3.14159265f;

// u, v in 0..1 across the picture, v growing downwards; 3x3 samples per pixel.
using Shader = std::function<Color(float u, float v)>;
// Turns pixel positions into fractions before calling the shader. The shader is captured by
// reference, so Draw has to be done with it by the time it returns.
SpritePtr Make(const std::string& key, int w, int h, const Shader& shade, SpriteImport import = {}) {
  return UiSprites::Draw(
      key, w, h, [&](float x, float y) { return shade(x / w, y / h); }, import, 3);
}

const Color kNone(0, 0, 0, 0);
Color W(bool on) { return on ? Color(1, 1, 1, 1) : kNone; }

using UiSprites::InTriangle;
float Seg(float px, float py, float ax, float ay, float bx, float by) {
  return UiSprites::SegmentDistance(px, py, ax, ay, bx, by);
}
bool InTri(float px, float py, float ax, float ay, float bx, float by, float cx, float cy) {
  return InTriangle(px, py, ax, ay, bx, by, cx, cy);
}
// Clamps the point to the rectangle shrunk by r and measures the distance to that nearest point,
// which rounds just the corners. In a unit square with r = 0.2, (0.1, 0.1) is 0.14 from (0.2, 0.2)
// and inside, while (0.02, 0.02) is 0.25 away and outside. r must not exceed half of either side,
// or the clamp bounds cross.
bool InRoundRect(float u, float v, float x0, float y0, float x1, float y1, float r) {
  float cx = std::clamp(u, x0 + r, x1 - r), cy = std::clamp(v, y0 + r, y1 - r);
  return u >= x0 && u <= x1 && v >= y0 && v <= y1 && std::hypot(u - cx, v - cy) <= r;
}
bool InStar(float u, float v, float cx, float cy, float radius) {
  float dx = u - cx, dy = cy - v;
  float ang = std::atan2(dy, dx), dist = std::hypot(dx, dy) / radius;
  // k is the position within one fifth of a turn. The added angles keep the argument of fmod
  // positive, as fmod keeps the sign. Straight up gives k = 0 and an outline at the full radius;
  // halfway between two points k = 0.5 and the outline falls to 0.45 of it.
  float k = std::fmod(ang + kPi * 1.5f + 2 * kPi, 2 * kPi / 5) / (2 * kPi / 5);  // a point straight up
  return dist <= 0.45f + 0.55f * std::fabs(1 - 2 * k);
}
std::string Key(const char* name, int size) { return std::string("menu-") + name + "-" + std::to_string(size); }
}  // namespace

SpritePtr Gear(int s) {
  return Make(Key("gear", s), s, s, [](float u, float v) {
    float dx = u - 0.5f, dy = v - 0.5f, r = std::hypot(dx, dy), a = std::atan2(dy, dx);
    // The cosine peaks eight times in a full turn, giving eight teeth that reach 0.44, with 0.35
    // between them.
    float teeth = std::cos(a * 8) > 0.2f ? 0.44f : 0.35f;
    return W(r <= teeth && r >= 0.14f);
  });
}

SpritePtr BackArrow(int s) {
  return Make(Key("back", s), s, s, [](float u, float v) {
    bool head = InTri(u, v, 0.14f, 0.5f, 0.5f, 0.16f, 0.5f, 0.84f);
    // The shaft starts at 0.44, inside the head that ends at 0.5, so no seam shows between them.
    bool shaft = u >= 0.44f && u <= 0.86f && std::fabs(v - 0.5f) <= 0.13f;
    return W(head || shaft);
  });
}

SpritePtr Chevron(Pointing where, int s) {
  // Indexed by the enum's value, so the names must stay in the order of Pointing.
  static const char* kNames[] = {"chev-l", "chev-r", "chev-u", "chev-d"};
  return Make(Key(kNames[static_cast<int>(where)], s), s, s, [where](float u, float v) {
    // Drawn pointing right, then turned.
    float x = u, y = v;
    // The sample point is turned, not the shape. For Up, the point (0.5, 0.34) becomes x = 0.66, y
    // = 0.5, the tip of the right-pointing drawing.
    if (where == Pointing::Left) x = 1 - u;
    if (where == Pointing::Up) x = 1 - v, y = u;
    if (where == Pointing::Down) x = v, y = u;
    float d = std::min(Seg(x, y, 0.36f, 0.2f, 0.66f, 0.5f), Seg(x, y, 0.66f, 0.5f, 0.36f, 0.8f));
    return W(d <= 0.1f);
  });
}

SpritePtr Lock(int s) {
  return Make(Key("lock", s), s, s, [](float u, float v) {
    bool body = InRoundRect(u, v, 0.22f, 0.44f, 0.78f, 0.88f, 0.08f);
    bool hole = std::hypot(u - 0.5f, v - 0.62f) < 0.065f || (std::fabs(u - 0.5f) < 0.03f && v > 0.62f && v < 0.76f);
    float ring = std::fabs(std::hypot(u - 0.5f, v - 0.42f) - 0.17f);
    // The ring is cut off at 0.46, just below the body's top edge at 0.44, so the shackle joins
    // the body and its lower half is not drawn.
    bool shackle = ring < 0.06f && v < 0.46f;
    return W((body && !hole) || shackle);
  });
}

SpritePtr Cross(int s) {
  return Make(Key("cross", s), s, s, [](float u, float v) {
    float d = std::min(Seg(u, v, 0.25f, 0.25f, 0.75f, 0.75f), Seg(u, v, 0.75f, 0.25f, 0.25f, 0.75f));
    return W(d <= 0.09f);
  });
}

SpritePtr Speaker(bool muted, int s) {
  return Make(Key(muted ? "speaker-off" : "speaker-on", s), s, s, [muted](float u, float v) {
    bool box = u >= 0.14f && u <= 0.32f && v >= 0.38f && v <= 0.62f;
    bool cone = InTri(u, v, 0.2f, 0.5f, 0.52f, 0.16f, 0.52f, 0.84f);
    bool shape = box || cone;
    if (muted) {
      float d = std::min(Seg(u, v, 0.62f, 0.36f, 0.88f, 0.64f), Seg(u, v, 0.88f, 0.36f, 0.62f, 0.64f));
      shape = shape || d <= 0.06f;
    } else {
      float r = std::hypot(u - 0.5f, v - 0.5f), a = std::atan2(v - 0.5f, u - 0.5f);
      // Two arcs at radii 0.2 and 0.34, limited to 0.8 radians (about 46 degrees) above and below
      // the direction to the right.
      bool arcs = std::fabs(a) < 0.8f && (std::fabs(r - 0.2f) < 0.045f || std::fabs(r - 0.34f) < 0.045f);
      shape = shape || arcs;
    }
    return W(shape);
  });
}

SpritePtr Note(bool muted, int s) {
  return Make(Key(muted ? "note-off" : "note-on", s), s, s, [muted](float u, float v) {
    // Dividing the horizontal distance by 1.25 stretches the circle into an oval 0.125 by 0.1 in
    // half-axes.
    bool head1 = std::hypot((u - 0.3f) / 1.25f, v - 0.74f) < 0.1f;
    bool head2 = std::hypot((u - 0.7f) / 1.25f, v - 0.66f) < 0.1f;
    bool stem1 = u >= 0.36f && u <= 0.43f && v >= 0.26f && v <= 0.74f;
    bool stem2 = u >= 0.76f && u <= 0.83f && v >= 0.18f && v <= 0.66f;
    // The beam slopes to meet both stems: its middle is at 0.26 over the first and at 0.26 - 0.47
    // * 0.17 = 0.18 at the far edge of the second.
    bool beam = u >= 0.36f && u <= 0.83f && std::fabs(v - (0.26f - (u - 0.36f) * 0.17f)) < 0.06f;
    bool shape = head1 || head2 || stem1 || stem2 || beam;
    if (muted) {
      float d = Seg(u, v, 0.12f, 0.12f, 0.88f, 0.88f);
      // Within 0.1 of the diagonal the note is replaced: the inner 0.055 is the stroke, and the
      // rest is cleared as a gap that sets the stroke off from the white note.
      if (d < 0.1f) shape = d < 0.055f;
    }
    return W(shape);
  });
}

SpritePtr Globe(int s) {
  return Make(Key("globe", s), s, s, [](float u, float v) {
    float dx = u - 0.5f, dy = v - 0.5f, r = std::hypot(dx, dy);
    if (r > 0.4f) return kNone;
    bool rim = r > 0.34f;
    // Squeezing the horizontal axis makes an ellipse about 0.17 wide and 0.37 high from the
    // centre, which reads as a curved meridian beside the straight one.
    bool meridian = std::fabs(std::hypot(dx / 0.45f, dy) - 0.37f) < 0.025f || std::fabs(dx) < 0.025f;
    bool parallels = std::fabs(dy) < 0.025f || std::fabs(std::fabs(dy) - 0.2f) < 0.025f;
    return W(rim || meridian || parallels);
  });
}

SpritePtr Shield(int s) {
  return Make(Key("shield", s), s, s, [](float u, float v) {
    bool top = u >= 0.2f && u <= 0.8f && v >= 0.16f && v <= 0.5f;
    bool bottom = InTri(u, v, 0.2f, 0.5f, 0.8f, 0.5f, 0.5f, 0.88f);
    // A circle of radius 0.16 around v = 0.04 reaches down to 0.2 and so cuts a shallow notch into
    // the top edge at 0.16.
    float dip = std::hypot(u - 0.5f, v - 0.04f);
    bool outer = (top || bottom) && dip > 0.16f;
    float tick = std::min(Seg(u, v, 0.36f, 0.48f, 0.47f, 0.6f), Seg(u, v, 0.47f, 0.6f, 0.66f, 0.36f));
    // The tick is left transparent, so whatever lies behind the shield shows through it.
    return outer ? (tick < 0.05f ? kNone : Color(1, 1, 1, 1)) : kNone;
  });
}

SpritePtr Grid(int s) {
  return Make(Key("grid", s), s, s, [](float u, float v) {
    bool on = false;
    // The squares span 0.16 to 0.46 and 0.54 to 0.84, which leaves equal margins and a gap of
    // 0.08.
    for (float x0 : {0.16f, 0.54f})
      for (float y0 : {0.16f, 0.54f}) on = on || InRoundRect(u, v, x0, y0, x0 + 0.3f, y0 + 0.3f, 0.07f);
    return W(on);
  });
}

SpritePtr Tail(int s) {
  return Make(Key("tail", s), s, s,
              [](float u, float v) { return W(InTri(u, v, 0.1f, 0.0f, 0.9f, 0.0f, 0.5f, 0.95f)); });
}

SpritePtr Cloud(int w) {
  int h = w / 2;
  return Make(Key("cloud", w), w, h, [](float u, float v) {
    // The picture is twice as wide as high, so u is doubled to keep the puffs round. The rectangle
    // below fills the space between them down to 0.92, where the outer puffs end.
    float x = u * 2, y = v;  // aspect 2:1
    bool on = std::hypot(x - 0.62f, y - 0.62f) < 0.3f || std::hypot(x - 1.0f, y - 0.46f) < 0.4f ||
              std::hypot(x - 1.4f, y - 0.62f) < 0.3f || (x > 0.62f && x < 1.4f && y > 0.5f && y < 0.92f);
    return on ? Color(1, 1, 1, 0.95f) : kNone;
  });
}

SpritePtr Mode(ModePicture picture, int s) {
  const Color sky(0.55f, 0.82f, 0.98f, 1), ink(0.2f, 0.2f, 0.3f, 1), sun(1.0f, 0.84f, 0.2f, 1);
  const Color orange(1.0f, 0.55f, 0.25f, 1), night(0.12f, 0.13f, 0.28f, 1), paper(1, 1, 1, 1);
  const std::string name = "mode" + std::to_string(static_cast<int>(picture));
  return Make(Key(name.c_str(), s), s, s, [=](float u, float v) {
    bool card = InRoundRect(u, v, 0.04f, 0.04f, 0.96f, 0.96f, 0.16f);
    if (!card) return kNone;
    switch (picture) {
      case ModePicture::Star:  // a picture: a bright star on the sky
        // The larger star decides whether the point is on the figure and the smaller one whether
        // it is yellow; the band between them becomes an orange outline.
        if (InStar(u, v, 0.5f, 0.52f, 0.36f)) return InStar(u, v, 0.5f, 0.52f, 0.24f) ? sun : orange;
        return sky;
      case ModePicture::ShadowStar:  // a silhouette: the same star, black
        return InStar(u, v, 0.5f, 0.52f, 0.36f) ? ink : sky;
      case ModePicture::Lines: {  // words: lines of writing on paper
        for (float y0 : {0.3f, 0.5f, 0.7f}) {
          // The exact comparison works because y0 takes its value from the same literal in the
          // list above. The middle line is the shorter one.
          float len = y0 == 0.5f ? 0.6f : 0.72f;
          if (std::fabs(v - y0) < 0.05f && u > 0.18f && u < 0.18f + len) return ink;
        }
        return paper;
      }
      case ModePicture::Spotlight: {  // the flashlight: a dark scene with one bright spot
        float d = std::hypot(u - 0.56f, v - 0.44f);
        if (d < 0.22f) return InStar(u, v, 0.56f, 0.44f, 0.16f) ? orange : sun;
        // Softens the spot's edge: at d = 0.245 the blend is (0.245 - 0.22) / 0.05 = 0.5, halfway
        // from light to dark.
        if (d < 0.27f) return Color::Lerp(sun, night, (d - 0.22f) / 0.05f);
        return night;
      }
      case ModePicture::Dots: {  // counting: one, two and three dots
        const float cols[] = {0.24f, 0.5f, 0.76f};
        for (int c = 0; c < 3; ++c)
          for (int k = 0; k <= c; ++k) {
            // Dots stack upwards from a common base: column c holds c + 1 of them, at 0.76, 0.52
            // and 0.28 in the last one.
            float y = 0.76f - k * 0.24f;
            if (std::hypot(u - cols[c], v - y) < 0.085f)
              return c == 0 ? orange : (c == 1 ? sun : Color(0.4f, 0.8f, 0.4f, 1));
          }
        return paper;
      }
    }
    return kNone;
  });
}

SpritePtr TintedPanel(Color color, int radius) {
  // Two corner radii plus two pixels for the middle: a radius of 12 gives 26. The border equals
  // the radius, so a sliced image stretches that middle and leaves the corners undistorted.
  int size = radius * 2 + 2;
  SpriteImport imp;
  float r = static_cast<float>(radius);
  imp.border = Vector4(r, r, r, r);
  char key[96];
  // The colour is part of the key because it is drawn into the picture. Colours that agree to
  // three decimals get the same key.
  std::snprintf(key, sizeof key, "menu-panel-%d-%.3f-%.3f-%.3f-%.3f", radius, color.r, color.g, color.b, color.a);
  return Make(
      key, size, size,
      [=](float u, float v) {
        // Goes back to pixels, since the radius is given in pixels and not as a fraction.
        float x = u * size, y = v * size;
        float cx = std::clamp(x, r, size - r), cy = std::clamp(y, r, size - r);
        return std::hypot(x - cx, y - cy) <= r ? color : kNone;
      },
      imp);
}

}  // namespace MenuSprites
