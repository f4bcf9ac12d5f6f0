#include "Scripts/Scenes/Play/PlayControls.h"

#include "Scripts/Audio/SceneSounds.h"
#include "Scripts/CameraDrag.h"
#include "Scripts/CompletedPanel.h"
#include "Scripts/Gameplay/HoldToExit.h"
#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/Gameplay/ZoomButtons.h"
#include "Scripts/ItemsDetector.h"
#include "Scripts/Scenes/UiBuild.h"
#include "Scripts/Scenes/UiSprites.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using namespace UiBuild;

namespace PlayControls {

namespace {
const Color kZoomColor{0.46f, 0.58f, 0.92f, 1};
const Color kHomeColor{0.35f, 0.62f, 0.95f, 1};
constexpr float kHome = 116, kHomeGap = 48, kRingWidth = 15;

struct RoundControl {
  RectTransform* rt;
  Image* icon;
};

RoundControl Round(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, float size, Color color,
                   SpritePtr icon) {
  RectTransform* rt = Element(name, parent, anchor, anchor, {0.5f, 0.5f}, pos, {size, size});
  AddImage(rt, UiSprites::Disc(192), color);
  RectTransform* ic = Fill("Icon", rt, size * 0.2f);
  Image* img = AddImage(ic, std::move(icon));
  img->raycastTarget = false;
  AddRectCollider(rt);
  return {rt, img};
}
}  // namespace

Controls Build(RectTransform* rightBar) {
  Controls c;
  // Home, left of the hint button with a gap, in the top edge where a hand holding the device
  // does not rest; it must be held, so a tap meant for the hint never leaves the level.
  RoundControl home = Round("HomeHold", rightBar, {0, 0.5f}, {-kHomeGap - kHome / 2, 0}, kHome, kHomeColor,
                            UiSprites::HomeIcon());
  RectTransform* trackRt = Element("Track", home.rt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                   {kHome + 2 * kRingWidth, kHome + 2 * kRingWidth});
  Image* track = AddImage(trackRt, UiSprites::Ring(192, 22), Color(1, 1, 1, 0.45f));
  track->raycastTarget = false;
  RectTransform* ringRt = Element("Ring", home.rt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                  {kHome + 2 * kRingWidth, kHome + 2 * kRingWidth});
  Image* ring = AddImage(ringRt, UiSprites::Ring(192, 22), Color(1.0f, 0.78f, 0.2f, 1));
  ring->raycastTarget = false;
  ring->type = Image::Type::Filled;
  ring->fillMethod = Image::FillMethod::Radial360;
  ring->fillOrigin = Image::Origin360Top;
  ring->fillClockwise = true;
  c.home = home.rt->gameObject()->AddComponent<HoldToExit>([&](HoldToExit& h) { h.ring = ring; });

  // Zoom, a column in the lower half of the right edge, bottom up: the whole picture, -, +.
  constexpr float kZoom = 112, kGap = 22, kBottom = 24;
  // The canvas is 1080 units high at every screen size, so the column's place below the bar
  // (150 high, 16 from the top) is fixed in those units.
  const float barBottomToScreenBottom = 1080 - 16 - 150;
  RectTransform* column = Element("ZoomButtons", rightBar, {0.5f, 0}, {0.5f, 0}, {0.5f, 0},
                                  {0, -(barBottomToScreenBottom - kBottom)}, {kZoom, 3 * kZoom + 2 * kGap});
  auto place = [&](const std::string& name, int fromBottom, SpritePtr icon) {
    RoundControl r = Round(name, column, {0.5f, 0}, {0, kZoom / 2 + fromBottom * (kZoom + kGap)}, kZoom, kZoomColor,
                           std::move(icon));
    Button* b = AddButton(r.rt, nullptr);
    Varnock::Skelby::SceneSounds::OnClick(r.rt->gameObject(), "Sfx_Button");
    return std::pair{b, r.icon};
  };
  // Named pairs, not structured bindings: the browser build's compiler cannot capture those.
  const auto whole = place("WholePicture", 0, UiSprites::WholePictureIcon());
  const auto out = place("ZoomOut", 1, UiSprites::MinusIcon());
  const auto in = place("ZoomIn", 2, UiSprites::PlusIcon());
  c.zoom = column->gameObject()->AddComponent<ZoomButtons>([&](ZoomButtons& z) {
    z.zoomIn = in.first;
    z.zoomOut = out.first;
    z.wholePicture = whole.first;
    z.zoomInIcon = in.second;
    z.zoomOutIcon = out.second;
    z.wholePictureIcon = whole.second;
  });
  return c;
}

void Connect(const Controls& controls, CameraDrag* camera, CompletedPanel* completed, ItemsDetector* detector,
             ObjectiveBar* objectives) {
  if (controls.home) controls.home->completedPanel = completed;
  if (controls.home && objectives) {
    // The bar slides out by its own width; the home button, left of it, goes that much further
    // (to stand right of the bar's left edge), in the bar's time.
    Ref<RectTransform> home(static_cast<RectTransform*>(controls.home->transform()));
    objectives->OnComplete.AddListener([home] {
      if (!home) return;
      Vector2 out{kRingWidth + kHome / 2 + 16, home->anchoredPosition().y};
      Tweens::Property<&RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition>(home.get(), out, 0.26f);
    });
  }
  if (controls.zoom) controls.zoom->camera = camera;
  if (!detector || !camera) return;
  Ref<CameraDrag> cam(camera);
  Ref<ZoomButtons> zoom(controls.zoom);
  detector->OnDoubleTap.AddListener([cam, zoom](Vector3 at) {
    Camera* main = Camera::main();
    if (!cam || !main) return;
    cam->ZoomAt(main->ScreenToWorldPoint(at), zoom ? zoom->step : 0.7f);
  });
}

}  // namespace PlayControls
