/*
 * Turns a sprite's alpha into polygon paths and caches them. ForSprite looks for a cached outline,
 * else has TracePixels trace the pixels and rescales the points to sprite units. TracePixels
 * builds a solid mask, lays directed edges between solid and clear pixels, chains them into loops
 * and tells outer outlines from holes by the sign of their area. Simplifying comes last, since
 * hole ownership is tested on exact pixel corners. The cache and the trace counter are static and
 * unlocked, so calls must not overlap across threads.
 */
#include "engine/physics/SpriteOutline.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace engine {

namespace {

// One pixel side between two lattice corners, held as V indices. dir counts quarter turns
// counter-clockwise, so dir + 1 modulo 4 is a left turn.
struct Edge {
  int from, to;
  uint8_t dir;  // 0 +x, 1 +y, 2 -x, 3 -y
};

constexpr int kDx[4] = {1, 0, -1, 0};
constexpr int kDy[4] = {0, 1, 0, -1};

struct Loop {
  std::vector<Vector2> points;  // corners only, lattice coordinates
  float area = 0;
  Vector2 probe;  // centre of a solid pixel next to the loop
};

// Even-odd test that counts the sides crossed to the left of p. The half-open comparison counts a
// corner shared by two sides only once, and it rules out a zero divisor because the two y values
// then differ.
bool Crosses(const std::vector<Vector2>& v, Vector2 p) {
  bool inside = false;
  size_t n = v.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++)
    if ((v[i].y < p.y && v[j].y >= p.y) || (v[i].y >= p.y && v[j].y < p.y)) {
      float x = v[i].x + (p.y - v[i].y) / (v[j].y - v[i].y) * (v[j].x - v[i].x);
      if (x < p.x) inside = !inside;
    }
  return inside;
}

float SegmentDistanceSq(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a;
  float len = ab.sqrMagnitude();
  float t = len > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
  return (a + ab * t - p).sqrMagnitude();
}

// Douglas–Peucker on the open chain pts[first..last] (indices modulo n); appends the kept points
// except the last one.
void Simplify(const std::vector<Vector2>& pts, size_t first, size_t last, float tolSq, std::vector<Vector2>& out) {
  size_t n = pts.size();
  std::vector<char> keep(last - first + 1, 0);
  keep.front() = keep.back() = 1;
  std::vector<std::pair<size_t, size_t>> stack{{first, last}};
  while (!stack.empty()) {
    auto [a, b] = stack.back();
    stack.pop_back();
    // Starting at -1 ends the splitting when a and b are neighbours: with no point between them,
    // worst stays below tolSq.
    float worst = -1;
    size_t at = a;
    for (size_t i = a + 1; i < b; ++i) {
      float d = SegmentDistanceSq(pts[i % n], pts[a % n], pts[b % n]);
      if (d > worst) worst = d, at = i;
    }
    if (worst > tolSq) {
      keep[at - first] = 1;
      stack.push_back({a, at});
      stack.push_back({at, b});
    }
  }
  for (size_t i = first; i < last; ++i)
    if (keep[i - first]) out.push_back(pts[i % n]);
}

std::vector<Vector2> SimplifyLoop(const std::vector<Vector2>& pts, float tolerance, int maxPoints) {
  size_t n = pts.size();
  if (n <= 3) return pts;
  // Split the loop at its first point and the point farthest from it.
  size_t far = 0;
  float farD = -1;
  for (size_t i = 1; i < n; ++i) {
    float d = (pts[i] - pts[0]).sqrMagnitude();
    if (d > farD) farD = d, far = i;
  }
  // The floor lets a tolerance of 0 grow, as 1.5 times 0 would stay 0.
  float tol = std::max(tolerance, 1e-3f);
  std::vector<Vector2> out;
  for (int attempt = 0; attempt < 40; ++attempt) {
    out.clear();
    Simplify(pts, 0, far, tol * tol, out);
    Simplify(pts, far, n, tol * tol, out);
    // A limit of 0 or less means no limit, and limits of 1 or 2 count as 3. From tolerance 1 the
    // retries use 1.5, 2.25 and so on, each starting again from the full point list.
    if (maxPoints <= 0 || static_cast<int>(out.size()) <= std::max(maxPoints, 3)) break;
    tol *= 1.5f;
  }
  return out;
}

}  // namespace

// Shoelace sum, kept in double to limit rounding. The square (0,0) (1,0) (1,1) (0,1) sums to 2 and
// gives 1; the reverse order gives -1.
float Outlines::SignedArea(const std::vector<Vector2>& v) {
  double a = 0;
  size_t n = v.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++)
    a += static_cast<double>(v[j].x) * v[i].y - static_cast<double>(v[i].x) * v[j].y;
  return static_cast<float>(a * 0.5);
}

static int gTraced = 0;
int Outlines::tracedCount() { return gTraced; }

