// The play interface's sides: the objective bar and the hint column change places for a
// right-to-left language or a left hand, the camera may pan past the picture's edge behind the
// bar on whichever side it stands, and the picture itself is never mirrored.
#include <gtest/gtest.h>

#include <string>

#include "Scripts/CameraDrag.h"
#include "Scripts/Managers/SaveKey.h"
#include "engine/core/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "tests/play/PlayFixture.h"

using namespace play_test;
using engine::Language;
using engine::PlayerPrefs;
using engine::RectTransform;

namespace {
// The centre of an interface element on the 1920 x 1080 null screen.
float ScreenX(engine::Transform* t) {
  auto* rt = dynamic_cast<RectTransform*>(t);
  engine::Rect r = rt->rect();
  return engine::Camera::main()->WorldToScreenPoint(rt->TransformPoint({r.center().x, r.center().y, 0})).x;
}
}  // namespace

TEST(MirroredPlay, TheBarStandsRightInRightToLeftLanguagesAndForALeftHand) {
  struct Case {
    Language language;
    int leftHanded;
    bool barRight;
  } cases[] = {{Language::English, 0, false},
               {Language::Arabic, 0, true},
               {Language::Hebrew, 0, true},
               {Language::English, 1, true},
               {Language::Hebrew, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::LanguageName(c.language)) + (c.leftHanded ? " left-handed" : ""));
    PlayWorld w(testing_support::ScratchDir("play_mirror"));
    PlayerPrefs::SetInt(SaveKey::LEFT_HANDED, c.leftHanded);
    LanguageManager::Instance->ChangeLanguage(c.language);
    w.Play(w.content.Level("Torvex_Meadow_Classic", {"Ball"}, {{"Ball", {0, 0}}}));
    w.world.Run(0.5f);
    ObjectiveBar* bar = w.bar();
    auto* canvas = bar->leftBar->parent();
    float barX = ScreenX(bar->leftBar.get()), hintX = ScreenX(canvas->Find("RightBar"));
    EXPECT_EQ(barX > 960, c.barRight) << barX;
    EXPECT_EQ(hintX < 960, c.barRight) << hintX;
    // The score keeps reading "0/1": the count left of the target.
    EXPECT_LT(ScreenX(canvas->Find("LeftBar/Score/Current")), ScreenX(canvas->Find("LeftBar/Score/Target")));
    // The hints on the picture keep to the picture beside the bar.
    auto* picture = dynamic_cast<RectTransform*>(canvas->Find("PictureArea"));
    EXPECT_EQ(picture->offsetMin().x > 0, !c.barRight);
    EXPECT_EQ(picture->offsetMax().x < 0, c.barRight);
    // The picture is the same: the background is not turned.
    EXPECT_GT(w.lm()->background->transform()->localScale().x, 0);
    // The camera may pan past the picture's edge on the bar's side only.
    auto* drag = engine::Camera::main()->GetComponent<CameraDrag>();
    drag->RefreshBound();
    EXPECT_GT(drag->extent, 0);
    EXPECT_EQ(drag->extentOnRight, c.barRight);
    float bgMin = drag->bgBounds.center.x - drag->bgBounds.extents.x + drag->cameraBounds.x;
    float bgMax = drag->bgBounds.center.x + drag->bgBounds.extents.x - drag->cameraBounds.x;
    EXPECT_NEAR(drag->minX(), c.barRight ? bgMin : bgMin - drag->extent, 1e-4f);
    EXPECT_NEAR(drag->maxX(), c.barRight ? bgMax + drag->extent : bgMax, 1e-4f);
    // At the end the columns leave the screen by their own sides.
    w.TapPlaced(0);
    w.Settle();
    EXPECT_EQ(ScreenX(bar->leftBar.get()) > 1920, c.barRight);
    EXPECT_EQ(ScreenX(bar->leftBar.get()) < 0, !c.barRight);
    EXPECT_EQ(ScreenX(canvas->Find("RightBar")) < 0, c.barRight);
    PlayerPrefs::DeleteKey(SaveKey::LEFT_HANDED);
  }
}
