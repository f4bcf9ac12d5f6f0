// The play camera: pan limits with the room behind the left bar at several screen sizes, what
// blocks a pan, pinch and mouse-wheel zoom with their limits, the largest size.
#include <gtest/gtest.h>

#include <memory>

#include "Scripts/CameraDrag.h"
#include "Scripts/CompletedPanel.h"
#include "Scripts/Gameplay/DialogueController.h"
#include "Scripts/Managers/SaveKey.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/play/PlayFixture.h"

using namespace play_test;
using engine::Camera;
using engine::LogCapture;

namespace {

struct ScreenSize {
  int width, height;
};

// The level of these tests: the fixture's 30 x 14 background, one objective at (6, 3). The camera
// keeps its size of 5.4 at every screen size, so a unit is height / 10.8 pixels.
class CameraScenario : public ::testing::Test {
 protected:
  std::string dir = testing_support::ScratchDir("play_camera");
  std::unique_ptr<PlayWorld> w;
  CameraDrag* drag = nullptr;
  Camera* cam = nullptr;
  ScreenSize screen{1920, 1080};

  void SetUp() override { Start({1920, 1080}); }
  void TearDown() override { engine::PlayerPrefs::DeleteKey(SaveKey::LEFT_HANDED); }
  /// The level again, from the start, on a screen of this size.
  void Start(ScreenSize size, engine::Language language = engine::Language::English, bool leftHanded = false) {
    w.reset();
    w = std::make_unique<PlayWorld>(dir);
    engine::PlayerPrefs::SetInt(SaveKey::LEFT_HANDED, leftHanded ? 1 : 0);
    LanguageManager::Instance->ChangeLanguage(language);
    screen = size;
    w->world.null.renderer.Resize(size.width, size.height);
    w->Play(w->content.Level("Torvex_Meadow_Classic", {"Apple"}, {{"Apple", {6, 3}}}));
    cam = Camera::main();
    drag = cam->GetComponent<CameraDrag>();
    ASSERT_NE(drag, nullptr);
  }
  Vector2 Middle() const { return {screen.width * 0.5f, screen.height * 0.5f}; }
  float PixelsPerUnit() const { return screen.height / 10.8f; }
  /// Presses at `from`, moves to `to` and holds there for a second, then lets go.
  void Drag(Vector2 from, Vector2 to) {
    auto& in = w->world.null.input;
    in.PressAt(from);
    w->world.Step();
    in.MoveTo(to);
    w->world.Run(1.0f);
    in.ReleaseAt(to);
    w->world.Step();
  }
  /// Drags across the screen's middle three times, far enough to reach a limit at any size (and
  /// never starting on the left bar).
  void DragFully(Vector2 direction) {
    Vector2 from = Middle() - Vector2(direction.x * screen.width, direction.y * screen.height) * 0.25f;
    Vector2 to = Middle() + Vector2(direction.x * screen.width, direction.y * screen.height) * 0.4f;
    for (int i = 0; i < 3; ++i) Drag(from, to);
  }
  Vector3 CamPos() const { return cam->transform()->position(); }
  float ScreenX(float worldX) const { return cam->WorldToScreenPoint({worldX, 0, 0}).x; }
  float ScreenY(float worldY) const { return cam->WorldToScreenPoint({0, worldY, 0}).y; }
  /// Two fingers about the screen's middle, `gap` pixels apart.
  void Pinch(float gap) {
    engine::Touch a, b;
    a.fingerId = 0, b.fingerId = 1;
    a.position = {Middle().x - gap / 2, Middle().y};
    b.position = {Middle().x + gap / 2, Middle().y};
    a.phase = b.phase = engine::TouchPhase::Moved;
    w->world.null.input.SetTouches({a, b});
    w->world.Step();
  }
  /// The left bar's left edge and width on the screen, pixels.
  std::pair<float, float> BarOnScreen() const {
    auto* bar = static_cast<engine::RectTransform*>(drag->leftBar->transform());
    engine::Canvas* canvas = drag->leftBar->canvas()->rootCanvas();
    engine::Rect r = bar->rect();
    float left = canvas->WorldToScreenPoint(bar->TransformPoint({r.xMin(), 0, 0})).x;
    float right = canvas->WorldToScreenPoint(bar->TransformPoint({r.xMax(), 0, 0})).x;
    return {std::min(left, right), std::fabs(right - left)};
  }
  /// The background's edges on the screen, pixels: left, right, bottom, top.
  engine::Rect PictureOnScreen() const {
    engine::Bounds b = w->lm()->background->bounds();
    Vector3 lo = cam->WorldToScreenPoint(b.min()), hi = cam->WorldToScreenPoint(b.max());
    return engine::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
  }
};

const ScreenSize kScreens[] = {{1280, 720}, {1024, 768}, {1920, 1080}, {2400, 1080}};

}  // namespace

