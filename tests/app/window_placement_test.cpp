// Where the desktop window opens: the saved place when a display still shows it, else the usual
// size in the middle, with the reason; and the keys as the preferences keep them.
#include <gtest/gtest.h>

#include "Scripts/Managers/SaveKey.h"
#include "app/WindowPlacement.h"
#include "engine/core/Preferences.h"
#include "tests/support/TestWorld.h"

using app::PlanWindow;
using app::SavedWindow;
using app::WindowBox;

namespace {
// Two displays side by side, the second one smaller and lower.
const std::vector<WindowBox> kDisplays{{0, 0, 1920, 1080}, {1920, 200, 1280, 800}};
}  // namespace

TEST(WindowPlacement, TheSavedPlaceIsKeptOnlyWhileADisplayShowsIt) {
  struct Case {
    const char* what;
    SavedWindow saved;
    bool centred;
    WindowBox box;        // x and y only count when not centred
    const char* problem;  // a part of the message, "" for none
  };
  const Case cases[] = {
      {"nothing saved", {}, true, {0, 0, 1280, 720}, ""},
      {"on the first display", {100, 80, 900, 600}, false, {100, 80, 900, 600}, ""},
      {"on the second display", {2000, 300, 800, 500}, false, {2000, 300, 800, 500}, ""},
      {"mostly off its display's right edge, still graspable", {1800, 50, 900, 600}, false, {1800, 50, 900, 600}, ""},
      {"larger than its display", {1920, 200, 3000, 2000}, false, {1920, 200, 1280, 800}, ""},
      {"where a display was unplugged", {4000, 100, 800, 600}, true, {0, 0, 800, 600}, "off every display"},
      {"above every display", {100, -900, 800, 600}, true, {0, 0, 800, 600}, "off every display"},
      {"in the gap below the second display's top", {1950, 100, 800, 600}, true, {0, 0, 800, 600}, "off every display"},
      {"a size of nothing", {100, 100, 0, 0}, true, {0, 0, 1280, 720}, "out of range"},
      {"a negative width", {100, 100, -640, 480}, true, {0, 0, 1280, 720}, "out of range"},
      {"a size beyond any screen", {0, 0, 100000, 720}, true, {0, 0, 1280, 720}, "out of range"},
      {"one side only", {100, 100, 900, std::nullopt}, true, {0, 0, 1280, 720}, "only one side"},
      {"a size without a place", {std::nullopt, std::nullopt, 900, 600}, true, {0, 0, 900, 600}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app::WindowPlan plan = PlanWindow(c.saved, kDisplays, 1280, 720);
    EXPECT_EQ(plan.centred, c.centred);
    EXPECT_EQ(plan.box.width, c.box.width);
    EXPECT_EQ(plan.box.height, c.box.height);
    if (!c.centred) {
      EXPECT_EQ(plan.box.x, c.box.x);
      EXPECT_EQ(plan.box.y, c.box.y);
    }
    if (*c.problem) EXPECT_NE(plan.problem.find(c.problem), std::string::npos) << plan.problem;
    else EXPECT_EQ(plan.problem, "");
  }
}

TEST(WindowPlacement, FullScreenSurvivesADamagedPlace) {
  SavedWindow saved{99999, 99999, 800, 600, true};
  app::WindowPlan plan = PlanWindow(saved, kDisplays, 1280, 720);
  EXPECT_TRUE(plan.fullscreen);
  EXPECT_TRUE(plan.centred);
}

TEST(WindowPlacement, TheKeysGoBackAsSavedAndATextReadsAsAbsent) {
  testing_support::TestWorld world;
  app::SaveWindow({-1200, 40, 1024, 600}, true);
  SavedWindow back = app::ReadSavedWindow();
  EXPECT_EQ(back.x, -1200);  // a display left of the first one has negative places
  EXPECT_EQ(back.y, 40);
  EXPECT_EQ(back.width, 1024);
  EXPECT_EQ(back.height, 600);
  EXPECT_TRUE(back.fullscreen);
  engine::PlayerPrefs::SetString(SaveKey::WINDOW_WIDTH, "wide");
  engine::PlayerPrefs::SetFloat(SaveKey::WINDOW_X, 12.5f);
  back = app::ReadSavedWindow();
  EXPECT_FALSE(back.width.has_value());
  EXPECT_EQ(back.x, 12);  // the store reads a number as its whole part
  EXPECT_EQ(back.height, 600);
  EXPECT_NE(PlanWindow(back, kDisplays, 1280, 720).problem, "");
}
