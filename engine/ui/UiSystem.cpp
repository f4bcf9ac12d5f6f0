/*
 * Pointer handling runs early in the frame, placement and layout follow, and the canvases draw
 * after the world. Drawing and raycasting share SortedRoots for canvas order and Walk for the
 * hierarchy, so both meet graphics back to front. Walk hands down a Node holding the group alpha,
 * raycast blocking and screen clip gathered from the ancestors. DrawGraphic then turns one graphic
 * into renderer calls using the shared mesh_ and call_ buffers.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentAs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// An absent clip means unlimited, so an empty overlap must stay a rectangle of zero size rather
// than become nullopt. With a spanning 0..10 and b 20..30 in x, x0 is 20 and x1 is 10, and the
// result starts at 20 with width 0.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  float x0 = std::max(a->xMin(), b.xMin()), y0 = std::max(a->yMin(), b.yMin());
  float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
  return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

bool Inside(const std::optional<Rect>& clip, Vector2 p) {
  return !clip || (p.x >= clip->xMin() && p.x <= clip->xMax() && p.y >= clip->yMin() && p.y <= clip->yMax());
}

// A component that is not a Behaviour has no enabled flag and counts as live.
bool Live(const Component* c) {
  auto* b = ComponentAs<const Behaviour>(c);
  return !b || b->enabled();
}
}  // namespace

UiSystem* UiSystem::Find() { return FindRunningState<UiSystem>(); }

UiSystem& UiSystem::Get() { return Engine::Get().State<UiSystem>(); }

// The hooks capture this, so the object must stay at its address for as long as they can run.
UiSystem::UiSystem(Engine& engine) : engine_(&engine) {
  engine.AddSystem(FramePhase::EarlyUpdate, [this] { ProcessPointer(); });
  engine.AddSystem(FramePhase::Layout, [this] { UpdateAll(); });
  // Canvases draw after the world, through the render module's layer list.
  RenderSystem::AddDrawLayer(
      DrawOrder::Interface, [this](IRenderer& r) { DrawAll(r); }, "interface");
}

void UiSystem::Register(Canvas* canvas) {
  // Registering again keeps the canvas's first sequence number and so its place among ties.
  for (auto& c : canvases_)
    if (c.get() == canvas) return;
  canvases_.emplace_back(canvas);
  // canvasSeq_ runs parallel to canvases_: the same index means the same canvas, so both must grow
  // and shrink together.
  canvasSeq_.push_back(nextSeq_++);
}

// Entries whose canvas no longer exists are swept out along the way.
void UiSystem::Unregister(Canvas* canvas) {
  for (size_t i = 0; i < canvases_.size(); ++i)
    if (canvases_[i].get() == canvas || !canvases_[i]) {
      canvases_.erase(canvases_.begin() + static_cast<long>(i));
      canvasSeq_.erase(canvasSeq_.begin() + static_cast<long>(i));
      // At index 0 this wraps to the largest size_t, and the loop's ++i brings it back to 0, so
      // the element that moved into the gap is still examined.
      --i;
    }
}

std::vector<Canvas*> UiSystem::SortedRoots() {
  struct Entry {
    Canvas* canvas;
    uint64_t seq;
  };
  std::vector<Entry> list;
  for (size_t i = 0; i < canvases_.size(); ++i) {
    Canvas* c = canvases_[i].get();
    // Nested canvases are left out because Walk reaches their objects from the root; listing them
    // would draw them twice.
    if (!c || !c->enabled() || !c->gameObject()->activeInHierarchy() || !c->isRootCanvas()) continue;
    list.push_back({c, canvasSeq_[i]});
  }
  std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
    bool ao = a.canvas->renderMode == RenderMode::ScreenSpaceOverlay;
    bool bo = b.canvas->renderMode == RenderMode::ScreenSpaceOverlay;
    // When just one is an overlay, it goes last whatever the sorting orders: an overlay at -5
    // still draws over a camera canvas at 100.
    if (ao != bo) return bo;
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
    return a.seq < b.seq;
  });
  std::vector<Canvas*> out;
  out.reserve(list.size());
  for (auto& e : list) out.push_back(e.canvas);
  return out;
}

void UiSystem::UpdateAll() {
  for (Canvas* c : SortedRoots()) {
    c->UpdatePlacement();
    if (RectTransform* rt = c->rectTransform()) LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
  }
}

// Parents are visited before their children and children in list order, which puts later ones on
// top. ctx is passed by value, so what one branch adds never reaches its siblings. The object's
// own groups and masks are applied before visit and therefore affect its own graphics too,
// wherever they stand in the component list.
template <typename Visit>
void UiSystem::Walk(Transform* t, const UiAffine& worldToScreen, Node ctx, Visit& visit) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  for (const auto& comp : go->components()) {
    if (auto* g = ComponentAs<CanvasGroup>(comp.get()); g && g->enabled()) {
      // Ignoring parents replaces the inherited values: under a parent alpha of 0.5, a group at
      // 0.5 gives 0.5 instead of 0.25. The inherited clip still holds.
      if (g->ignoreParentGroups) {
        ctx.alpha = g->alpha();
        ctx.blocksRaycasts = g->blocksRaycasts;
      } else {
        ctx.alpha *= g->alpha();
        ctx.blocksRaycasts = ctx.blocksRaycasts && g->blocksRaycasts;
      }
    } else if (auto* m = ComponentAs<RectMask2D>(comp.get()); m && m->enabled()) {
      if (RectTransform* rt = m->rectTransform()) {
        Rect r = rt->rect();
        Vector4 p = m->padding;
        // Padding is left, bottom, right, top. The max keeps the size from going negative: a width
        // of 100 with 70 left and 50 right collapses to zero width at 70.
        Rect inner = Rect::MinMax(r.xMin() + p.x, r.yMin() + p.y, std::max(r.xMin() + p.x, r.xMax() - p.z),
                                  std::max(r.yMin() + p.y, r.yMax() - p.w));
        UiAffine toScreen = worldToScreen * UiAffine::FromMatrix(rt->localToWorldMatrix());
        ctx.clip = Intersect(ctx.clip, toScreen.MapRectBounds(inner));
      }
    }
  }
  visit(go, ctx);
  const std::vector<Transform*>& kids = t->children();
  for (size_t i = 0; i < kids.size(); ++i) Walk(kids[i], worldToScreen, ctx, visit);
}

void UiSystem::DrawAll(IRenderer& renderer) {
  depthCounter_ = 0;
  lastDrawCount_ = 0;
  for (Canvas* c : SortedRoots()) {
    RectTransform* root = c->rectTransform();
    if (!root) continue;
    UiAffine w2s = c->worldToScreen();
    auto visit = [&](GameObject* go, const Node& ctx) {
      for (const auto& comp : go->components()) {
        auto* g = ComponentAs<Graphic>(comp.get());
        if (!g) continue;
        // -1 stays on a graphic skipped below because it is disabled, fully clipped or flattened.
        g->depth_ = -1;
        if (!g->enabled()) continue;
        if (ctx.clip && (ctx.clip->width <= 0 || ctx.clip->height <= 0)) continue;
        UiAffine m = w2s * UiAffine::FromMatrix(go->transform()->localToWorldMatrix());
        // A zero scale on either axis flattens the element to a line or point with no area to
        // fill.
        if (std::fabs(m.determinant()) < 1e-12f) continue;
        g->depth_ = depthCounter_++;
        DrawGraphic(renderer, *g, m, ctx);
      }
    };
    Walk(root, w2s, Node{1.0f, true, std::nullopt}, visit);
  }
}

void UiSystem::DrawGraphic(IRenderer& renderer, Graphic& g, const UiAffine& m, const Node& ctx) {
  Color mul = g.stateTint();
  mul.a *= ctx.alpha;
  // Checked before the mesh is built, so invisible graphics cost no geometry, though they have
  // already taken a depth number.
  if (mul.a <= 0) return;
  mesh_.Clear();
  g.PopulateMesh(mesh_);
  for (const auto& comp : g.gameObject()->components())
    if (auto* e = ComponentAs<BaseMeshEffect>(comp.get()); e && e->enabled()) e->ModifyMesh(mesh_);
  bool axisAligned = m.IsAxisAligned();
  for (size_t i = 0; i < mesh_.size(); ++i) {
    const UiMesh::Batch& b = mesh_[i];
    if (b.vertices.empty()) continue;
    bool uniform = true;
    for (const Vertex& v : b.vertices)
      if (!(v.color == b.vertices[0].color)) {
        uniform = false;
        break;
      }
    // DrawRect receives one colour, an upright rectangle and no clip, so anything clipped, rotated
    // or with mixed vertex colours takes the general path. The count of 6 catches a batch that
    // still has its source but gained triangles from an effect.
    if (!ctx.clip && b.source && b.vertices.size() == 6 && uniform && axisAligned) {
      renderer.DrawRect(b.texture, *b.source, m.MapRectBounds(b.quadRect), b.vertices[0].color * mul, false, false);
      ++lastDrawCount_;
      continue;
    }
    call_.texture = b.texture;
    call_.clip = ctx.clip;
    call_.vertices.resize(b.vertices.size());
    for (size_t k = 0; k < b.vertices.size(); ++k) {
      const Vertex& v = b.vertices[k];
      call_.vertices[k] = {m.Apply(v.position), v.uv, v.color * mul};
    }
    renderer.Draw(call_);
    ++lastDrawCount_;
  }
}

void UiSystem::RaycastAll(Vector2 screen, std::vector<RaycastResult>& out) {
  out.clear();
  int depth = 0;
  for (Canvas* c : SortedRoots()) {
    RectTransform* root = c->rectTransform();
    if (!root) continue;
    UiAffine w2s = c->worldToScreen();
    auto visit = [&](GameObject* go, const Node& ctx) {
      for (const auto& comp : go->components()) {
        auto* g = ComponentAs<Graphic>(comp.get());
        if (!g || !g->enabled()) continue;
        UiAffine m = w2s * UiAffine::FromMatrix(go->transform()->localToWorldMatrix());
        auto inv = m.Inverse();
        if (!inv) continue;
        // The number is taken before the hit tests, so non-target graphics leave gaps and the
        // order is kept.
        int d = depth++;
        if (!g->raycastTarget || !ctx.blocksRaycasts || !Inside(ctx.clip, screen)) continue;
        Vector2 local = inv->Apply(screen);
        if (!g->IsRaycastLocationValid(local)) continue;
        RaycastResult r;
        r.gameObject = go;
        r.graphic = g;
        r.canvas = c;
        r.depth = d;
        r.sortingOrder = c->sortingOrder;
        r.screenPosition = screen;
        r.worldPosition = go->transform()->TransformPoint({local.x, local.y, 0});
        out.push_back(r);
      }
    };
    Walk(root, w2s, Node{1.0f, true, std::nullopt}, visit);
  }
  // Hits were collected in drawing order; reversing puts the frontmost first.
  std::reverse(out.begin(), out.end());
}

bool EventSystem::Handles(const Component* c) {
  return Live(c) && c->gameObject() && c->gameObject()->activeInHierarchy();
}

}  // namespace engine
