#pragma once
// Drawing a frame, and how other modules draw into it.
//
// The render module owns the engine's one FramePhase::Draw system. It draws a list of draw
// layers in increasing `order` (equal orders in the order they were added). Its own world layer
// (order DrawOrder::World) draws, for each enabled camera in depth order, every enabled renderer
// (sprites, particle effects) on an active object of the running scenes, sorted by
//   1. sortingOrder, lower first;
//   2. distance from the camera along its view direction, farther first;
//   3. hierarchy order (depth first, parent before children, siblings in order; the active
//      scene before the persistent one), earlier first.
// Renderers are found by walking the scenes each frame; nothing needs registering.
//
// The interface module (engine/ui) draws its canvases after the world: it adds a layer with
// order DrawOrder::Interface through AddDrawLayer. Layers belong to the running engine: a new
// engine starts with only the world layer, so a module adds its layer again for each engine
// (e.g. lazily, the first time a canvas is used in it).
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/platform/Platform.h"

namespace engine {

class Camera;
class Renderer;
class Transform;

namespace DrawOrder {
inline constexpr int Background = -100;
inline constexpr int World = 0;
inline constexpr int Interface = 100;
inline constexpr int Overlay = 200;
}  // namespace DrawOrder

/// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  /// this ∘ o (o applied first).
  constexpr Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  /// The x/y part of a 3D transform matrix (z input taken as 0).
  static Affine2D FromMatrix(const Matrix4x4& m) { return {m(0, 0), m(1, 0), m(0, 1), m(1, 1), m(0, 3), m(1, 3)}; }
};

/// What a renderer needs to draw itself for one camera.
struct RenderContext {
  IRenderer* renderer = nullptr;
  const Camera* camera = nullptr;
  Affine2D screenFromWorld;     // world x/y to screen pixels
  Rect viewport;                // the camera's pixel rectangle
  bool clipToViewport = false;  // the viewport is not the whole screen
  mutable int drawCalls = 0;

  /// Draws the part `source` (pixels, origin top-left) of a texture of size `textureSize` over the
  /// local rectangle [localMin, localMax] mapped to the world by `worldFromLocal`. Axis-aligned
  /// results take the renderer's DrawRect fast path; rotated or sheared ones become two triangles.
  /// Texture 0 fills the area with `tint`. Returns false when the quad lay outside the viewport.
  bool DrawQuad(TextureId texture, const Rect& source, Vector2 textureSize, const Affine2D& worldFromLocal,
                Vector2 localMin, Vector2 localMax, Color tint, bool flipX, bool flipY) const;
};

class RenderSystem {
 public:
  struct FrameStats {
    int cameras = 0;
    int renderers = 0;  // enabled renderers found in the scenes
    int drawn = 0;      // renderer draws that reached the screen (per camera)
    int culled = 0;     // renderer draws skipped as outside the view
    int drawCalls = 0;  // DrawRect and Draw calls issued by the world layer
  };

  /// Adds a draw layer to the running engine; returns its id (0 when no engine runs).
  static int AddDrawLayer(int order, std::function<void(IRenderer&)> draw, std::string name = {});
  static void RemoveDrawLayer(int id);
  /// Makes sure the running engine has its Draw system (renderers and cameras call this).
  static void EnsureInstalled();
  /// The world layer's figures for the last drawn frame.
  static FrameStats lastFrame();

  /// Enabled renderers on active objects of the running scenes, in hierarchy order.
  static std::vector<Renderer*> CollectRenderers();
  /// Hierarchy order of two transforms: negative when a comes first, 0 when equal.
  static int CompareHierarchy(const Transform* a, const Transform* b);
  /// The world-to-screen map of a camera for the current screen.
  static Affine2D ScreenFromWorld(const Camera& camera);

  // -- used by Camera --
  static void RegisterCamera(Camera* camera);
  static void UnregisterCamera(Camera* camera);
  static std::vector<Camera*> Cameras();
};

}  // namespace engine