SpriteOutline Outlines::TracePixels(const Bitmap& image, Rect region, const OutlineSettings& settings) {
  ++gTraced;
  SpriteOutline result;
  int x0 = std::clamp(static_cast<int>(std::floor(region.x)), 0, image.width);
  int top = std::clamp(static_cast<int>(std::floor(region.y)), 0, image.height);
  // The start is floored and the end rounded, so a region from 10.4 to 15.6 covers columns 10 to
  // 15. The lower bound x0 keeps the width from going negative.
  int x1 = std::clamp(static_cast<int>(std::lround(region.xMax())), x0, image.width);
  int bottom = std::clamp(static_cast<int>(std::lround(region.yMax())), top, image.height);
  int w = x1 - x0, h = bottom - top;
  if (w <= 0 || h <= 0 || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) return result;

  // Solid mask with rows bottom to top.
  int threshold = static_cast<int>(std::floor(std::clamp(settings.alphaThreshold, 0.0f, 1.0f) * 255.0f));
  std::vector<uint8_t> solid(static_cast<size_t>(w) * h);
  for (int Y = 0; Y < h; ++Y) {
    const uint8_t* row = image.Pixel(x0, top + (h - 1 - Y));
    // The default threshold of 0.1 becomes floor(25.5) = 25, so alpha 26 is solid and 25 is clear;
    // a threshold of 1 leaves nothing solid.
    for (int x = 0; x < w; ++x) solid[static_cast<size_t>(Y) * w + x] = row[x * 4 + 3] > threshold;
  }
  auto S = [&](int x, int Y) { return x >= 0 && Y >= 0 && x < w && Y < h && solid[static_cast<size_t>(Y) * w + x]; };

  // Directed boundary edges with the solid pixel on their left.
  const int stride = w + 1;
  auto V = [stride](int i, int j) { return j * stride + i; };
  // The corner a vertex index stands for (the inverse of V).
  auto corner = [stride](int v) {
    const int i = v % stride, j = v / stride;
    return Vector2{static_cast<float>(i), static_cast<float>(j)};
  };
  std::vector<Edge> edges;
  // Edges leaving each lattice corner, -1 for none. Two leave only where solid pixels meet
  // diagonally, so two slots are enough.
  std::vector<int> out1(static_cast<size_t>(stride) * (h + 1), -1), out2(out1.size(), -1);
  auto add = [&](int i0, int j0, int i1, int j1, uint8_t dir) {
    int id = static_cast<int>(edges.size());
    edges.push_back({V(i0, j0), V(i1, j1), dir});
    int& slot = out1[static_cast<size_t>(V(i0, j0))];
    (slot < 0 ? slot : out2[static_cast<size_t>(V(i0, j0))]) = id;
  };
  for (int Y = 0; Y < h; ++Y)
    for (int x = 0; x < w; ++x) {
      if (!S(x, Y)) continue;
      if (!S(x, Y - 1)) add(x, Y, x + 1, Y, 0);
      if (!S(x + 1, Y)) add(x + 1, Y, x + 1, Y + 1, 1);
      if (!S(x, Y + 1)) add(x + 1, Y + 1, x, Y + 1, 2);
      if (!S(x - 1, Y)) add(x, Y + 1, x, Y, 3);
    }

  // Follow the edges into loops. Where two loops touch at a corner (diagonal pixels), turning
  // left keeps the pixels apart, so every loop is a simple polygon.
  auto next = [&](int e) {
    int v = edges[static_cast<size_t>(e)].to;
    int a = out1[static_cast<size_t>(v)], b = out2[static_cast<size_t>(v)];
    if (b < 0) return a;
    uint8_t left = static_cast<uint8_t>((edges[static_cast<size_t>(e)].dir + 1) % 4);
    // Say pixels (0,0) and (1,1) meet at corner (1,1). Coming up the right side of the first (dir
    // 1), left is dir 2, its own top side, and not dir 0, the bottom of the other pixel.
    return edges[static_cast<size_t>(a)].dir == left ? a : b;
  };
  std::vector<char> used(edges.size(), 0);
  std::vector<Loop> loops;
  for (size_t e0 = 0; e0 < edges.size(); ++e0) {
    if (used[e0]) continue;
    Loop loop;
    int e = static_cast<int>(e0);
    int prevDir = -1;
    // Start the corner list at a turn so the first point is a corner too.
    int start = e;
    do {
      int n = next(e);
      if (edges[static_cast<size_t>(n)].dir != edges[static_cast<size_t>(e)].dir) {
        start = n;
        break;
      }
      e = n;
    } while (e != static_cast<int>(e0));
    e = start;
    do {
      // start lies on the same loop as e0, so this walk marks e0 as well and the loop is not
      // traced twice.
      used[static_cast<size_t>(e)] = 1;
      const Edge& ed = edges[static_cast<size_t>(e)];
      if (ed.dir != prevDir) loop.points.push_back(corner(ed.from));
      prevDir = ed.dir;
      e = next(e);
    } while (e != start);
    const Edge& first = edges[static_cast<size_t>(start)];
    Vector2 from = corner(first.from);
    Vector2 along{static_cast<float>(kDx[first.dir]), static_cast<float>(kDy[first.dir])};
    // Half a step along the edge and half to its left: from (0,0) heading +x this is (0.5,0.5).
    // Corners are whole numbers, so the probe cannot lie on an outline.
    loop.probe = from + along * 0.5f + Vector2(-along.y, along.x) * 0.5f;
    loop.area = Outlines::SignedArea(loop.points);
    // Holes are held to the same minimum, so at the default minArea of 4 a clear gap of 3 pixels
    // gets no path and counts as solid.
    if (std::fabs(loop.area) >= settings.minArea && loop.points.size() >= 3) loops.push_back(std::move(loop));
  }

  // Outer outlines by decreasing area, each followed by its holes.
  std::vector<size_t> outers, holes;
  for (size_t i = 0; i < loops.size(); ++i) (loops[i].area > 0 ? outers : holes).push_back(i);
  auto byArea = [&](size_t a, size_t b) {
    float fa = std::fabs(loops[a].area), fb = std::fabs(loops[b].area);
    return fa != fb ? fa > fb : a < b;
  };
  std::sort(outers.begin(), outers.end(), byArea);
  std::sort(holes.begin(), holes.end(), byArea);
  std::vector<std::vector<size_t>> holesOf(outers.size());
  std::vector<size_t> orphans;
  for (size_t h : holes) {
    // The hole belongs to the smallest outline around the solid pixel beside it.
    int owner = -1;
    for (size_t k = 0; k < outers.size(); ++k)
      if (Crosses(loops[outers[k]].points, loops[h].probe) &&
          (owner < 0 || loops[outers[k]].area < loops[outers[static_cast<size_t>(owner)]].area))
        owner = static_cast<int>(k);
    (owner < 0 ? orphans : holesOf[static_cast<size_t>(owner)]).push_back(h);
  }
  auto emit = [&](size_t i, bool hole) {
    // For a 4 by 1 strip at tolerance 1, the two corners off the diagonal lie about 0.97 from it,
    // so only 2 points remain and the fallback below restores all 4.
    std::vector<Vector2> simple = SimplifyLoop(loops[i].points, settings.tolerance, settings.maxPointsPerPath);
    // A shape smaller than the tolerance would vanish; it keeps its corners instead.
    if (simple.size() < 3) simple = loops[i].points;
    if (simple.size() < 3) return;
    result.paths.push_back(std::move(simple));
    result.isHole.push_back(hole);
  };
  for (size_t k = 0; k < outers.size(); ++k) {
    emit(outers[k], false);
    for (size_t h : holesOf[k]) emit(h, true);
  }
  for (size_t h : orphans) emit(h, true);
  return result;
}