TEST_F(CameraScenario, PanStopsAtTheBackgroundAndGoesFurtherLeftByTheBarsRoom) {
  for (ScreenSize size : kScreens) {
    SCOPED_TRACE(engine::Format("{0}x{1}", size.width, size.height));
    Start(size);
    const float scale = size.height / 1080.0f;  // the interface scales with the screen's height
    auto [barLeft, barWidth] = BarOnScreen();
    EXPECT_NEAR(barLeft, 12 * scale, 0.5f);
    EXPECT_NEAR(barWidth, 290 * scale, 0.5f);

    // The scene follows the finger to the right: the view goes left, until the background's left
    // edge stands at the bar's right edge.
    DragFully({1, 0});
    EXPECT_NEAR(ScreenX(-15), barLeft + barWidth, 1.0f);
    EXPECT_NEAR(drag->extent * PixelsPerUnit(), barLeft + barWidth, 1.0f);
    DragFully({-1, 0});  // never further right than the background
    EXPECT_NEAR(ScreenX(15), size.width, 1.0f);
    DragFully({0, 1});
    EXPECT_NEAR(ScreenY(-7), 0, 1.0f);
    DragFully({0, -1});
    EXPECT_NEAR(ScreenY(7), size.height, 1.0f);
    EXPECT_NEAR(CamPos().z, -10, 1e-4);
  }
}

TEST_F(CameraScenario, ThePictureFillsTheScreenBesideTheBarAtEveryShapeSideAndZoom) {
  struct Side {
    const char* what;
    engine::Language language;
    bool leftHanded, barRight;
  };
  const Side sides[] = {{"left to right", engine::Language::English, false, false},
                        {"right to left", engine::Language::Arabic, false, true},
                        {"left hand", engine::Language::English, true, true}};
  const ScreenSize screens[] = {{1440, 1080}, {1920, 1080}, {2376, 1080}, {1584, 720}};
  enum class View { Start, Nearest, Widest, WholePicture };
  for (const Side& side : sides)
    for (ScreenSize size : screens) {
      Start(size, side.language, side.leftHanded);
      auto [barLeft, barWidth] = BarOnScreen();
      ASSERT_EQ(barLeft > size.width / 2, side.barRight);
      // Beside the bar the picture's edge may come up to the bar, so all of the picture can be
      // seen; on every other edge of the screen the picture reaches past it.
      const float nearBar = side.barRight ? barLeft : barLeft + barWidth;
      for (View view : {View::Start, View::Nearest, View::Widest, View::WholePicture}) {
        if (view == View::Nearest) drag->ZoomBy(0.01f);
        if (view == View::Widest) drag->ZoomBy(100);
        if (view == View::WholePicture) drag->ShowWholePicture();
        w->world.Run(CameraDrag::kGlideSeconds + 0.1f);
        for (Vector2 direction : {Vector2(0, 0), Vector2(1, 0), Vector2(-1, 0), Vector2(0, 1), Vector2(0, -1)}) {
          SCOPED_TRACE(engine::Format("{0}, {1}x{2}, view {3}, dragged ({4}, {5})", side.what, size.width, size.height,
                                      static_cast<int>(view), direction.x, direction.y));
          for (int i = 0; i < 4 && (direction.x != 0 || direction.y != 0); ++i) {
            Vector3 before = CamPos();
            DragFully(direction);
            if ((CamPos() - before).magnitude() < 1e-4f) break;  // at the limit
          }
          engine::Rect picture = PictureOnScreen();
          EXPECT_LE(picture.xMin(), side.barRight ? 0.5f : nearBar + 0.5f);
          EXPECT_GE(picture.xMax(), side.barRight ? nearBar - 0.5f : size.width - 0.5f);
          EXPECT_LE(picture.yMin(), 0.5f);
          EXPECT_GE(picture.yMax(), size.height - 0.5f);
          // A drag that brings the picture's edge on the bar's side into view stops with it at the bar.
          if (direction.x != 0 && (direction.x < 0) == side.barRight) {
            EXPECT_NEAR(side.barRight ? picture.xMax() : picture.xMin(), nearBar, 1.0f);
          }
        }
      }
    }
}

