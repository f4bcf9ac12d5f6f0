// Hit tests over canvases and the pointer events delivered to interface components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Services.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"
#include "tests/ui/UiFixture.h"

namespace ui_test {
namespace {

using Log = std::vector<std::string>;

// Records every pointer event it gets as "name:event".
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
  ENGINE_COMPONENT(Recorder)
 public:
  // Must be set before the first event, because `Add` dereferences it without a check;
  // `AddRecorder` does so in the callback passed to `AddComponent`.
  Log* log = nullptr;
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  // Records x alone, cut to a whole pixel, so steps of a vertical drag all log the same number.
  void OnBeginDrag(PointerEventData& e) override { Add("begin@" + std::to_string(int(e.position.x))); }
  void OnDrag(PointerEventData& e) override { Add("drag@" + std::to_string(int(e.position.x))); }
  void OnEndDrag(PointerEventData&) override { Add("end"); }

 private:
  void Add(const std::string& what) { log->push_back(gameObject()->name + ":" + what); }
};

// Takes presses only.
class PressOnly : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  ENGINE_COMPONENT(PressOnly)
 public:
  // Set in the `AddComponent` callback as for `Recorder`; both write to the same log, which is
  // what makes the order between objects testable.
  Log* log = nullptr;
  void OnPointerDown(PointerEventData&) override { log->push_back(gameObject()->name + ":down"); }
  void OnPointerUp(PointerEventData&) override { log->push_back(gameObject()->name + ":up"); }
};

// The game's way of telling taps on the scene from taps on the interface: on release, a tap
// reaches the world only when no interface element is under the pointer.
class WorldTaps : public Behaviour {
  ENGINE_COMPONENT(WorldTaps)
 public:
  // A release raises at most one of the two; a tap that meets neither interface nor collider
  // changes nothing.
  int worldHits = 0, blocked = 0;

 protected:
  void Update() override {
    if (!Input::GetMouseButtonUp(0)) return;
    Vector2 screen = Input::mousePosition().xy();
    // Asks for hits at the point of release, so what lay under the pointer at the press does not
    // matter. One hit of any kind is enough to block the tap.
    if (!EventSystem::RaycastAll(screen).empty()) {
      ++blocked;
      return;
    }
    // Uses the main camera unchecked, so a scene with this component needs one before the first
    // unblocked tap.
    Vector3 w = Camera::main()->ScreenToWorldPoint({screen.x, screen.y, 0});
    if (Physics2D::OverlapPoint(w.xy())) ++worldHits;
  }
};

class EventsTest : public UiTest {
 protected:
  Recorder* AddRecorder(RectTransform* rt) {
    return rt->gameObject()->AddComponent<Recorder>([this](Recorder& r) { r.log = &log; });
  }
  // Joins names front to back in the order of the hits, as in "button,panel"; no hits give an
  // empty string.
  std::string Names(const std::vector<RaycastResult>& hits) {
    std::string s;
    for (const auto& h : hits) s += (s.empty() ? "" : ",") + h.gameObject->name;
    return s;
  }
  // Gives the press, each move and the release a frame of their own, so the event system sees them
  // one after another. From x 100 to 160 in 3 steps the pointer visits 120, 140 and 160, then is
  // released where the last move ended.
  void Drag(Vector2 from, Vector2 to, int steps) {
    world.null.input.PressAt(from);
    world.Step();
    for (int i = 1; i <= steps; ++i) {
      // The cast keeps the fraction; in integers `i / steps` would be 0 until the last step and
      // the pointer would jump.
      world.null.input.MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
      world.Step();
    }
    world.null.input.ReleaseAt(to);
    world.Step();
  }
  Log log;
};

