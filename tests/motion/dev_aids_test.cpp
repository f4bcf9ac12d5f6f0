// The screenshot key and the tap marker.
#include <filesystem>

#include "Scripts/CaptureScreen.h"
#include "Scripts/TouchMarkTest.h"
#include "backends/sdl/SdlPlatform.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "tests/motion/MotionFixture.h"
#include "tests/support/OffscreenWorld.h"

using namespace engine;
using motion_test::ExpectNear;

namespace {

// Only the three clock fields are set; the braces leave the rest at zero. The tests hand this in
// as the local time, so the expected file names don't depend on the real clock.
std::tm At(int hour, int minute, int second) {
  std::tm t{};
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

// Both hooks are static and outlive a test. They must be cleared here, or the next test would get
// this one's fixed time, or a lambda that refers to a local counter already gone.
struct CaptureTest : ::testing::Test {
  void TearDown() override {
    CaptureScreen::localTime = nullptr;
    CaptureScreen::prepareCapture = nullptr;
  }
};

// FileName is handed its time as an argument, so no hook is set and the plain TEST form is enough.
TEST(CaptureScreenName, TwelveHourStampWithTwoDigitsEach) {
  struct Case {
    std::tm time;
    const char* name;
  } cases[] = {
      {At(0, 30, 15), "shots/12-30-15 shot.png"},  // midnight hour reads 12
      {At(12, 0, 0), "shots/12-00-00 shot.png"},   {At(13, 5, 9), "shots/01-05-09 shot.png"},
      {At(1, 5, 9), "shots/01-05-09 shot.png"},  // twelve hours apart: the same name
      {At(23, 59, 59), "shots/11-59-59 shot.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CaptureScreen::FileName("shots", c.time), c.name);
  }
}

TEST_F(CaptureTest, InactivePressLogsTheKeyButTakesNoShot) {
  motion_test::World w;
  // The two levels below the scratch folder don't exist yet, so the checks below would notice a
  // folder made too early.
  std::string dir = testing_support::ScratchDir("capture-inactive") + "/a/b";
  GameObject* go = w.Make("capture");
  go->AddComponent<CaptureScreen>([&](CaptureScreen& c) { c.folder = dir; });
  LogCapture log;
  w.Step();
  EXPECT_FALSE(std::filesystem::exists(dir));  // nothing is made until a shot is written
  w.null.input.PressKey(Key::I);
  w.Step();
  // The press is logged even while inactive; the second log line and the file belong to active
  // captures alone.
  EXPECT_EQ(log.Count("ScreenShot press I "), 1);
  EXPECT_EQ(log.Count("ScreenShot -> "), 0);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
  EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST_F(CaptureTest, ActivePressNamesTheFileAndWarnsWhenTheScreenCannotBeRead) {
  motion_test::World w;  // the null renderer keeps no pixels
  CaptureScreen::localTime = [] { return At(15, 4, 7); };
  std::string dir = testing_support::ScratchDir("capture-null");
  // At 15:04:07 the name reads 03-04-07. It is logged although no pixels can be read; the failure
  // then shows as exactly one warning and no file.
  w.Make("capture")->AddComponent<CaptureScreen>([&](CaptureScreen& c) {
    c.folder = dir;
    c.active = true;
  });
  LogCapture log;
  w.null.input.PressKey(Key::I);
  w.Step();
  EXPECT_TRUE(log.Contains("ScreenShot -> " + dir + "/03-04-07 shot.png", LogLevel::Info));
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/03-04-07 shot.png"));
}

TEST_F(CaptureTest, ShotsOfOneSecondShareAFileAndTheLaterWins) {
  testing_support::OffscreenWorld w(64, 32);
  int prepared = 0;
  CaptureScreen::prepareCapture = [&](IRenderer& r) {
    ++prepared;
    // The cast is unchecked, so this hook relies on the world drawing with the SDL renderer. The
    // renderer is asked to keep the coming frame so that its pixels can be read back.
    static_cast<sdl::SdlRenderer&>(r).CaptureNextFrame();
  };
  CaptureScreen::localTime = [] { return At(9, 8, 7); };
  std::string dir = testing_support::ScratchDir("capture-sdl") + "/shots/today";  // made by the first shot
  auto* cap = GameObject::Create("capture")->AddComponent<CaptureScreen>([&](CaptureScreen& c) {
    c.folder = dir;
    c.active = true;
  });
  w.Step();
  std::string file = dir + "/09-08-07 shot.png";
  for (Color clear : {Color::red(), Color::blue()}) {
    w.engine->clearColor = clear;
    // The call is followed by a frame before the file is loaded, since the shot needs a drawn
    // frame with the new clear colour.
    cap->ScreenShot();
    w.Step();
    auto img = sdl::LoadImageFile(file, nullptr);
    ASSERT_TRUE(img) << file;
    EXPECT_EQ(img->width, 64);
    const uint8_t* px = img->Pixel(10, 10);
    // Red and blue differ in both channels checked, so a first shot left in place would fail the
    // second round.
    EXPECT_EQ(px[0], clear.R8());
    EXPECT_EQ(px[2], clear.B8());
  }
  EXPECT_EQ(prepared, 2);
  // Counting the folder's entries shows that the second shot replaced the first instead of adding
  // a file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

TEST_F(CaptureTest, HeadlessFrameThatIsNotKeptIsDrawnForTheShot) {
  testing_support::OffscreenWorld w(32, 32);
  CaptureScreen::localTime = [] { return At(10, 0, 0); };
  std::string dir = testing_support::ScratchDir("capture-headless");
  auto* cap = GameObject::Create("capture")->AddComponent<CaptureScreen>([&](CaptureScreen& c) {
    c.folder = dir;
    c.active = true;
  });
  w.engine->clearColor = Color::green();
  // With drawing switched off and no prepareCapture hook set, the shot itself has to bring about
  // the one frame it needs.
  w.engine->drawFrames = false;
  cap->ScreenShot();
  w.Step();
  EXPECT_FALSE(w.engine->drawFrames);  // the run's own choice is kept for later frames
  auto img = sdl::LoadImageFile(dir + "/10-00-00 shot.png", nullptr);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->Pixel(5, 5)[1], 255);
}

struct MarkerWorld : motion_test::World {
  MarkerWorld() {
    GameObject* cam = Make("camera", {0, 0, -10});
    cam->tag = "MainCamera";
    // An orthographic size is half the view's height, so 1080 pixels cover 10 units: 108 pixels to
    // a unit.
    cam->AddComponent<Camera>([](Camera& c) { c.orthographicSize = 5; });
  }
};

TEST(TouchMarkTest, FollowsEveryTapKeepingItsDepth) {
  MarkerWorld w;  // 1920 x 1080 pixels over 10 world units of height
  GameObject* marker = w.Make("marker", {0, 0, 2});
  marker->AddComponent<TouchMarkTest>([](TouchMarkTest& t) { t.active = true; });
  w.Step();
  EXPECT_TRUE(marker->activeSelf());
  // 108 pixels right of the centre is 1 unit and 216 below it is -2 units, while z stays at the
  // marker's own 2.
  w.Tap({960 + 108, 540 - 216});
  ExpectNear(marker->transform()->position(), {1, -2, 2}, 1e-3f);
  w.null.input.MoveTo({0, 0});  // moving without a press does not move it
  w.Step();
  ExpectNear(marker->transform()->position(), {1, -2, 2}, 1e-3f);
}

TEST(TouchMarkTest, InactiveMarkerIsSwitchedOffAndNeverMoves) {
  MarkerWorld w;
  GameObject* marker = w.Make("marker", {3, 3, 0});
  marker->AddComponent<TouchMarkTest>();
  w.Step();
  EXPECT_FALSE(marker->activeSelf());
  // This tap lies near (-8, -4) in the world, far from the marker's place, so following it would
  // show.
  w.Tap({100, 100});
  ExpectNear(marker->transform()->position(), {3, 3, 0});
}

}  // namespace