TEST_F(CameraScenario, APanWithinTheLimitsFollowsTheFinger) {
  for (ScreenSize size : {ScreenSize{1920, 1080}, ScreenSize{1280, 720}}) {
    SCOPED_TRACE(size.width);
    Start(size);
    float unit = PixelsPerUnit();
    Drag(Middle(), Middle() - Vector2(unit, 0.4f * unit));  // 1 unit left and 0.4 down on screen
    EXPECT_NEAR(CamPos().x, 1.0f, 1e-3);
    EXPECT_NEAR(CamPos().y, 0.4f, 1e-3);
  }
}

TEST_F(CameraScenario, APressOnAnyPanelNeverPans) {
  Start({1280, 720});
  Vector2 middle = Middle();
  Drag({100, 360}, {1000, 360});  // on the left bar
  EXPECT_NEAR(CamPos().x, 0, 1e-4);

  // The dialogue popup covers the scene; a drag on it turns no page into a pan.
  DialogueController* dialogue = w->lm()->dialogController.get();
  dialogue->dialogues[0] = {"Torvex_Start_1"};
  dialogue->dialogues[1] = {"Torvex_End_1"};
  dialogue->SetDialogue(DialogType::Initial);
  w->world.Run(1.0f);
  ASSERT_TRUE(dialogue->isOpen);
  Drag(middle, middle + Vector2(300, 120));
  EXPECT_NEAR(CamPos().x, 0, 1e-4);
  EXPECT_NEAR(CamPos().y, 0, 1e-4);
  dialogue->SetDialogue(DialogType::None);
  w->world.Run(1.0f);

  // The completion panel: its dark side bars, its buttons and the end dialogue over the middle.
  w->TapPlaced(0);
  w->world.Run(4.0f);
  auto* panel = w->lm()->canvas->GetComponentInChildren<CompletedPanel>(true);
  ASSERT_TRUE(panel->gameObject()->activeInHierarchy());
  Vector2 home = cam->WorldToScreenPoint(panel->homeButton->transform()->position()).xy();
  for (Vector2 from : {middle, Vector2(60, 360), Vector2(1220, 360), home}) {
    SCOPED_TRACE(engine::Format("{0}, {1}", from.x, from.y));
    Vector3 before = CamPos();
    Drag(from, from + Vector2(from.x < 640 ? 400.0f : -400.0f, 100));
    EXPECT_NEAR(CamPos().x, before.x, 1e-4);
    EXPECT_NEAR(CamPos().y, before.y, 1e-4);
  }
}

TEST_F(CameraScenario, PinchZoomStaysWithinItsLimits) {
  for (ScreenSize size : {ScreenSize{1920, 1080}, ScreenSize{1024, 768}}) {
    SCOPED_TRACE(size.width);
    Start(size);
    EXPECT_NEAR(drag->zoomOutMax, 7.0f, 1e-4);  // half the background's height: it is the wider
    float gap = 200;
    Pinch(gap);
    for (int i = 0; i < 60; ++i) Pinch(gap += 40);  // fingers apart: zoom in
    EXPECT_NEAR(cam->orthographicSize, drag->zoomOutMin, 1e-4);
    for (int i = 0; i < 60; ++i) Pinch(gap -= 40);  // together: zoom out
    EXPECT_NEAR(cam->orthographicSize, drag->zoomOutMax, 1e-4);
    // Zoomed out as far as it goes the view covers the background's height exactly.
    EXPECT_NEAR(CamPos().y, 0, 1e-3);
    w->world.null.input.SetTouches({});
    w->world.Step();
    EXPECT_FALSE(drag->pinchZoom->startTouch);
  }
}

