// The play interface's sides: the objective bar and the hint column change places for a
// right-to-left language or a left hand, the camera may pan past the picture's edge behind the
// bar on whichever side it stands, and the picture itself is never mirrored.
#include <gtest/gtest.h>

#include <string>

#include "Scripts/CameraDrag.h"
#include "Scripts/Content/ContentCheck.h"
#include "Scripts/Managers/SaveKey.h"
#include "engine/core/Format.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Canvas.h"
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

// The content check keeps objects to find out of the picture's corners that the hint button and
// the zoom buttons cover; those corners must hold the buttons wherever they stand.
TEST(MirroredPlay, TheButtonColumnsStayInTheCornersTheContentCheckKeepsClear) {
  for (Language language : {Language::English, Language::Arabic})
    for (Vector2 size : {Vector2(1920, 1080), Vector2(1584, 720)}) {
      SCOPED_TRACE(std::string(engine::LanguageName(language)) + engine::Format(" {0}x{1}", size.x, size.y));
      PlayWorld w(testing_support::ScratchDir("play_corners"));
      w.world.null.renderer.Resize(static_cast<int>(size.x), static_cast<int>(size.y));
      LanguageManager::Instance->ChangeLanguage(language);
      w.Play(w.content.Level("Torvex_Meadow_Classic", {"Ball"}, {{"Ball", {0, 0}}}));
      w.world.Run(0.5f);
      auto* canvas = w.bar()->leftBar->parent();
      const float unit = size.y / 1080;  // pixels per 1080th of the screen's height
      const bool onLeft = language == Language::Arabic;
      const std::pair<const char*, const ButtonCorner&> columns[] = {{"RightBar/HintButton", kButtonCorners[0]},
                                                                     {"RightBar/ZoomButtons", kButtonCorners[1]}};
      for (const auto& [name, corner] : columns) {
        SCOPED_TRACE(name);
        ASSERT_EQ(corner.top, std::string(name).find("Hint") != std::string::npos);
        auto* rt = dynamic_cast<RectTransform*>(canvas->Find(name));
        ASSERT_NE(rt, nullptr);
        engine::Rect r = rt->rect();
        auto* root = rt->GetComponentInParent<engine::Canvas>(true)->rootCanvas();
        Vector2 a = root->WorldToScreenPoint(rt->TransformPoint({r.xMin(), r.yMin(), 0}));
        Vector2 b = root->WorldToScreenPoint(rt->TransformPoint({r.xMax(), r.yMax(), 0}));
        float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        EXPECT_LE((onLeft ? x1 : size.x - x0) / unit, corner.width + 0.5f);
        EXPECT_LE((corner.top ? size.y - y0 : y1) / unit, corner.height + 0.5f);
      }
    }
}
