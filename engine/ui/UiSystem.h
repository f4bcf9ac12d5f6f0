#pragma once
// The interface module's per-engine state: the enabled canvases and the frame systems that place,
// lay out and draw them and deliver pointer events. Created the first time a canvas is enabled
// in an engine and owned by it.
//
// Frame hooks: pointer events at FramePhase::EarlyUpdate (before Update, so game code sees this
// frame's presses already handled by the interface), placement and layout at FramePhase::Layout,
// drawing in the render module's interface draw layer (after the world).
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class Engine;
class Graphic;
class RectTransform;
class Transform;

class UiSystem {
 public:
  /// The running engine's state, created (and its systems registered) on first use.
  static UiSystem& Get();
  /// The running engine's state if it exists.
  static UiSystem* Find();
  /// Made by the engine (see Engine::State), once per engine.
  explicit UiSystem(Engine& engine);

  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  /// Enabled root canvases in drawing order: camera and world canvases by sorting order, then
  /// overlays by sorting order; ties keep the order in which they were enabled.
  std::vector<Canvas*> SortedRoots();

  /// Places every canvas and runs every canvas's layout.
  void UpdateAll();
  /// Draws every canvas through the renderer.
  void DrawAll(IRenderer& renderer);
  void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out);
  /// One frame of pointer processing.
  void ProcessPointer();

  // Event system settings and state.
  int dragThreshold = 10;
  bool eventsEnabled = true;
  PointerEventData pointer;

  /// Draw calls of the last frame (for benchmarks and diagnostics).
  int lastDrawCount() const { return lastDrawCount_; }

 private:
  struct Node {
    float alpha;
    bool blocksRaycasts;
    std::optional<Rect> clip;  // screen pixels
  };
  template <typename Visit>
  void Walk(Transform* t, const UiAffine& worldToScreen, Node ctx, Visit& visit);
  void DrawGraphic(IRenderer& renderer, Graphic& g, const UiAffine& localToScreen, const Node& ctx);
  void DeliverPress(const std::vector<RaycastResult>& hits);
  void DeliverRelease(const std::vector<RaycastResult>& hits);
  void DeliverDrag();
  void UpdateEnter(GameObject* now);

  Engine* engine_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<uint64_t> canvasSeq_;
  uint64_t nextSeq_ = 1;
  UiMesh mesh_;
  DrawCall call_;
  int depthCounter_ = 0;
  int lastDrawCount_ = 0;
  Vector2 lastPointer_;
  bool pointerKnown_ = false;
  std::vector<RaycastResult> hits_;
  std::vector<Ref<GameObject>> entered_;
  Ref<GameObject> lastPressed_;
};

}  // namespace engine
