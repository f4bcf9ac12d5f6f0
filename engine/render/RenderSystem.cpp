/*
 * Draws a frame as a list of layers, the world being one of them. RenderState holds the layers,
 * cameras and figures of one engine and hooks DrawFrame into its Draw phase when it is made. For
 * the world, DrawWorld walks the scenes once, then filters, sorts and draws the renderers found
 * for each camera, handing them a RenderContext whose DrawQuad turns local rectangles into screen
 * draws. The static RenderSystem functions reach that state through the running engine, and those
 * that just read or remove do not create it.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

struct Layer {
  int id;
  int order;
  std::string name;
  std::function<void(IRenderer&)> draw;
};

// One renderer that passed a camera's filters, with its sort keys copied out. `index` is its place
// in the collected list, which stands for hierarchy order.
struct SortEntry {
  const Renderer* renderer;
  int order;
  float depth;
  int index;
};

// The Draw system and the world layer capture `this`, so a RenderState must stay where it was
// made.
struct RenderState {
  explicit RenderState(Engine& e);
  void DrawFrame();
  void DrawWorld(IRenderer& r);

  Engine& engine;
  std::vector<Layer> layers;     // kept sorted by order, stable
  std::vector<Camera*> cameras;  // in the order they were enabled
  RenderSystem::FrameStats stats;
  // Refilled by DrawWorld, `entries` once per camera; kept as members so their storage is reused
  // from frame to frame.
  std::vector<Renderer*> renderers;
  std::vector<SortEntry> entries;
  // Starts at 1, which the world layer takes, because AddDrawLayer returns 0 for no engine.
  int nextLayer = 1;
};

void InsertLayer(RenderState& s, Layer layer) {
  // upper_bound finds the place after equal orders: with layers at 0 and 100, a new one at 0 goes
  // between them.
  auto at = std::upper_bound(s.layers.begin(), s.layers.end(), layer.order,
                             [](int order, const Layer& l) { return order < l.order; });
  s.layers.insert(at, std::move(layer));
}

RenderState::RenderState(Engine& e) : engine(e) {
  e.AddSystem(FramePhase::Draw, [this] { DrawFrame(); });
  InsertLayer(*this, {nextLayer++, DrawOrder::World, "World", [this](IRenderer& r) { DrawWorld(r); }});
}

void RenderState::DrawFrame() {
  IRenderer* r = engine.platform().renderer;
  if (!r) return;
  // A layer may add or remove layers while it draws; walk by id so the list can change.
  std::vector<int> ids;
  // A layer added during this pass is not among these ids and first draws next frame; one removed
  // before its turn is skipped by the lookup below.
  ids.reserve(layers.size());
  for (const Layer& l : layers) ids.push_back(l.id);
  for (int id : ids) {
    auto it = std::find_if(layers.begin(), layers.end(), [id](const Layer& l) { return l.id == id; });
    if (it == layers.end()) continue;
    // Called through a copy: a layer that removes itself while drawing would otherwise destroy the
    // function being run.
    std::function<void(IRenderer&)> fn = it->draw;
    if (fn) fn(*r);
  }
}

// Adds an object's renderers before those of its children, which gives hierarchy order. An
// inactive object cuts off its whole subtree.
void Collect(const GameObject* go, std::vector<Renderer*>& out) {
  if (!go->activeInHierarchy()) return;
  for (const auto& c : go->components())
    if (auto* r = dynamic_cast<Renderer*>(c.get()); r && r->isActiveAndEnabled()) out.push_back(r);
  for (const Transform* child : go->transform()->children()) Collect(child->gameObject(), out);
}

void CollectAll(Engine& e, std::vector<Renderer*>& out) {
  out.clear();
  for (Scene* scene : {e.activeScene(), e.persistentScene()})
    if (scene && scene->isRunning())
      for (const GameObject* root : scene->GetRootGameObjects()) Collect(root, out);
}

void RenderState::DrawWorld(IRenderer& r) {
  // Reset before the early return, so a frame without cameras reports zeros rather than the
  // figures of the frame before.
  stats = {};
  std::vector<Camera*> cams;
  for (Camera* c : cameras)
    if (c->isActiveAndEnabled()) cams.push_back(c);
  // Stable, so cameras of equal depth draw in the order they were enabled.
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  stats.cameras = static_cast<int>(cams.size());
  if (cams.empty()) return;
  CollectAll(engine, renderers);
  stats.renderers = static_cast<int>(renderers.size());
  for (const Camera* cam : cams) {
    RenderContext ctx;
    ctx.renderer = &r;
    ctx.camera = cam;
    ctx.screenFromWorld = RenderSystem::ScreenFromWorld(*cam);
    ctx.viewport = cam->pixelRect();
    // True when any edge falls inside the screen: a viewport from 0 to 500 on a screen 1000 wide
    // needs clipping. DrawQuad then gives up its DrawRect path.
    ctx.clipToViewport = ctx.viewport.x > 0 || ctx.viewport.y > 0 ||
                         ctx.viewport.xMax() < static_cast<float>(r.width()) ||
                         ctx.viewport.yMax() < static_cast<float>(r.height());
    Transform* ct = cam->transform();
    Vector3 camPos = ct->position();
    Vector3 forward = ct->rotation() * Vector3::forward();
    entries.clear();
    for (size_t i = 0; i < renderers.size(); ++i) {
      const Renderer* rd = renderers[i];
      int layer = rd->gameObject()->layer;
      // A layer outside 0 to 31 has no bit in the mask and is not filtered, which also keeps the
      // shift in range. Renderers masked out here do not count as culled.
      if (layer >= 0 && layer < 32 && !(cam->cullingMask & (1 << layer))) continue;
      // Signed distance along the view direction: looking along +z from z = -10, an object at z =
      // 0 has depth 10, and one behind the camera is negative. The clip planes test the object's
      // position, not its extent.
      float depth = Vector3::Dot(rd->transform()->position() - camPos, forward);
      if (depth < cam->nearClipPlane || depth > cam->farClipPlane) {
        ++stats.culled;
        continue;
      }
      entries.push_back({rd, rd->sortingOrder, depth, static_cast<int>(i)});
    }
    // The index settles the last ties, so no two entries compare equal and the result is the same
    // each frame although std::sort is not stable.
    std::sort(entries.begin(), entries.end(), [](const SortEntry& a, const SortEntry& b) {
      if (a.order != b.order) return a.order < b.order;
      if (a.depth != b.depth) return a.depth > b.depth;
      return a.index < b.index;
    });
    for (const SortEntry& e : entries) {
      if (e.renderer->Render(ctx)) ++stats.drawn;
      else ++stats.culled;
    }
    stats.drawCalls += ctx.drawCalls;
  }
}

// Where a transform sits in the hierarchy: its scene's rank, then the sibling index of each
// ancestor from the root down.
void HierarchyPath(const Transform& t, std::vector<int>& path) {
  path.clear();
  // Gathered from the transform up to its root, then the scene rank, and reversed at the end:
  // sibling 2 under root 1 in a scene of rank 0 gives {0, 1, 2}.
  for (const Transform* p = &t; p; p = p->parent()) path.push_back(p->GetSiblingIndex());
  Engine* e = Engine::Current();
  path.push_back(e ? e->SceneRank(t.gameObject() ? t.gameObject()->scene() : nullptr) : 2);
  std::reverse(path.begin(), path.end());
}

}  // namespace

// ---------------------------------------------------------------------------------------------

bool RenderContext::DrawQuad(TextureId texture, const Rect& source, Vector2 textureSize, const Affine2D& worldFromLocal,
                             Vector2 localMin, Vector2 localMax, Color tint, bool flipX, bool flipY) const {
  Affine2D m = screenFromWorld * worldFromLocal;
  // Multiplied on the right, so the mirror acts on local points first: the quad flips about its
  // local origin, not its own middle. A rectangle from 0 to 2 lands on -2 to 0.
  if (flipX) m = m * Affine2D{-1, 0, 0, 1, 0, 0};
  if (flipY) m = m * Affine2D{1, 0, 0, -1, 0, 0};
  Vector2 bl = m.Apply(localMin), tr = m.Apply(localMax);
  Vector2 br = m.Apply({localMax.x, localMin.y}), tl = m.Apply({localMin.x, localMax.y});
  // The box around all four corners, since rotation can make any of them the outermost. For a
  // rotated quad it is larger than the quad, so one just outside the viewport may still pass the
  // overlap test.
  float xmin = std::min({bl.x, br.x, tr.x, tl.x}), xmax = std::max({bl.x, br.x, tr.x, tl.x});
  float ymin = std::min({bl.y, br.y, tr.y, tl.y}), ymax = std::max({bl.y, br.y, tr.y, tl.y});
  Rect box = Rect::MinMax(xmin, ymin, xmax, ymax);
  if (box.width <= 0 || box.height <= 0 || !box.Overlaps(viewport)) return false;
  // The tolerance grows with the map's scale: at 100 pixels per unit both ways the sum is 200, so
  // shear terms up to 0.002 count as none. A quarter turn has its weight in b and c and takes the
  // triangle path.
  float scale = std::fabs(m.a) + std::fabs(m.d) + std::fabs(m.b) + std::fabs(m.c);
  bool axisAligned = std::fabs(m.b) <= 1e-5f * scale && std::fabs(m.c) <= 1e-5f * scale;
  if (axisAligned && !clipToViewport) {
    // The box no longer tells which corner was which, so mirroring is read back from the signs of
    // a and d. This covers negative scales as well as flipX and flipY.
    renderer->DrawRect(texture, source, box, tint, m.a < 0, m.d < 0);
    ++drawCalls;
    return true;
  }
  // Two triangles; the vertices carry the picture upright, flips are already in the corners.
  static DrawCall call;
  // A texture size of zero becomes 1 to avoid dividing by zero.
  float tw = textureSize.x > 0 ? textureSize.x : 1.0f, th = textureSize.y > 0 ? textureSize.y : 1.0f;
  // Source rows count from the top, so the bottom corners get the larger v: rows 0 to 64 of a 256
  // pixel texture give vTop 0 and vBottom 0.25.
  float u0 = source.x / tw, u1 = source.xMax() / tw, vTop = source.y / th, vBottom = source.yMax() / th;
  call.texture = texture;
  // Set on both branches because `call` is static: the clip of an earlier camera would otherwise
  // carry over. Sharing it also means DrawQuad must not run on two threads at once.
  call.clip = clipToViewport ? std::optional<Rect>(viewport) : std::nullopt;
  call.vertices = {{bl, {u0, vBottom}, tint}, {br, {u1, vBottom}, tint}, {tr, {u1, vTop}, tint},
                   {bl, {u0, vBottom}, tint}, {tr, {u1, vTop}, tint},    {tl, {u0, vTop}, tint}};
  renderer->Draw(call);
  ++drawCalls;
  return true;
}

int RenderSystem::AddDrawLayer(int order, std::function<void(IRenderer&)> draw, std::string name) {
  RenderState* s = RunningState<RenderState>();
  if (!s) return 0;
  int id = s->nextLayer++;
  InsertLayer(*s, {id, order, std::move(name), std::move(draw)});
  return id;
}

void RenderSystem::RemoveDrawLayer(int id) {
  if (RenderState* s = FindRunningState<RenderState>())
    std::erase_if(s->layers, [id](const Layer& l) { return l.id == id; });
}

// Asking for the state is enough: RenderState's constructor adds the Draw system and the world
// layer.
void RenderSystem::EnsureInstalled() { RunningState<RenderState>(); }

RenderSystem::FrameStats RenderSystem::lastFrame() {
  RenderState* s = FindRunningState<RenderState>();
  return s ? s->stats : FrameStats{};
}

std::vector<Renderer*> RenderSystem::CollectRenderers() {
  std::vector<Renderer*> out;
  if (Engine* e = Engine::Current()) CollectAll(*e, out);
  return out;
}

int RenderSystem::CompareHierarchy(const Transform* a, const Transform* b) {
  if (a == b) return 0;
  // Kept between calls so that sorting with this comparison does not allocate two paths each time.
  thread_local std::vector<int> pa, pb;
  HierarchyPath(*a, pa);
  HierarchyPath(*b, pb);
  // A path that is a prefix of another compares as less, so a parent {0, 1} comes before its child
  // {0, 1, 2}.
  if (std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end())) return -1;
  if (std::lexicographical_compare(pb.begin(), pb.end(), pa.begin(), pa.end())) return 1;
  return 0;
}

// Projects a world point, relative to the camera, onto the camera's right and up axes, then scales
// to pixels around the viewport's centre. With half extents 8 x 4.5, an unrotated camera at x = 2
// and a viewport 1600 wide at 0, sx is 100 and tx is 800 - 200 = 600, so world x = 2 lands on 800,
// the centre.
Affine2D RenderSystem::ScreenFromWorld(const Camera& cam) {
  Transform* t = cam.transform();
  Quaternion q = t->rotation();
  Vector3 pos = t->position(), right = q * Vector3::right(), up = q * Vector3::up();
  Vector2 half = cam.halfExtents();
  Rect p = cam.pixelRect();
  // A zero extent gives scale 0 instead of a division by zero; quads then collapse to no width or
  // height and DrawQuad skips them.
  float sx = half.x != 0 ? p.width / (2.0f * half.x) : 0.0f;
  float sy = half.y != 0 ? p.height / (2.0f * half.y) : 0.0f;
  Affine2D m;
  m.a = right.x * sx;
  m.c = right.y * sx;
  m.b = up.x * sy;
  m.d = up.y * sy;
  m.tx = p.x + p.width * 0.5f - (m.a * pos.x + m.c * pos.y);
  m.ty = p.y + p.height * 0.5f - (m.b * pos.x + m.d * pos.y);
  return m;
}

void RenderSystem::RegisterCamera(Camera* camera) {
  RenderState* s = RunningState<RenderState>();
  // Registering twice keeps the first place. A camera removed and registered again goes to the
  // end, which decides its turn among cameras of equal depth.
  if (s && std::find(s->cameras.begin(), s->cameras.end(), camera) == s->cameras.end()) s->cameras.push_back(camera);
}

void RenderSystem::UnregisterCamera(Camera* camera) {
  if (RenderState* s = FindRunningState<RenderState>()) std::erase(s->cameras, camera);
}

std::vector<Camera*> RenderSystem::Cameras() {
  std::vector<Camera*> out;
  if (RenderState* s = FindRunningState<RenderState>())
    for (Camera* c : s->cameras)
      if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

}  // namespace engine
