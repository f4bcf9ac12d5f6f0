#pragma once
// Pointer events for the interface, driven by the primary pointer (mouse or first touch) each frame
// before the game's Update.
//
// A press hit-tests all canvases at the pointer (top-most drawn element first). Each event goes to
// the nearest object, from the hit element up through its ancestors, that has an active, enabled
// component implementing the event's handler interface; all such components on that object
// receive it. Sequence for one press:
//   down -> (moved beyond the drag threshold, and an object handles drags: begin drag, drag...)
//   -> up -> click (when released over the object that took the press) -> end drag.
// When a drag starts on an object other than the one that took the press (a button inside a
// scroll view), the pressed object gets its up event at once and no click follows.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

namespace engine {

class Canvas;
class Graphic;

// Object fields are handles: they read empty once the object is gone.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;
  int depth = 0;         // drawing order (higher is drawn later, on top)
  int sortingOrder = 0;  // of the root canvas
  Vector2 screenPosition;
  Vector3 worldPosition;  // the point on the element, in world space
  bool isValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
  int pointerId = -1;     // -1: primary pointer
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 delta;          // since the previous frame
  Vector2 pressPosition;  // where the press began
  float scrollDelta = 0;
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;     // element under the pointer (while pressed)
  Ref<GameObject> pointerPress;     // object that took the press
  Ref<GameObject> rawPointerPress;  // element hit by the press, handler or not
  Ref<GameObject> pointerDrag;      // object that takes the drag
  /// A handler may mark the event used; the event system itself does not read it.
  bool used = false;
  void Use() { used = true; }
};

class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
/// Told when a press may become a drag (scroll views stop their inertia here).
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnScroll(PointerEventData& e) = 0;
};

class EventSystem {
 public:
  /// Every element under a screen point over all canvases, top-most first (canvases by sorting
  /// order, then drawing order). Only graphics with raycastTarget set, inside their masks, and not
  /// under a CanvasGroup that stops raycasts count.
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
  /// Whether the primary pointer is over an interface element now.
  static bool IsPointerOverGameObject();

  /// Pixels the pointer must move from the press before a drag begins.
  static int pixelDragThreshold();
  static void SetPixelDragThreshold(int pixels);
  /// Whether pointer events are delivered (hit tests work either way).
  static bool enabled();
  static void SetEnabled(bool value);
  /// The state of the primary pointer's current (or last) press.
  static const PointerEventData& pointer();

  /// Runs one frame of pointer processing now (the engine does this itself each frame).
  static void Process();

  /// The object from `start` upwards that handles events of type T (active and enabled); null if none.
  template <typename T>
  static GameObject* GetEventHandler(GameObject* start);
  /// Calls `fn` on every active, enabled T on `target`; returns whether there was one.
  template <typename T, typename F>
  static bool Execute(GameObject* target, F&& fn);
  /// Execute on the first object from `start` upwards that handles T; returns that object.
  template <typename T, typename F>
  static GameObject* ExecuteHierarchy(GameObject* start, F&& fn);

 private:
  static bool Handles(const Component* c);
};

template <typename T>
GameObject* EventSystem::GetEventHandler(GameObject* start) {
  for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent()) {
    GameObject* g = t->gameObject();
    if (!g->activeInHierarchy()) continue;
    for (const auto& c : g->components())
      if (dynamic_cast<T*>(c.get()) && Handles(c.get())) return g;
  }
  return nullptr;
}

template <typename T, typename F>
bool EventSystem::Execute(GameObject* target, F&& fn) {
  if (!target || !target->activeInHierarchy()) return false;
  // Handlers may add or remove components: collect first (as handles), then call.
  std::vector<Ref<Component>> found;
  for (const auto& c : target->components())
    if (dynamic_cast<T*>(c.get()) && Handles(c.get())) found.emplace_back(c.get());
  for (auto& r : found) {
    Component* c = r.get();
    auto* handler = dynamic_cast<T*>(c);
    if (handler && Handles(c)) fn(*handler);
  }
  return !found.empty();
}

template <typename T, typename F>
GameObject* EventSystem::ExecuteHierarchy(GameObject* start, F&& fn) {
  GameObject* g = GetEventHandler<T>(start);
  if (g) Execute<T>(g, fn);
  return g;
}

}  // namespace engine
