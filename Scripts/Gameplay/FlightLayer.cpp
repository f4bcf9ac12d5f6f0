/*
 * Draws the objects of one layer in a pass of their own, after the interface. Lift puts an object
 * tree on that layer; while a FlightLayer is enabled, the registered DrawFlights gathers the
 * layer's renderers, sorts them and renders them through the main camera. The camera's own culling
 * mask has to leave the layer out, as kWorldMask does, or the objects would be drawn twice.
 */
#include "Scripts/Gameplay/FlightLayer.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

void DrawFlights(IRenderer& r) {
  Camera* cam = Camera::main();
  if (!cam || !cam->isActiveAndEnabled()) return;
  struct Entry {
    const Renderer* renderer;
    float depth;
    size_t index;
  };
  std::vector<Entry> entries;
  Vector3 camPos = cam->transform()->position();
  Vector3 forward = cam->transform()->rotation() * Vector3::forward();
  std::vector<Renderer*> all = RenderSystem::CollectRenderers();
  for (size_t i = 0; i < all.size(); ++i) {
    const Renderer* rd = all[i];
    if (rd->gameObject()->layer != FlightLayer::kLayer) continue;
    // Distance along the view direction, not in a straight line, so that it compares with the clip
    // planes.
    float depth = Vector3::Dot(rd->transform()->position() - camPos, forward);
    if (depth < cam->nearClipPlane || depth > cam->farClipPlane) continue;
    entries.push_back({rd, depth, i});
  }
  if (entries.empty()) return;
  // The world's own order: sorting order, then farther first, then hierarchy.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.renderer->sortingOrder != b.renderer->sortingOrder)
      return a.renderer->sortingOrder < b.renderer->sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    // std::sort is not stable; without this last tie-break, equal entries could change places
    // between frames.
    return a.index < b.index;
  });
  RenderContext ctx;
  ctx.renderer = &r;
  ctx.camera = cam;
  ctx.screenFromWorld = RenderSystem::ScreenFromWorld(*cam);
  ctx.viewport = cam->pixelRect();
  // Clipping is needed only when the camera's viewport leaves part of the screen uncovered.
  ctx.clipToViewport = ctx.viewport.x > 0 || ctx.viewport.y > 0 ||
                       ctx.viewport.xMax() < static_cast<float>(r.width()) ||
                       ctx.viewport.yMax() < static_cast<float>(r.height());
  for (const Entry& e : entries) e.renderer->Render(ctx);
}

}  // namespace

// Covers the subtree as it is now; children attached later keep their own layer.
void FlightLayer::Lift(GameObject* go) {
  if (!go) return;
  go->layer = kLayer;
  for (Transform* child : go->transform()->children()) Lift(child->gameObject());
}

void FlightLayer::OnEnable() {
  // Just above the interface's own layer, so that the flights cover every canvas.
  if (!drawLayer_) drawLayer_ = RenderSystem::AddDrawLayer(DrawOrder::Interface + 1, DrawFlights, "flights");
}

// Zero means not registered, so the reset lets the next OnEnable register again.
void FlightLayer::OnDisable() {
  if (drawLayer_) RenderSystem::RemoveDrawLayer(drawLayer_);
  drawLayer_ = 0;
}
