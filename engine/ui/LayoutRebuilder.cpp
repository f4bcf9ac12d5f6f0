/*
 * Runs a full layout pass over one subtree at once. It flattens the active rectangles into a list
 * with parents ahead of their children, then walks it backwards to measure and forwards to apply,
 * first for widths and then for heights.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/ComponentAs.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

namespace {
bool Participates(const Component* c) {
  if (auto* b = ComponentAs<const Behaviour>(c)) return b->enabled();
  return true;
}

void Collect(RectTransform* rt, std::vector<RectTransform*>& out) {
  out.push_back(rt);
  for (Transform* t : rt->children()) {
    auto* c = dynamic_cast<RectTransform*>(t);
    // Checking the child's own flag is enough, since the root is active in the hierarchy and an
    // inactive child ends the descent.
    if (c && c->gameObject()->activeSelf()) Collect(c, out);
  }
}

template <typename T, typename F>
void ForEach(RectTransform* rt, F&& fn) {
  // Components may be added by a layout callback; index rather than iterate.
  const auto& comps = rt->gameObject()->components();
  for (size_t i = 0; i < comps.size(); ++i)
    if (auto* t = ComponentAs<T>(comps[i].get()); t && Participates(comps[i].get())) fn(*t);
}

void SetAxis(const std::vector<RectTransform*>& nodes, int axis) {
  // Parents before children; on one object the self controller first, then the group.
  for (RectTransform* rt : nodes) {
    auto apply = [axis](ILayoutController& c) {
      if (axis == 0) c.SetLayoutHorizontal();
      else c.SetLayoutVertical();
    };
    ForEach<ILayoutSelfController>(rt, apply);
    ForEach<ILayoutController>(rt, [&](ILayoutController& c) {
      // Self controllers already ran in the loop above; without this test they would be applied
      // twice.
      if (!dynamic_cast<ILayoutSelfController*>(&c)) apply(c);
    });
  }
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!root || !root->gameObject()->activeInHierarchy()) return;
  std::vector<RectTransform*> local;
  Collect(root, local);
  for (int axis = 0; axis < 2; ++axis) {
    for (auto it = local.rbegin(); it != local.rend(); ++it)
      ForEach<ILayoutElement>(*it, [axis](ILayoutElement& e) {
        if (axis == 0) e.CalculateLayoutInputHorizontal();
        else e.CalculateLayoutInputVertical();
      });
    // Widths are applied before the next turn measures heights, so height inputs can depend on the
    // final width.
    SetAxis(local, axis);
  }
}

}  // namespace engine