TEST_F(EventsTest, TopMostElementWinsTheHitTest) {
  Image* panel = ImagePanel("panel", root, {0, 0}, {1, 1}, {0, 0}, {-200, -200});  // 100..700 x 100..500
  Image* button = ImagePanel("button", panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
  Image* label = ImagePanel("label", button->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // The label covers the whole button and is drawn above it; unless it opts out, it would head the
  // list at (400, 300).
  label->raycastTarget = false;
  GameObject* upper = GameObject::Create<RectTransform>("upper");
  upper->AddComponent<Canvas>()->sortingOrder = 10;
  // Spans 100 to 140 on both axes, so the point (120, 120) lies in it and in the panel of the
  // lower canvas.
  Image* corner = ImagePanel("corner", upper->transform(), {0, 0}, {0, 0}, {120, 120}, {40, 40});
  world.Step();

  EXPECT_EQ(Names(EventSystem::RaycastAll({400, 300})), "button,panel");
  EXPECT_EQ(Names(EventSystem::RaycastAll({120, 120})), "corner,panel");  // higher canvas first
  EXPECT_EQ(Names(EventSystem::RaycastAll({50, 50})), "");
  auto hits = EventSystem::RaycastAll({400, 300});
  EXPECT_EQ(hits[0].graphic.get(), button);
  // Within one canvas the front hit has the greater depth, in line with the order of the list.
  EXPECT_GT(hits[0].depth, hits[1].depth);
  // On an overlay canvas the world position is the screen point itself with z = 0.
  EXPECT_EQ(hits[0].worldPosition, Vector3(400, 300, 0));

  // Things that take an element out of the hit test.
  button->SetEnabled(false);
  // No step runs between a change and its query: the hit test reads the current state of the
  // elements. Each change is undone before the next, so each is tested alone.
  EXPECT_EQ(Names(EventSystem::RaycastAll({400, 300})), "panel");
  button->SetEnabled(true);
  button->transform()->SetLocalScale({0, 0, 1});  // popped down to nothing
  EXPECT_EQ(Names(EventSystem::RaycastAll({400, 300})), "panel");
  button->transform()->SetLocalScale({1, 1, 1});
  corner->gameObject()->SetActive(false);
  EXPECT_EQ(Names(EventSystem::RaycastAll({120, 120})), "panel");
}

TEST_F(EventsTest, PanelBlocksWorldTapsUnlessItLetsRaycastsThrough) {
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform()->SetPosition({0, 0, -10});
  // `WorldTaps` needs this camera. At x = y = 0 it maps the screen centre (400, 300) to the world
  // origin, where the item's 2 x 2 collider sits.
  camObj->AddComponent<Camera>();
  GameObject* item = GameObject::Create("item");
  item->AddComponent<BoxCollider2D>()->SetSize({2, 2});
  auto* taps = GameObject::Create("detector")->AddComponent<WorldTaps>();
  // Covers the middle 200 x 200 pixels, so one tap point meets both the panel and the item behind
  // it.
  Image* panel = ImagePanel("panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  world.Step();

  world.Tap({400, 300});
  EXPECT_EQ(taps->blocked, 1);
  EXPECT_EQ(taps->worldHits, 0);

  panel->raycastTarget = false;
  world.Tap({400, 300});
  EXPECT_EQ(taps->worldHits, 1);

  // Turned back on so that the last tap gets through on account of the group alone.
  panel->raycastTarget = true;
  group->blocksRaycasts = false;
  world.Tap({400, 300});
  EXPECT_EQ(taps->worldHits, 2);
  // Still the count from the first tap: the two later ones went to the world.
  EXPECT_EQ(taps->blocked, 1);
}

TEST_F(EventsTest, MaskedContentIsOnlyHitInsideTheMask) {
  RectTransform* viewport = Panel("viewport", root, {0, 0}, {0, 0}, {100, 100}, {100, 100}, {0, 0});
  viewport->gameObject()->AddComponent<RectMask2D>();
  // With the pivot at its bottom-left corner the item runs from x 100 to 500, while the mask ends
  // at 200. The point (350, 120) is thus inside the item and outside the mask.
  ImagePanel("long item", viewport, {0, 0}, {0, 0}, {0, 0}, {400, 50})->rectTransform()->SetPivot({0, 0});
  world.Step();
  EXPECT_EQ(Names(EventSystem::RaycastAll({150, 120})), "long item");
  EXPECT_EQ(Names(EventSystem::RaycastAll({350, 120})), "");  // drawn there, but clipped away
}

// One button goes through a tap, a long press, a slide off and several ways of being switched off.
// `clicks` runs on through all of it, so each expected count builds on the sections before.
TEST_F(EventsTest, ButtonClicksOnPressAndReleaseOverIt) {
  Image* img = ImagePanel("button", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
  auto* button = img->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  world.Step();

  world.Tap({400, 300});
  EXPECT_EQ(clicks, 1);

  // Pressed look while held, back to normal after.
  world.null.input.PressAt({400, 300});
  // Several frames rather than one, because the tint is compared for exact equality and has to
  // have settled on the pressed colour.
  world.Steps(10);
  EXPECT_EQ(button->currentState(), Selectable::State::Pressed);
  EXPECT_EQ(img->stateTint(), button->colors.pressedColor);
  EXPECT_EQ(img->color(), Color::white());  // the tint does not touch the graphic's colour
  world.null.input.ReleaseAt({400, 300});
  world.Steps(10);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(img->stateTint(), button->colors.normalColor);

  // Released elsewhere: no click.
  world.null.input.PressAt({400, 300});
  world.Step();
  world.null.input.MoveTo({600, 300});
  world.Step();
  // The button spans x 350 to 450, so at 600 the pointer is off it. The pressed look ends on the
  // move, before the release.
  EXPECT_EQ(button->currentState(), Selectable::State::Normal);  // the finger slid off
  world.null.input.ReleaseAt({600, 300});
  world.Step();
  EXPECT_EQ(clicks, 2);

  // Not interactable, directly or through a group, or switched off: no click.
  button->SetInteractable(false);
  world.Tap({400, 300});
  // Restored before the group is switched off, so the next tap is stopped by the group alone.
  button->SetInteractable(true);
  // Sits on the canvas root, two levels of meaning apart from the button's own flag: it disables
  // by ancestry, and the button shows its disabled colour for it too.
  auto* group = root->gameObject()->AddComponent<CanvasGroup>();
  group->interactable = false;
  world.Tap({400, 300});
  world.Steps(10);
  EXPECT_EQ(img->stateTint(), button->colors.disabledColor);
  group->interactable = true;
  button->SetEnabled(false);
  world.Tap({400, 300});
  // Covers all three blocked taps at once; the count is still the 2 from the earlier sections.
  EXPECT_EQ(clicks, 2);
  button->SetEnabled(true);
  // Shows that the switches left no lasting effect: the same button clicks again.
  world.Tap({400, 300});
  EXPECT_EQ(clicks, 3);
}

TEST_F(EventsTest, PressedScaleShrinksAndRestoresTheButton) {
  Image* img = ImagePanel("button", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
  auto* button = img->gameObject()->AddComponent<Button>();
  button->scaleOnPress = true;
  button->pressedScale = 0.5f;
  // A starting scale other than 1 tells restoring the old scale apart from resetting to 1.
  img->transform()->SetLocalScale({2, 2, 1});
  world.null.input.PressAt({400, 300});
  world.Step();
  // The factor multiplies the current scale on all three axes: (2, 2, 1) * 0.5 = (1, 1, 0.5).
  EXPECT_EQ(img->transform()->localScale(), Vector3(1, 1, 0.5f));
  world.null.input.ReleaseAt({400, 300});
  world.Step();
  EXPECT_EQ(img->transform()->localScale(), Vector3(2, 2, 1));
}

TEST_F(EventsTest, EventsBubbleToTheNearestHandler) {
  RectTransform* card = Panel("card", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  // The card has no image, and neither does `middle`; events reach them by climbing from the
  // picture, which is what the pointer hits.
  AddRecorder(card);
  RectTransform* middle = Panel("middle", card, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  middle->gameObject()->AddComponent<PressOnly>([this](PressOnly& p) { p.log = &log; });
  ImagePanel("picture", middle, {0, 0}, {1, 1}, {0, 0}, {0, 0});  // the hit element, no handler
  world.Step();

  world.Tap({400, 300});
  // Down and up go to the nearest object that handles them; the click to the nearest click
  // handler, which is the card: it did not take the press, so no click.
  EXPECT_EQ(log, (Log{"middle:down", "middle:up"}));

  log.clear();
  middle->gameObject()->GetComponent<PressOnly>()->SetEnabled(false);  // disabled handlers are skipped
  world.Tap({400, 300});
  // With the nearer handler out of the way, press and click resolve to the same object, which is
  // the condition for a click.
  EXPECT_EQ(log, (Log{"card:down", "card:up", "card:click"}));
}

TEST_F(EventsTest, DragStartsBeyondTheThresholdAndEndsOnRelease) {
  RectTransform* area = Panel("area", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  area->gameObject()->AddComponent<Image>();
  AddRecorder(area);
  world.Step();
  // Set explicitly because the two drags are measured against it: the first travels 6 pixels in
  // all, the second 20 in its first move.
  EventSystem::SetPixelDragThreshold(10);

  Drag({100, 100}, {106, 100}, 2);  // never beyond the threshold: a click
  EXPECT_EQ(log, (Log{"area:down", "area:up", "area:click"}));

  log.clear();
  // The first move already passes the threshold, so begin and the first drag arrive in the same
  // frame, both at 120. On release the order is up, click, end.
  Drag({100, 100}, {160, 100}, 3);
  // The same object takes press and drag, so the click still counts after the drag.
  EXPECT_EQ(log, (Log{"area:down", "area:begin@120", "area:drag@120", "area:drag@140", "area:drag@160", "area:up",
                      "area:click", "area:end"}));
  // The shared pointer state is cleared as well, so a later press does not start out as a drag.
  EXPECT_FALSE(EventSystem::pointer().dragging);
}

TEST_F(EventsTest, DragTakenByAnAncestorCancelsThePressOfAButton) {
  RectTransform* list = Panel("list", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  list->gameObject()->AddComponent<Image>();
  AddRecorder(list);
  Image* img = ImagePanel("button", list, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto* button = img->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  world.Step();

  Drag({400, 300}, {400, 360}, 3);
  EXPECT_EQ(clicks, 0);
  // The button takes the press, so the list logs no down, up or click. It is the nearest drag
  // handler, though, and gets the whole drag. The moves go to y 320, 340 and 360 with x fixed,
  // hence three equal entries.
  EXPECT_EQ(log, (Log{"list:begin@400", "list:drag@400", "list:drag@400", "list:drag@400", "list:end"}));
  EXPECT_EQ(button->currentState(), Selectable::State::Normal);
}

TEST_F(EventsTest, DestroyingTheTargetDuringAPressIsSafe) {
  Image* img = ImagePanel("button", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
  auto* button = img->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  world.null.input.PressAt({400, 300});
  world.Step();
  Destroy(img->gameObject());
  // Lets a frame pass with the pointer still held and its target destroyed, so the release arrives
  // with nothing left to deliver it to. `img` and `button` must not be used from here on.
  world.Step();
  world.null.input.ReleaseAt({400, 300});
  world.Step();
  EXPECT_EQ(clicks, 0);
  // The button was the one graphic on the canvas, so nothing is left to hit at that point.
  EXPECT_TRUE(EventSystem::RaycastAll({400, 300}).empty());
}

}  // namespace
}  // namespace ui_test
