/*
 * Answers layout queries by scanning the components of an object on each call, with no caching.
 * Sizes go through one shared lookup that picks a single value among the enabled layout elements,
 * so results are current only if those elements have already computed their inputs.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

namespace {
// A component takes part in layout when it is on an active object and, if it can be switched
// off, is switched on.
bool Participates(const Component* c) {
  if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->enabled();
  return true;
}

// Resolves one size. An Image reporting 64 at priority 0 loses to a LayoutElement setting 40 at
// priority 1, but wins if that element leaves the size at -1.
template <typename Get>
float Property(const RectTransform* rect, Get get, float fallback) {
  if (!rect) return fallback;
  float value = fallback;
  int best = -1 << 30;
  for (const auto& c : rect->gameObject()->components()) {
    auto* e = dynamic_cast<const ILayoutElement*>(c.get());
    if (!e || !Participates(c.get())) continue;
    int priority = e->layoutPriority();
    if (priority < best) continue;
    float v = get(*e);
    // Skipped before `best` is raised, so an unset value at high priority does not hide a set one
    // below it.
    if (v < 0) continue;
    if (priority > best) {
      value = v;
      best = priority;
    } else if (v > value) {
      value = v;
    }
  }
  return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* r, int axis) {
  return axis == 0 ? Property(
                         r, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                   : Property(
                         r, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

// Minimum and preferred are resolved separately and may come from different components, so minimum
// 80 with preferred 50 yields 80.
float LayoutUtility::GetPreferredSize(const RectTransform* r, int axis) {
  if (axis == 0)
    return std::max(Property(
                        r, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f),
                    Property(
                        r, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f));
  return std::max(Property(
                      r, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f),
                  Property(
                      r, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* r, int axis) {
  return axis == 0 ? Property(
                         r, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                   : Property(
                         r, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

bool LayoutUtility::IgnoresLayout(const RectTransform* r) {
  // A null rectangle counts as ignored, so callers leave it out.
  if (!r) return true;
  for (const auto& c : r->gameObject()->components()) {
    auto* i = dynamic_cast<const ILayoutIgnorer*>(c.get());
    if (i && Participates(c.get()) && i->ignoreLayout()) return true;
  }
  return false;
}

}  // namespace engine
