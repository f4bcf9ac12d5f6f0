// The play camera: pan limits with the room behind the left bar, pinch limits, the largest size.
#include <gtest/gtest.h>

#include "Scripts/CameraDrag.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/play/PlayFixture.h"

using namespace play_test;
using engine::Camera;
using engine::LogCapture;

namespace {

class CameraScenario : public ::testing::Test {
 protected:
  std::string dir = testing_support::ScratchDir("play_camera");
  PlayWorld w{dir};
  CameraDrag* drag = nullptr;
  Camera* cam = nullptr;

  void SetUp() override {
    w.Play(w.content.Level("Torvex_Meadow_Classic", {"Apple"}, {{"Apple", {6, 3}}}));
    cam = Camera::main();
    drag = cam->GetComponent<CameraDrag>();
    ASSERT_NE(drag, nullptr);
  }
  /// Presses at `from`, moves to `to` and holds there for a second, then lets go.
  void Drag(Vector2 from, Vector2 to) {
    auto& in = w.world.null.input;
    in.PressAt(from);
    w.world.Step();
    in.MoveTo(to);
    w.world.Run(1.0f);
    in.ReleaseAt(to);
    w.world.Step();
  }
  Vector3 CamPos() const { return cam->transform()->position(); }
  /// Two fingers about the screen's middle, `gap` pixels apart.
  void Pinch(float gap) {
    engine::Touch a, b;
    a.fingerId = 0, b.fingerId = 1;
    a.position = {960 - gap / 2, 540};
    b.position = {960 + gap / 2, 540};
    a.phase = b.phase = engine::TouchPhase::Moved;
    w.world.null.input.SetTouches({a, b});
    w.world.Step();
  }
};

}  // namespace

TEST_F(CameraScenario, PanStopsAtTheBackgroundAndGoesFurtherLeftByTheBarsRoom) {
  // Background 30 x 14 at the origin; the view is 19.2 x 10.8.
  const float halfW = 5.4f * 1920.0f / 1080.0f;
  Drag({960, 540}, {1900, 540});  // the scene follows the finger to the right: the view goes left
  // Room for 1.2 bar widths (the bar starts 12 px from the edge and is 290 px wide).
  const float extent = (12 + 1.2f * 290) / 100.0f;
  EXPECT_NEAR(drag->extent, extent, 0.02f);
  EXPECT_NEAR(CamPos().x, -15 + halfW - drag->extent, 1e-3);

  Drag({1900, 540}, {20, 540});
  EXPECT_NEAR(CamPos().x, 15 - halfW, 1e-3);
  Drag({960, 540}, {960, 1070});
  EXPECT_NEAR(CamPos().y, -7 + 5.4f, 1e-3);
  Drag({960, 1070}, {960, 10});
  EXPECT_NEAR(CamPos().y, 7 - 5.4f, 1e-3);
  EXPECT_NEAR(CamPos().z, -10, 1e-4);
}

TEST_F(CameraScenario, APanWithinTheLimitsFollowsTheFinger) {
  Drag({960, 540}, {860, 500});  // 1 unit left and 0.4 down on screen
  EXPECT_NEAR(CamPos().x, 1.0f, 1e-3);
  EXPECT_NEAR(CamPos().y, 0.4f, 1e-3);
}

TEST_F(CameraScenario, APressOnTheBarNeverPans) {
  Drag({150, 540}, {1500, 540});
  EXPECT_NEAR(CamPos().x, 0, 1e-4);
}

TEST_F(CameraScenario, PinchZoomStaysWithinItsLimits) {
  EXPECT_NEAR(drag->zoomOutMax, 7.0f, 1e-4);  // half the background's height: it is the wider
  float gap = 200;
  Pinch(gap);
  for (int i = 0; i < 60; ++i) Pinch(gap += 40);  // fingers apart: zoom in
  EXPECT_NEAR(cam->orthographicSize, drag->zoomOutMin, 1e-4);
  for (int i = 0; i < 60; ++i) Pinch(gap -= 40);  // together: zoom out
  EXPECT_NEAR(cam->orthographicSize, drag->zoomOutMax, 1e-4);
  // Zoomed out as far as it goes the view covers the background's height exactly.
  EXPECT_NEAR(CamPos().y, 0, 1e-3);
  w.world.null.input.SetTouches({});
  w.world.Step();
  EXPECT_FALSE(drag->pinchZoom->startTouch);
}

TEST(CameraMaxSize, CoversTheBackgroundInItsLimitingDimension) {
  struct Case {
    int bgW, bgH;  // world units
    int screenW, screenH;
    float expected;
  };
  // Wider background than screen: half its height; narrower: scaled by the ratios.
  for (Case c : {Case{30, 14, 1920, 1080, 7.0f}, Case{16, 12, 1920, 1080, 6.0f * (16.0f / 12.0f) / (1920.0f / 1080.0f)},
                 Case{16, 9, 1920, 1080, 4.5f}, Case{20, 10, 1000, 1000, 5.0f}}) {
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
