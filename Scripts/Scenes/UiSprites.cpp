/*
 * Draws the interface's pictures from shading functions and turns them into sprites. A shape
 * function such as Disc makes a key from its parameters and gives Draw a shader; Draw looks among
 * the running engine's sprites, then asks Pixels for the bitmap, which is kept for the whole run
 * and shared. DrawAhead runs the same functions with a flag up, so that Pixels queues the drawing
 * and null comes back instead; a later ordinary call collects the result. Both stores look up by
 * key alone, so a key has to name every parameter that changes the picture.
 */
#include "Scripts/Scenes/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/PictureQueue.h"
#include "engine/render/Sprites.h"

using namespace engine;

namespace UiSprites {

namespace {
// Pictures are kept per engine: a texture belongs to the renderer that made it.
struct Cache {
  std::map<std::string, SpritePtr> sprites;
};
// With no engine running there is nothing to keep them for.
Cache* TheCache() { return RunningState<Cache>(); }

Color White(float a) { return Color(1, 1, 1, a); }
}  // namespace

namespace {
// The pixels drawn in code, once per run (they never change), and those being drawn ahead. A
// sprite made of them shares them rather than keeping a copy.
struct Store {
  // Guards `drawn` and `makers`, which the queue's callback shares with the callers of Pixels.
  // `ahead` and `asking` are also used without it, so Pixels, DrawAhead and DrawnAhead belong on
  // one thread.
  std::mutex m;
  std::map<std::string, std::shared_ptr<const Bitmap>> drawn;
  // The queue is given only the key, so the maker has to stay here until Pixels has collected the
  // picture.
  std::map<std::string, std::function<Bitmap()>> makers;  // asked for ahead, by key
  std::unique_ptr<PictureQueue> ahead;
  bool asking = false;  // DrawAhead is running its calls (on the main thread)
};
Store& TheStore() {
  static Store store;
  return store;
}
}  // namespace

std::shared_ptr<const Bitmap> Pixels(const std::string& key, const std::function<Bitmap()>& make) {
  Store& s = TheStore();
  {
    // The lock ends with this block, before the queue is called: the queue's callback takes the
    // same mutex, and waiting for a drawing with it held would deadlock.
    std::lock_guard lock(s.m);
    if (auto it = s.drawn.find(key); it != s.drawn.end()) return it->second;
    // emplace keeps the first maker when a key is asked for twice.
    if (s.asking) s.makers.emplace(key, make);
  }
  if (s.asking) {
    if (!s.ahead)
      s.ahead = std::make_unique<PictureQueue>([&s](const std::string& k, std::string&) -> std::optional<Bitmap> {
        std::function<Bitmap()> drawIt;
        {
          // The maker is copied out under the lock and run after it, so a long drawing does not
          // hold up other users of the store.
          std::lock_guard lock(s.m);
          drawIt = s.makers.at(k);
        }
        return drawIt();
      });
    s.ahead->Ask(key);
    return nullptr;
  }
  std::optional<Bitmap> img;
  if (s.ahead && s.ahead->Holds(key)) {
    std::string error;
    img = s.ahead->Take(key, error);
  }
  // Reached with no picture when the key was never queued or when Take gave none; then it is drawn
  // here, on the calling thread.
  if (!img) img = make();
  std::lock_guard lock(s.m);
  s.makers.erase(key);
  // emplace leaves an entry that is already there and returns it, so one bitmap per key is shared
  // by its sprites.
  return s.drawn.emplace(key, std::make_shared<const Bitmap>(std::move(*img))).first->second;
}

// Pictures not drawn yet come back as null inside `calls`, so `calls` should only ask for them and
// not use the results.
void DrawAhead(const std::function<void()>& calls) {
  Store& s = TheStore();
  s.asking = true;
  calls();
  s.asking = false;
}

bool DrawnAhead() {
  Store& s = TheStore();
  return !s.ahead || s.ahead->Ready();
}

SpritePtr Draw(const std::string& key, int w, int h, const std::function<Color(float, float)>& shade,
               const SpriteImport& import, int samples) {
  Cache* c = TheCache();
  if (c)
    if (auto it = c->sprites.find(key); it != c->sprites.end()) return it->second;
  // The captures are copies, the shader included, because a queued drawing can run after Draw has
  // returned.
  std::shared_ptr<const Bitmap> pixels = Pixels(key, [w, h, shade, samples] {
    Bitmap img;
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Colour is summed weighted by alpha and divided by the alpha sum, so clear samples do not
        // darken an edge. With 16 samples, 8 opaque white and 8 clear, r = 8 and a = 8: the colour
        // is 8 / 8, or 255, and the alpha 8 / 16, or 128.
        float r = 0, g = 0, b = 0, a = 0;
        for (int sy = 0; sy < samples; ++sy)
          for (int sx = 0; sx < samples; ++sx) {
            // Samples sit at the centres of their cells: with 4 per side the offsets in the pixel
            // are 0.125, 0.375, 0.625 and 0.875.
            Color s = shade(x + (sx + 0.5f) / samples, y + (sy + 0.5f) / samples);
            r += s.r * s.a, g += s.g * s.a, b += s.b * s.a, a += s.a;
          }
        uint8_t* p = img.Pixel(x, y);
        if (a > 0) {
          p[0] = static_cast<uint8_t>(std::lround(std::clamp(r / a, 0.0f, 1.0f) * 255));
          p[1] = static_cast<uint8_t>(std::lround(std::clamp(g / a, 0.0f, 1.0f) * 255));
          p[2] = static_cast<uint8_t>(std::lround(std::clamp(b / a, 0.0f, 1.0f) * 255));
        }
        p[3] = static_cast<uint8_t>(std::lround(a / static_cast<float>(samples * samples) * 255));
      }
    return img;
  });
  // Returning before the cache is written matters: a null kept under the key would be found by
  // every later Draw in this engine.
  if (!pixels) return nullptr;  // asked for ahead
  SpritePtr sprite = Sprites::FromPixels(std::move(pixels), key, import);
  if (c) c->sprites[key] = sprite;
  return sprite;
}