namespace {
// Each setting takes part in the order; a new OutlineSettings field left out here would let
// differing settings share one outline.
struct CacheKey {
  const Sprite* sprite;
  OutlineSettings s;
  bool operator<(const CacheKey& o) const {
    return std::tie(sprite, s.alphaThreshold, s.tolerance, s.maxPointsPerPath, s.minArea) <
           std::tie(o.sprite, o.s.alphaThreshold, o.s.tolerance, o.s.maxPointsPerPath, o.s.minArea);
  }
};
struct CacheEntry {
  std::weak_ptr<const Sprite> owner;
  std::shared_ptr<const SpriteOutline> outline;
};
std::map<CacheKey, CacheEntry>& Cache() {
  static std::map<CacheKey, CacheEntry> cache;
  return cache;
}
}  // namespace

std::shared_ptr<const SpriteOutline> Outlines::ForSprite(const SpritePtr& sprite, const OutlineSettings& settings) {
  if (!sprite) return std::make_shared<const SpriteOutline>();
  auto& cache = Cache();
  CacheKey key{sprite.get(), settings};
  if (auto it = cache.find(key); it != cache.end()) {
    // The address may belong to a newer sprite once the old one is gone.
    if (it->second.owner.lock() == sprite) return it->second.outline;
    cache.erase(it);
  }
  // Drops only entries whose sprite is gone, so the map can still pass 256 while that many sprites
  // are alive.
  if (cache.size() >= 256) std::erase_if(cache, [](const auto& kv) { return kv.second.owner.expired(); });

  auto outline = std::make_shared<SpriteOutline>();
  const Sprite& s = *sprite;
  float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.0f;
  // The pivot is a fraction of the rectangle: for 200 by 100 pixels, pivot (0.5,0.5) and 100
  // pixels per unit, the origin is (100,50) and the top right corner becomes (1,0.5).
  Vector2 origin{s.pivot.x * s.rect.width, s.pivot.y * s.rect.height};
  if (s.pixels) {
    *outline = TracePixels(*s.pixels, s.rect, settings);
  } else {
    ++gTraced;
    outline->paths.push_back({{0, 0}, {s.rect.width, 0}, {s.rect.width, s.rect.height}, {0, s.rect.height}});
    outline->isHole.push_back(false);
  }
  for (auto& path : outline->paths)
    for (Vector2& p : path) p = (p - origin) / ppu;
  cache[key] = {sprite, outline};
  return outline;
}

}  // namespace engine
