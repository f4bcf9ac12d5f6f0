/*
 * Turns each frame's pointer input into calls on handler interfaces. The static functions reach
 * the state held by UiSystem and give neutral answers when no engine runs. ProcessPointer records
 * the movement, hit-tests, and hands the hits to the press, release or drag step. These steps
 * share one PointerEventData: a press stores its targets there, a drag may give up the press, and
 * a release clears them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine {

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
  std::vector<RaycastResult> out;
  if (UiSystem* s = UiSystem::Find()) s->RaycastAll(screenPoint, out);
  return out;
}

bool EventSystem::IsPointerOverGameObject() {
  if (!Engine::Current()) return false;
  return !RaycastAll(Engine::Get().input().pointerPosition).empty();
}

namespace {
// The running engine's interface state; null when no engine runs.
UiSystem* State() { return Engine::Current() ? &UiSystem::Get() : nullptr; }
}  // namespace

int EventSystem::pixelDragThreshold() {
  UiSystem* s = State();
  return s ? s->dragThreshold : 10;
}
void EventSystem::SetPixelDragThreshold(int pixels) {
  // A negative threshold becomes 0, with which the first movement after a press starts the drag.
  if (UiSystem* s = State()) s->dragThreshold = std::max(0, pixels);
}
bool EventSystem::enabled() {
  UiSystem* s = State();
  return s && s->eventsEnabled;
}
void EventSystem::SetEnabled(bool value) {
  if (UiSystem* s = State()) s->eventsEnabled = value;
}
const PointerEventData& EventSystem::pointer() {
  static const PointerEventData none;
  UiSystem* s = State();
  return s ? s->pointer : none;
}
void EventSystem::Process() {
  if (UiSystem* s = State()) s->ProcessPointer();
}

// Compares the ancestor chains of the old and new element. An ancestor in both gets no event:
// moving between two children of a panel exits one, enters the other and leaves the panel alone.
// Exits go out before enters, innermost object first.
void UiSystem::UpdateEnter(GameObject* now) {
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = now ? now->transform() : nullptr; t; t = t->parent()) chain.emplace_back(t->gameObject());
  auto contains = [](const std::vector<Ref<GameObject>>& list, GameObject* g) {
    return std::any_of(list.begin(), list.end(), [g](const Ref<GameObject>& r) { return r.get() == g; });
  };
  // The new chain is stored before handlers run, and the loops use local handles, so an object
  // destroyed by a handler is skipped.
  std::vector<Ref<GameObject>> previous = std::move(entered_);
  entered_ = chain;
  pointer.pointerEnter = now;
  for (auto& old : previous)
    if (GameObject* g = old.get(); g && !contains(chain, g))
      EventSystem::Execute<IPointerExitHandler>(g, [this](IPointerExitHandler& h) { h.OnPointerExit(pointer); });
  for (auto& n : chain)
    if (GameObject* g = n.get(); g && !contains(previous, g))
      EventSystem::Execute<IPointerEnterHandler>(g, [this](IPointerEnterHandler& h) { h.OnPointerEnter(pointer); });
}

void UiSystem::DeliverPress(const std::vector<RaycastResult>& hits) {
  PointerEventData& e = pointer;
  GameObject* current = hits.empty() ? nullptr : hits[0].gameObject.get();
  e.eligibleForClick = true;
  e.dragging = false;
  e.useDragThreshold = true;
  e.pressPosition = e.position;
  e.pointerPressRaycast = e.pointerCurrentRaycast;
  UpdateEnter(current);

  GameObject* pressed = EventSystem::ExecuteHierarchy<IPointerDownHandler>(
      current, [&e](IPointerDownHandler& h) { h.OnPointerDown(e); });
  // An object that handles clicks but not downs must still take the press, or the release could
  // not match it.
  if (!pressed) pressed = EventSystem::GetEventHandler<IPointerClickHandler>(current);
  float now = static_cast<float>(engine_->unscaledTime());
  // Timed from press to press: presses on one object at 1.0, 1.2 and 1.4 seconds count 1, 2, 3.
  if (pressed && pressed == lastPressed_.get() && now - e.clickTime < 0.3f) ++e.clickCount;
  else e.clickCount = 1;
  e.clickTime = now;
  lastPressed_ = pressed;
  e.pointerPress = pressed;
  e.rawPointerPress = current;

  // Found separately from the press target, so the two may be different objects.
  e.pointerDrag = EventSystem::GetEventHandler<IDragHandler>(current);
  if (GameObject* d = e.pointerDrag.get())
    EventSystem::Execute<IInitializePotentialDragHandler>(
        d, [&e](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void UiSystem::DeliverRelease(const std::vector<RaycastResult>& hits) {
  PointerEventData& e = pointer;
  GameObject* current = hits.empty() ? nullptr : hits[0].gameObject.get();
  if (GameObject* p = e.pointerPress.get())
    EventSystem::Execute<IPointerUpHandler>(p, [&e](IPointerUpHandler& h) { h.OnPointerUp(e); });
  GameObject* clickHandler = EventSystem::GetEventHandler<IPointerClickHandler>(current);
  // The object that took the press must also be the nearest click handler under the release, so
  // sliding off it before lifting gives no click.
  if (GameObject* p = e.pointerPress.get(); p && p == clickHandler && e.eligibleForClick)
    EventSystem::Execute<IPointerClickHandler>(p, [&e](IPointerClickHandler& h) { h.OnPointerClick(e); });
  if (GameObject* d = e.pointerDrag.get(); d && e.dragging)
    EventSystem::Execute<IEndDragHandler>(d, [&e](IEndDragHandler& h) { h.OnEndDrag(e); });
  e.eligibleForClick = false;
  e.pointerPress.reset();
  e.rawPointerPress.reset();
  e.pointerDrag.reset();
  e.dragging = false;
  // A finger that lifts leaves whatever it was over.
  UpdateEnter(nullptr);
}

void UiSystem::DeliverDrag() {
  PointerEventData& e = pointer;
  GameObject* drag = e.pointerDrag.get();
  if (!drag || e.delta == Vector2{}) return;
  if (!e.dragging) {
    float t = static_cast<float>(dragThreshold);
    // Measured from the press, in squares: with a threshold of 10, a move of (6, 7) gives 85 and
    // waits, while (6, 8) gives 100 and begins.
    if (e.useDragThreshold && (e.position - e.pressPosition).sqrMagnitude() < t * t) return;
    EventSystem::Execute<IBeginDragHandler>(drag, [&e](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    e.dragging = true;
  }
  // A drag taken by another object than the pressed one ends the press without a click.
  if (GameObject* p = e.pointerPress.get(); p && p != drag) {
    EventSystem::Execute<IPointerUpHandler>(p, [&e](IPointerUpHandler& h) { h.OnPointerUp(e); });
    e.eligibleForClick = false;
    e.pointerPress.reset();
    e.rawPointerPress.reset();
  }
  // Read again because a handler above may have destroyed the object. The frame that begins a drag
  // also sends its first OnDrag.
  if (GameObject* d = e.pointerDrag.get())
    EventSystem::Execute<IDragHandler>(d, [&e](IDragHandler& h) { h.OnDrag(e); });
}

void UiSystem::ProcessPointer() {
  const InputState& in = engine_->input();
  PointerEventData& e = pointer;
  Vector2 pos = in.pointerPosition;
  // The first frame has no earlier position, so its delta is zero. Tracking goes on while events
  // are off, so switching them on brings no jump.
  e.delta = pointerKnown_ ? pos - lastPointer_ : Vector2{};
  lastPointer_ = pos;
  pointerKnown_ = true;
  e.position = pos;
  e.scrollDelta = in.scrollDelta;
  e.used = false;
  if (!eventsEnabled) return;
  bool pressing = in.pointerDown || in.pointerUp;
  bool moving = in.pointerHeld && e.delta != Vector2{};
  if (!pressing && !moving && in.scrollDelta == 0) return;
  // Objects built since the last frame's layout must be in place before they are hit-tested.
  if (pressing) UpdateAll();
  RaycastAll(pos, hits_);
  std::vector<RaycastResult> hits = hits_;  // handlers may hit-test themselves
  e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits[0];
  GameObject* current = hits.empty() ? nullptr : hits[0].gameObject.get();

  if (in.pointerDown) DeliverPress(hits);
  // A press and release within one frame are both delivered, from the same hits. A release frame
  // sends no drag.
  if (in.pointerUp) {
    DeliverRelease(hits);
  } else if (in.pointerHeld) {
    UpdateEnter(current);
    DeliverDrag();
  }
  if (in.scrollDelta != 0)
    EventSystem::ExecuteHierarchy<IScrollHandler>(current, [&e](IScrollHandler& h) { h.OnScroll(e); });
}

}  // namespace engine