// Projects the point on the line through a and b and clamps the result to the segment, so beyond
// an end the distance is to that end. The ends must differ, as their squared distance is the
// divisor.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  return std::hypot(px - (ax + t * vx), py - (ay + t * vy));
}

// Tests on which side of each edge the point lies. Either winding of the corners works, and a
// point on an edge counts as inside, since a zero is neither negative nor positive.
bool InTriangle(float px, float py, float ax, float ay, float bx, float by, float cx, float cy) {
  auto side = [](float x1, float y1, float x2, float y2, float x3, float y3) {
    return (x1 - x3) * (y2 - y3) - (x2 - x3) * (y1 - y3);
  };
  float d1 = side(px, py, ax, ay, bx, by), d2 = side(px, py, bx, by, cx, cy), d3 = side(px, py, cx, cy, ax, ay);
  bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

namespace {
SpritePtr Make(const std::string& key, int w, int h, const std::function<Color(float, float)>& shade,
               SpriteImport import = {}, int samples = 4) {
  return Draw(key, w, h, shade, import, samples);
}
}  // namespace

SpritePtr RoundedRect(int radius) {
  // Two pixels remain between the corners for the 9-slice to stretch: radius 32 gives a 66 pixel
  // picture with borders of 32. The clamp below measures from the nearest corner centre, which
  // lies at 32 or 34 on each axis, and along the straight sides from the point directly inwards.
  int size = radius * 2 + 2;
  SpriteImport imp;
  imp.border = Vector4(static_cast<float>(radius), static_cast<float>(radius), static_cast<float>(radius),
                       static_cast<float>(radius));
  return Make(
      "ui-rounded-" + std::to_string(radius), size, size,
      [=](float x, float y) {
        float cx = std::clamp(x, static_cast<float>(radius), static_cast<float>(size - radius));
        float cy = std::clamp(y, static_cast<float>(radius), static_cast<float>(size - radius));
        float d = std::hypot(x - cx, y - cy);
        return White(d <= radius ? 1.0f : 0.0f);
      },
      imp);
}

SpritePtr Disc(int d) {
  return Make("ui-disc-" + std::to_string(d), d, d, [=](float x, float y) {
    float r = d * 0.5f;
    return White(std::hypot(x - r, y - r) <= r ? 1.0f : 0.0f);
  });
}

SpritePtr Ring(int d, int t) {
  return Make("ui-ring-" + std::to_string(d) + "-" + std::to_string(t), d, d, [=](float x, float y) {
    float r = d * 0.5f, dist = std::hypot(x - r, y - r);
    return White(dist <= r && dist >= r - t ? 1.0f : 0.0f);
  });
}

SpritePtr SoftDisc(int d) {
  return Make("ui-softdisc-" + std::to_string(d), d, d, [=](float x, float y) {
    float r = d * 0.5f, t = std::hypot(x - r, y - r) / r;
    // Opaque up to 0.6 of the radius, then a straight fall to 0 at the edge, which the next line
    // eases at both ends: at t = 0.9, a is 0.25 and the alpha about 0.16.
    float a = t >= 1 ? 0.0f : (t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f);
    return White(a * a * (3 - 2 * a));
  });
}

SpritePtr GlowRing(int d) {
  return Make("ui-glowring-" + std::to_string(d), d, d, [=](float x, float y) {
    float r = d * 0.5f, t = std::hypot(x - r, y - r) / r;
    // u is the distance from the brightest radius in units of the fade width, which is 0.2 inwards
    // and 0.12 outwards. At t = 0.58 or 0.9, u is -1 or 1 and the alpha about 0.08.
    float u = (t - 0.78f) / (t < 0.78f ? 0.2f : 0.12f);
    return White(t >= 1 ? 0.0f : std::exp(-u * u * 2.5f));
  });
}

SpritePtr Tick(int s) {
  return Make("ui-tick-" + std::to_string(s), s, s, [=](float x, float y) {
    float r = s * 0.5f;
    if (std::hypot(x - r, y - r) > r) return Color(0, 0, 0, 0);
    // Distance to the two strokes of the tick (picture y runs downwards).
    auto seg = [](float px, float py, float ax, float ay, float bx, float by) {
      float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
      float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
      return std::hypot(px - (ax + t * vx), py - (ay + t * vy));
    };
    float u = x / s, v = y / s;
    // The strokes share the point (0.43, 0.68), and taking the smaller distance joins them without
    // a seam.
    float d = std::min(seg(u, v, 0.27f, 0.52f, 0.43f, 0.68f), seg(u, v, 0.43f, 0.68f, 0.74f, 0.34f));
    return d < 0.07f ? Color(1, 1, 1, 1) : Color(0.30f, 0.75f, 0.35f, 1);
  });
}

SpritePtr Star(int s) {
  return Make("ui-star-" + std::to_string(s), s, s, [=](float x, float y) {
    float r = s * 0.5f, dx = x - r, dy = r - y;
    float ang = std::atan2(dy, dx), dist = std::hypot(dx, dy) / r;
    // Radius of a five-pointed star at this angle.
    float k = std::fmod(ang + 3.14159265f * 2.5f, 2 * 3.14159265f / 5) / (2 * 3.14159265f / 5);
    // k runs from 0 to 1 across each fifth of the circle. The edge is at the full radius where k
    // is 0 or 1 and at 0.45 of it where k is 0.5.
    float edge = 0.45f + 0.55f * std::fabs(1 - 2 * k);
    return White(dist <= edge ? 1.0f : 0.0f);
  });
}

SpritePtr AlbumIcon(int s) {
  return Make("ui-album-" + std::to_string(s), s, s, [=](float x, float y) {
    float u = x / s, v = y / s;  // v grows downwards
    // Two pages rising from the spine to their outer edges.
    auto page = [&](float outer) {
      float ax = outer, bx = 0.5f;
      // A page is a slanted four-sided shape, tested as two triangles that share a diagonal.
      return InTriangle(u, v, ax, 0.22f, bx, 0.3f, bx, 0.84f) || InTriangle(u, v, ax, 0.22f, bx, 0.84f, ax, 0.76f);
    };
    // The strip between 0.485 and 0.515 stays clear as the spine.
    bool paper = (u < 0.485f && page(0.06f)) || (u > 0.515f && page(0.94f));
    bool sticker = std::hypot(u - 0.28f, v - 0.52f) < 0.11f;
    // A five-pointed star with straight edges, points up: in it when inside one of its five
    // triangles from the middle to a point, or inside the pentagon at its heart.
    const float cx = 0.72f, cy = 0.52f, outer = 0.15f, inner = outer * 0.4f, pi = 3.14159265f;
    bool star = false;
    for (int i = 0; i < 5 && !star; ++i) {
      // a points at a tip, l and r at the notches 36 degrees to either side. For i = 0 the tip is
      // at (0.72, 0.37), above the middle because v grows downwards.
      float a = -pi / 2 + i * 2 * pi / 5, l = a - pi / 5, r = a + pi / 5;
      star = InTriangle(u, v, cx + outer * std::cos(a), cy + outer * std::sin(a), cx + inner * std::cos(l),
                        cy + inner * std::sin(l), cx + inner * std::cos(r), cy + inner * std::sin(r)) ||
             InTriangle(u, v, cx, cy, cx + inner * std::cos(l), cy + inner * std::sin(l), cx + inner * std::cos(r),
                        cy + inner * std::sin(r));
    }
    return White(paper && !sticker && !star ? 1.0f : 0.0f);
  });
}

SpritePtr HomeIcon(int s) {
  return Make("ui-home-" + std::to_string(s), s, s, [=](float x, float y) {
    float u = x / s, v = y / s;  // v grows downwards
    bool roof = InTriangle(u, v, 0.5f, 0.14f, 0.12f, 0.5f, 0.88f, 0.5f);
    // The body starts at 0.48, a little above the roof's base at 0.5, so the two overlap and leave
    // no gap.
    bool body = u > 0.22f && u < 0.78f && v >= 0.48f && v < 0.86f;
    bool door = u > 0.42f && u < 0.58f && v > 0.62f && v < 0.86f;
    return White((roof || body) && !door ? 1.0f : 0.0f);
  });
}

SpritePtr NextIcon(int s) {
  return Make("ui-next-" + std::to_string(s), s, s, [=](float x, float y) {
    float u = x / s, v = y / s;
    return White(InTriangle(u, v, 0.3f, 0.18f, 0.3f, 0.82f, 0.82f, 0.5f) ? 1.0f : 0.0f);
  });
}

SpritePtr HintIcon(int s) {
  return Make("ui-hint-" + std::to_string(s), s, s, [=](float x, float y) {
    float u = x / s, v = y / s;
    // Distance from a circle of radius 0.22; the limit of 0.06 below makes the lens a ring from
    // 0.16 to 0.28. The handle starts on that ring.
    float ring = std::fabs(std::hypot(u - 0.42f, v - 0.42f) - 0.22f);
    float handle = SegmentDistance(u, v, 0.58f, 0.58f, 0.84f, 0.84f);
    return White(ring < 0.06f || handle < 0.07f ? 1.0f : 0.0f);
  });
}

SpritePtr PlusIcon(int s) {
  return Make("ui-plus-" + std::to_string(s), s, s, [=](float x, float y) {
    float u = x / s, v = y / s;
    float d = std::min(SegmentDistance(u, v, 0.2f, 0.5f, 0.8f, 0.5f), SegmentDistance(u, v, 0.5f, 0.2f, 0.5f, 0.8f));
    return White(d < 0.09f ? 1.0f : 0.0f);
  });
}

SpritePtr MinusIcon(int s) {
  return Make("ui-minus-" + std::to_string(s), s, s, [=](float x, float y) {
    float u = x / s, v = y / s;
    return White(SegmentDistance(u, v, 0.2f, 0.5f, 0.8f, 0.5f) < 0.09f ? 1.0f : 0.0f);
  });
}

SpritePtr WholePictureIcon(int s) {
  return Make("ui-whole-" + std::to_string(s), s, s, [=](float x, float y) {
    float u = x / s, v = y / s;
    // Each corner an L whose arms reach a third of the way along the frame's sides.
    float d = 1;
    for (float cx : {0.16f, 0.84f})
      for (float cy : {0.2f, 0.8f}) {
        float ax = cx + (cx < 0.5f ? 0.24f : -0.24f), ay = cy + (cy < 0.5f ? 0.2f : -0.2f);
        d = std::min({d, SegmentDistance(u, v, cx, cy, ax, cy), SegmentDistance(u, v, cx, cy, cx, ay)});
      }
    bool middle = std::fabs(u - 0.5f) < 0.16f && std::fabs(v - 0.5f) < 0.12f;
    return White(d < 0.065f || middle ? 1.0f : 0.0f);
  });
}

SpritePtr Darkness() {
  SpriteImport imp;
  imp.pixelsPerUnit = 32;  // the hole is one unit across at scale 1
  // At this size one sample per pixel means about a million shader calls; the usual 16 would mean
  // almost 17 million.
  const int size = 1024;
  return Make(
      "ui-darkness", size, size,
      [=](float x, float y) {
        float r = std::hypot(x - size * 0.5f, y - size * 0.5f) / 16.0f;  // in hole radii
        float a = r <= 0.6f ? 0.0f : (r >= 1.0f ? 0.95f : 0.95f * (r - 0.6f) / 0.4f);
        // Eases the ramp while keeping its ends at 0 and 0.95; halfway, at r = 0.8, the alpha is
        // 0.475.
        return Color(0.02f, 0.02f, 0.08f, a * a * (3 - 2 * a / 0.95f) / 0.95f);
      },
      imp, 1);
}

SpritePtr White() {
  return Make("ui-white", 4, 4, [](float, float) { return Color(1, 1, 1, 1); });
}

// Only the running engine's sprites go. The pixels stay in the store, so the next Draw of a key
// makes a new sprite without shading it again.
void Reset() {
  if (Cache* c = FindRunningState<Cache>()) c->sprites.clear();
}

}  // namespace UiSprites
