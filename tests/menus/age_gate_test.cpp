// The age gate: the year wheel's arithmetic and bounds, its drags, and one report per opening.
#include <gtest/gtest.h>

#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Menues/AgePanel.h"
#include "Scripts/Menues/YearSlider.h"
#include "engine/core/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/menus/MenuFixture.h"

using namespace engine;
using menus_test::MenuScene;

namespace {

constexpr int Y = 2030;

class AgeGate : public ::testing::Test {
 protected:
  AgeGate() {
    YearSlider::currentYear = [] { return Y; };
    scene.Build();
    gate = scene.agePanel();
    gate->OnComplete = [this](int age) {
      ages.push_back(age);
      storedAtReport = PlayerPrefs::GetInt(SaveKey::BORN_YEAR, -1);
    };
    gate->Open();
    scene.world.Run(0.4f);
  }
  ~AgeGate() override { YearSlider::currentYear = nullptr; }
  YearSlider& wheel() { return *gate->yearSlider; }
  std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (auto& t : wheel().texts) out.push_back(t->text());
    return out;
  }
  float Offset() { return wheel().container->anchoredPosition().y; }
  GameObject* Control(const char* name) { return scene.Find(scene.Find("AgePanel"), name); }

  MenuScene scene;
  AgePanel* gate = nullptr;
  std::vector<int> ages;
  int storedAtReport = -1;
};

TEST_F(AgeGate, OpensOnTheCurrentYearAndOkAtOnceReportsZero) {
  EXPECT_EQ(wheel().value, Y);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"2029", "2030", "2031"}));
  EXPECT_FLOAT_EQ(gate->container->localScale().y, gate->startScale.y);
  scene.Tap(Control("Ok"));
  scene.world.Run(0.5f);
  EXPECT_EQ(ages, std::vector<int>{0});
  EXPECT_EQ(storedAtReport, Y);  // stored before the report
  EXPECT_FALSE(scene.Find("AgePanel")->activeSelf());
}

TEST_F(AgeGate, UpStopsAtTheCurrentYearAndDownAtMaxAgePlusTwo) {
  scene.Tap(Control("Up"));
  EXPECT_EQ(wheel().value, Y);
  for (int i = 0; i < 150; ++i) gate->Down();
  EXPECT_EQ(wheel().value, Y - 102);
  EXPECT_EQ(wheel().texts[1]->text(), std::to_string(Y - 102));
  scene.Tap(Control("Down"));
  EXPECT_EQ(wheel().value, Y - 102);
  scene.Tap(Control("Up"));
  EXPECT_EQ(wheel().value, Y - 101);
  // Steps downwards are never refused by the wheel itself.
  wheel().AddValue(-5);
  EXPECT_EQ(wheel().value, Y - 106);
  wheel().AddValue(200);
  EXPECT_EQ(wheel().value, Y - 106);
}

TEST_F(AgeGate, DragsStepOneYearPerRowAndSettle) {
  GameObject* wheelObject = wheel().gameObject();
  Vector2 mid = MenuScene::Centre(wheelObject);
  // Upwards at the current year: the wheel does not follow.
  scene.world.null.input.PressAt(mid);
  scene.world.Step();
  for (int i = 1; i <= 5; ++i) {
    scene.world.null.input.MoveTo(mid + Vector2{0, 20.0f * i});
    scene.world.Step();
  }
  EXPECT_FLOAT_EQ(Offset(), 0);
  EXPECT_EQ(wheel().value, Y);
  scene.world.null.input.ReleaseAt(mid + Vector2{0, 100});
  scene.world.Run(0.2f);

  // Downwards by a row and a half (rows are 110 units, one pixel each on this screen).
  scene.world.null.input.PressAt(mid);
  scene.world.Step();
  for (int i = 1; i <= 5; ++i) {
    scene.world.null.input.MoveTo(mid - Vector2{0, 20.0f * i});
    scene.world.Step();
  }
  EXPECT_EQ(wheel().value, Y);
  EXPECT_FLOAT_EQ(Offset(), -100);  // follows the finger within a row
  for (int i = 6; i <= 8; ++i) {
    scene.world.null.input.MoveTo(mid - Vector2{0, 20.0f * i});
    scene.world.Step();
  }
  EXPECT_EQ(wheel().value, Y - 1);  // one row passed: one year
  EXPECT_FLOAT_EQ(Offset(), -40);   // measured from where the step happened (-120)
  scene.world.null.input.MoveTo(mid - Vector2{0, 190});
  scene.world.Step();
  EXPECT_FLOAT_EQ(Offset(), -70);
  // Released past half a row: one more year, and the wheel settles in 0.1 s.
  scene.world.null.input.ReleaseAt(mid - Vector2{0, 190});
  scene.world.Step();
  EXPECT_EQ(wheel().value, Y - 2);
  scene.world.Run(0.15f);
  EXPECT_FLOAT_EQ(Offset(), 0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"2027", "2028", "2029"}));
}

TEST_F(AgeGate, ThirteenIsReportedAsThirteenOnceEvenWhenOkIsPressedAgain) {
  wheel().SetValue(Y - 13);
  gate->Ok();
  scene.world.Run(0.1f);
  gate->Ok();     // during the closing
  gate->Close();  // likewise
  scene.world.Run(0.5f);
  EXPECT_EQ(ages, std::vector<int>{13});
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKey::BORN_YEAR, 0), Y - 13);
  // Opened again it starts at the current year and reports again.
  gate->Open();
  scene.world.Run(0.4f);
  EXPECT_EQ(wheel().value, Y);
  gate->Ok();
  scene.world.Run(0.5f);
  EXPECT_EQ(ages, (std::vector<int>{13, 0}));
}

TEST_F(AgeGate, CancellingReportsNothing) {
  scene.Tap(Control("Close"));
  scene.world.Run(0.5f);
  EXPECT_TRUE(ages.empty());
  EXPECT_FALSE(scene.Find("AgePanel")->activeSelf());
  EXPECT_FALSE(PlayerPrefs::HasKey(SaveKey::BORN_YEAR));
}

}  // namespace
