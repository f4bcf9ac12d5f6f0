#include "Scripts/Tutorial/TutorialSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "Scripts/Scenes/UiSprites.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprites.h"

using namespace engine;
using UiSprites::Pixels;

namespace TutorialSprites {

namespace {

constexpr int kHandW = 256, kHandH = 320;
constexpr float kTipX = 104, kTipY = 8;  // picture pixels, y down
constexpr float kOutline = 9;

// Pictures are kept per engine: a texture belongs to the renderer that made it.
struct Cache {
  std::map<std::string, SpritePtr> sprites;
};

// Signed distances (negative inside), picture pixels with y down.
float Capsule(float px, float py, float ax, float ay, float bx, float by, float r) {
  float dx = bx - ax, dy = by - ay;
  float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy)) - r;
}
float Box(float px, float py, float cx, float cy, float hw, float hh, float r) {
  float qx = std::abs(px - cx) - hw + r, qy = std::abs(py - cy) - hh + r;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Colours a picture from a signed distance: white inside, a dark rim, clear outside, with 4 × 4
// samples per pixel for smooth edges.
SpritePtr Draw(const std::string& key, int w, int h, const std::function<float(float, float)>& shape, Vector2 pivot) {
  Cache* cache = RunningState<Cache>();  // with no engine there is nothing to keep them for
  if (cache)
    if (auto it = cache->sprites.find(key); it != cache->sprites.end()) return it->second;
  std::shared_ptr<const Bitmap> pixels = Pixels(key, [w, h, shape] {
    const Color ink(0.17f, 0.14f, 0.32f, 1);
    Bitmap img;
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    constexpr int n = 4;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float r = 0, g = 0, b = 0, a = 0;
        for (int sy = 0; sy < n; ++sy)
          for (int sx = 0; sx < n; ++sx) {
            float d = shape(x + (sx + 0.5f) / n, y + (sy + 0.5f) / n);
            if (d < -kOutline) r += 1, g += 1, b += 1, a += 1;
            else if (d < 0) r += ink.r, g += ink.g, b += ink.b, a += 1;
          }
        uint8_t* p = img.Pixel(x, y);
        if (a > 0) {
          p[0] = static_cast<uint8_t>(std::lround(r / a * 255));
          p[1] = static_cast<uint8_t>(std::lround(g / a * 255));
          p[2] = static_cast<uint8_t>(std::lround(b / a * 255));
        }
        p[3] = static_cast<uint8_t>(std::lround(a / (n * n) * 255));
      }
    return img;
  });
  if (!pixels) return nullptr;  // asked for ahead
  SpriteImport import;
  import.pivot = pivot;
  SpritePtr s = Sprites::FromPixels(std::move(pixels), key, import);
  if (cache) cache->sprites[key] = s;
  return s;
}

}  // namespace

Vector2 HandTip() { return {kTipX / kHandW, 1 - kTipY / kHandH}; }

SpritePtr Hand() {
  return Draw(
      "tutorial-hand", kHandW, kHandH,
      [](float x, float y) {
        float d = Capsule(x, y, kTipX, kTipY + 34, kTipX, 170, 34);  // index finger
        d = std::min(d, Box(x, y, 150, 235, 86, 78, 44));            // palm
        d = std::min(d, Capsule(x, y, 156, 170, 156, 186, 30));      // folded fingers
        d = std::min(d, Capsule(x, y, 206, 176, 206, 196, 28));
        d = std::min(d, Capsule(x, y, 62, 236, 30, 188, 30));  // thumb
        return d;
      },
      HandTip());
}

SpritePtr Arrow() {
  return Draw("tutorial-arrow", 256, 160,
              [](float x, float y) {
                float shaft = Box(x, y, 92, 80, 84, 28, 22);
                // The head: a triangle from (140, 10) and (140, 150) to the point (248, 80).
                float ux = x - 248, uy = y - 80;
                float upper = (ux * 70 + uy * 108) / std::hypot(70.0f, 108.0f);
                float lower = (ux * 70 - uy * 108) / std::hypot(70.0f, 108.0f);
                float back = 140 - x;
                float head = std::max({upper, lower, back});
                return std::min(shaft, head);
              },
              {0.5f, 0.5f});
}

}  // namespace TutorialSprites