TEST_F(CameraScenario, TwoFingersAsTheFirstTouchKeepTheCamerasDepth) {
  Start({1280, 720});
  Pinch(200);
  Pinch(300);
  w->world.null.input.SetTouches({});
  w->world.Steps(2);
  EXPECT_NEAR(CamPos().z, -10, 1e-4);  // in front of the scene, which it would otherwise cut away
  Drag(Middle(), Middle() - Vector2(PixelsPerUnit(), 0));
  EXPECT_NEAR(CamPos().z, -10, 1e-4);
}

TEST_F(CameraScenario, TheMouseWheelZoomsAboutThePointerWithinTheLimits) {
  Start({1280, 720});
  auto& in = w->world.null.input;
  // A notch away from the player zooms in by the step, keeping the world point under the pointer.
  Vector2 pointer{900, 500};
  in.MoveTo(pointer);
  w->world.Step();
  Vector3 under = cam->ScreenToWorldPoint({pointer.x, pointer.y, 0});
  in.Scroll(1);
  w->world.Step();
  EXPECT_NEAR(cam->orthographicSize, 5.4f * (1 - drag->wheelZoomStep), 1e-4);
  Vector3 now = cam->ScreenToWorldPoint({pointer.x, pointer.y, 0});
  EXPECT_NEAR(now.x, under.x, 1e-3);
  EXPECT_NEAR(now.y, under.y, 1e-3);
  EXPECT_NEAR(CamPos().z, -10, 1e-4);

  struct Case {
    float notches;
    int times;
    float size;
  };
  for (Case c : {Case{1, 20, drag->zoomOutMin}, Case{-1, 30, drag->zoomOutMax}}) {
    for (int i = 0; i < c.times; ++i) {
      in.Scroll(c.notches);
      w->world.Step();
    }
    EXPECT_NEAR(cam->orthographicSize, c.size, 1e-4) << c.notches;
  }
  // Zoomed out fully the view is inside the background's height again.
  EXPECT_NEAR(ScreenY(-7), 0, 1.0f);

  // Over the bar the wheel scrolls the list, not the scene; nor does it zoom under two fingers.
  float size = cam->orthographicSize;
  in.MoveTo({100, 360});
  in.Scroll(3);
  w->world.Step();
  EXPECT_NEAR(cam->orthographicSize, size, 1e-6);
  in.MoveTo(pointer);
  engine::Touch a, b;
  a.fingerId = 0, b.fingerId = 1;
  a.position = b.position = pointer;
  a.phase = b.phase = engine::TouchPhase::Stationary;
  in.SetTouches({a, b});
  in.Scroll(3);
  w->world.Step();
  EXPECT_NEAR(cam->orthographicSize, size, 1e-6);
}

TEST(CameraMaxSize, CoversTheBackgroundInItsLimitingDimension) {
  struct Case {
    int bgW, bgH;  // world units
    int screenW, screenH;
    float expected;
  };
  // Wider background than screen: half its height; narrower: scaled by the ratios.
  for (Case c : {Case{30, 14, 1920, 1080, 7.0f}, Case{16, 12, 1920, 1080, 6.0f * (16.0f / 12.0f) / (1920.0f / 1080.0f)},
                 Case{16, 9, 1920, 1080, 4.5f}, Case{20, 10, 1000, 1000, 5.0f},
                 Case{30, 14, 2400, 1080, 7.0f * (30.0f / 14.0f) / (2400.0f / 1080.0f)}}) {
    testing_support::TestWorld world;
    world.null.renderer.Resize(c.screenW, c.screenH);
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>();
    GameObject* bg = GameObject::Create("Background");
    auto* sr = bg->AddComponent<engine::SpriteRenderer>(
        [&](engine::SpriteRenderer& s) { s.sprite = Solid(c.bgW * 2, c.bgH * 2, Color(1, 1, 1, 1), 2, "bg"); });
    LogCapture log;
    auto* d = camGo->AddComponent<CameraDrag>([&](CameraDrag& cd) { cd.background = sr; });
    EXPECT_NEAR(d->zoomOutMax, c.expected, 1e-4) << c.bgW << "x" << c.bgH << " on " << c.screenW << "x" << c.screenH;
    EXPECT_NEAR(d->CalculateMaxCameraSize(), c.expected, 1e-4);
    EXPECT_TRUE(log.Contains("screenRatio ["));
    EXPECT_TRUE(log.Contains(engine::Format("BackgroundSize.y [{0}] ", static_cast<float>(c.bgH))));
  }
}
