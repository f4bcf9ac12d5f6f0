// The ready-made scene touches: what they add, that they keep out of other animations' way, and
// a recorded sequence of frames of a small menu (written to the test output folder as
// motion/menu_<n>.png for a person to look at).
#include <filesystem>

#include "Scripts/FakePakage/ConstantBehaviours/ConstantFlickering.h"
#include "Scripts/FakePakage/ConstantBehaviours/ConstantFloating.h"
#include "Scripts/FakePakage/ConstantBehaviours/ConstantMoving.h"
#include "Scripts/FakePakage/ConstantBehaviours/ConstantRotation.h"
#include "Scripts/FakePakage/ConstantBehaviours/ConstantSquash.h"
#include "Scripts/FakePakage/ConstantBehaviours/SceneMotion.h"
#include "Scripts/SinScale.h"
#include "engine/core/Motion.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprites.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/motion/MotionFixture.h"
#include "tests/support/OffscreenWorld.h"

using namespace engine;
using motion_test::ExpectNear;

namespace {

// Puts the scene decorations on small test objects and checks what they add, how far they move and
// what they leave alone. The first tests decorate single objects and read back scale, alpha or
// position after stepping the world. The last two share a decorated menu: one saves four frames
// and wants a small change between them, the other turns on reduced motion and wants none. Solid
// and Box supply the opaque one-colour pictures and the centred rectangles.
SpritePtr Solid(int w, int h, Color c) {
  Bitmap b;
  b.width = w;
  b.height = h;
  b.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < b.rgba.size(); i += 4) {
    b.rgba[i] = c.R8();
    b.rgba[i + 1] = c.G8();
    b.rgba[i + 2] = c.B8();
    b.rgba[i + 3] = 255;
  }
  return Sprites::FromBitmap(std::move(b), "solid");
}

// Both anchors sit at the parent's centre, so the size delta is the box's whole size and the
// position is its offset from that centre. The cast holds because Create<RectTransform> gives the
// object that kind of transform.
RectTransform* Box(const char* name, Transform* parent, Vector2 pos, Vector2 size) {
  auto* rt = static_cast<RectTransform*>(GameObject::Create<RectTransform>(name, parent)->transform());
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

TEST(SceneMotion, SquashingBodyLeavesTheCharactersOwnScaleToItsTweens) {
  motion_test::World w;
  auto* canvas = static_cast<RectTransform*>(GameObject::Create<RectTransform>("Canvas")->transform());
  canvas->gameObject()->AddComponent<Canvas>();
  RectTransform* character = Box("Character", canvas, {0, 0}, {200, 200});
  SpritePtr picture = Solid(8, 8, Color::red());
  Image* own = character->gameObject()->AddComponent<Image>();
  own->SetSprite(picture);
  own->preserveAspect = true;
  // The picture moves to a child body and the character's own Image is switched off, so it is not
  // drawn twice. Squash and pop-in then write the scale of two different transforms and cannot
  // overwrite each other.
  ConstantSquash* squash = SceneMotion::AddSquashingBody(character, 0.1f, 1);
  character->SetLocalScale({0, 0, 0});
  Tweens::Scale(character, 1.0f, 1.0f);  // the pop-in

  Transform* body = squash->transform();
  EXPECT_EQ(body->parent(), character);
  EXPECT_FALSE(own->enabled());
  Image* shown = body->GetComponent<Image>();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->sprite(), picture);
  EXPECT_TRUE(shown->preserveAspect);
  // Both start outside the range the body can reach, so the first sample replaces them.
  float lowest = 2, highest = 0;
  for (int i = 0; i < 128; ++i) {
    w.Step();
    lowest = std::min(lowest, body->localScale().y);
    highest = std::max(highest, body->localScale().y);
    // Wider means flatter.
    EXPECT_NEAR(body->localScale().x + body->localScale().y, 2, 1e-4f);
  }
  EXPECT_NEAR(character->localScale().x, 1, 1e-4f);  // the pop-in ran untouched
  EXPECT_LT(lowest, 0.95f);
  EXPECT_GT(highest, 1.05f);
}

TEST(SceneMotion, TwinklesNeverBlinkOffAndPulsesStartAtOnce) {
  motion_test::World w;
  auto* canvas = static_cast<RectTransform*>(GameObject::Create<RectTransform>("Canvas")->transform());
  canvas->gameObject()->AddComponent<Canvas>();
  RectTransform* star = Box("Star", canvas, {0, 0}, {40, 40});
  SceneMotion::AddTwinkle(star->gameObject(), 1, 0.3f, 0.5f);
  CanvasGroup* group = star->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(group->blocksRaycasts);
  RectTransform* button = Box("Play", canvas, {0, 0}, {100, 100});
  // A scale other than 1 shows that the pulse multiplies what the button already has: 2 * 1.1 =
  // 2.2, where an absolute pulse would end at 1.1.
  button->SetLocalScale({2, 2, 2});
  SceneMotion::AddPulse(button->gameObject(), 1.1f, 2);
  // Started at the opposite ends of the alpha range, so lo can only fall and hi can only rise to
  // what was really shown.
  float lo = 1, hi = 0;
  for (int i = 0; i < 64; ++i) {
    w.Step();
    lo = std::min(lo, group->alpha());
    hi = std::max(hi, group->alpha());
  }
  // Alpha is sampled once per frame and may pass its extremes between two samples, hence the wider
  // tolerance.
  EXPECT_NEAR(lo, 0.3f, 0.01f);
  EXPECT_NEAR(hi, 1, 0.01f);
  EXPECT_NEAR(button->localScale().x, 2.2f, 1e-3f);  // at the peak after 1 s
}

TEST(SceneMotion, PinToCornerPlacesAWorldObjectAtTheViewCorner) {
  motion_test::World w;
  w.null.renderer.Resize(1600, 900);
  GameObject* cam = w.Make("camera", {0, 0, -10});
  cam->AddComponent<Camera>([](Camera& c) { c.orthographicSize = 5; });
  GameObject* home = w.Make("home");
  SceneMotion::PinToCorner(home, CameraCorner::CornerSelect::UpLeft, {1, -1});
  w.Step();
  // The half height is 5 and the half width 16/9 * 5, about 8.89, so the upper left corner is
  // (-8.89, 5). The offset {1, -1} moves that inwards to (-7.89, 4), and z stays 0 although the
  // camera stands at -10.
  ExpectNear(home->transform()->position(), {-16.0f / 9 * 5 + 1, 4, 0}, 1e-3f);
}

// A small menu: a sky, a Play button and a character, decorated as the game decorates its menus.
RectTransform* DecoratedMenu(testing_support::OffscreenWorld& w) {
  w.engine->clearColor = {0.3f, 0.3f, 0.3f, 1};
  auto* canvas = static_cast<RectTransform*>(GameObject::Create<RectTransform>("Canvas")->transform());
  canvas->gameObject()->AddComponent<Canvas>();
  RectTransform* backdrop = Box("Backdrop", canvas, {0, 0}, {480, 270});
  backdrop->SetAnchors({0, 0}, {1, 1});
  // With stretched anchors the size delta is added to the parent's size, so the 480 x 270 given to
  // Box has to be cleared for the backdrop to match the canvas exactly.
  backdrop->SetSizeDelta({0, 0});
  backdrop->gameObject()->AddComponent<Image>()->SetColor({0.56f, 0.83f, 0.98f, 1});
  RectTransform* play = Box("Play", backdrop, {0, -70}, {110, 60});
  play->gameObject()->AddComponent<Image>()->SetColor({0.33f, 0.76f, 0.36f, 1});
  RectTransform* character = Box("Character", backdrop, {-150, -40}, {90, 120});
  character->gameObject()->AddComponent<Image>()->SetSprite(Solid(9, 12, {1.0f, 0.62f, 0.22f, 1}));
  w.Step();  // the canvas is laid out before the sky spreads over it
  SceneMotion::DecorateMenuScene(backdrop, play->gameObject(), character);
  // The caller gets the backdrop because the sky is added beneath it, next to the button and the
  // character.
  return backdrop;
}

TEST(SceneMotion, MenuSceneMovesGentlyInARecordedSequence) {
  testing_support::OffscreenWorld w(480, 270);
  RectTransform* backdrop = DecoratedMenu(w);
  // The sky is made after the button and the character yet must be the first child, since siblings
  // are drawn in order and it belongs behind them.
  Transform* sky = backdrop->GetChild(0);
  EXPECT_EQ(sky->gameObject()->name, "Sky");
  EXPECT_EQ(sky->gameObject()->GetComponentsInChildren<ConstantFloating>().size(), 8u);  // 4 clouds, drift and bob
  EXPECT_EQ(sky->gameObject()->GetComponentsInChildren<ConstantFlickering>().size(), 7u);

  std::filesystem::create_directories(std::string(PEEKFIND_TEST_OUT) + "/motion");
  // Empty for the first shot, so four shots give three comparisons.
  std::optional<Bitmap> previous;
  for (int shot = 0; shot < 4; ++shot) {
    w.engine->drawFrames = false;  // only the kept frames are drawn
    w.Run(1.5f);
    w.engine->drawFrames = true;
    auto frame = w.Frame();
    ASSERT_TRUE(frame);
    w.renderer().SavePng(*frame, std::string(PEEKFIND_TEST_OUT) + "/motion/menu_" + std::to_string(shot) + ".png",
                         nullptr);
    if (previous) {
      // The difference is averaged over the picture, so small moving shapes on a plain sky give a
      // low value. The lower limit therefore lies just above zero.
      double change = testing_support::MeanAbsDiff(*previous, *frame);
      EXPECT_GT(change, 0.05) << "frame " << shot << " is the same as the one before";
      EXPECT_LT(change, 20.0) << "frame " << shot << " jumped";  // gentle, not a different picture
    }
    // Moved only after the frame has been saved and compared, because the move gives its pixels
    // away.
    previous = std::move(frame);
  }
}

// With motion reduced the same menu holds still: clouds, stars, the breathing button and the
// squashing character all stay as they were made, and the frames are the same picture.
TEST(SceneMotion, ReducedMotionHoldsTheMenuStill) {
  testing_support::OffscreenWorld w(480, 270);
  // Set before the menu is built, so the decorations are created with motion already reduced.
  Motion::SetReduced(true);
  DecoratedMenu(w);
  // The always-running components with no builder of their own hold still too.
  GameObject* turning = GameObject::Create("Turning");
  turning->AddComponent<ConstantRotation>();
  GameObject* sliding = GameObject::Create("Sliding");
  sliding->AddComponent<ConstantMoving>();
  w.Step();
  // The resting pose is read after one step, so whatever a component applies once at its start
  // counts as its pose and not as movement.
  const Vector3 angles = turning->transform()->eulerAngles();
  const Vector3 place = sliding->transform()->position();
  w.engine->drawFrames = true;
  auto first = w.Frame();
  ASSERT_TRUE(first);
  w.engine->drawFrames = false;
  w.Run(2.5f);
  w.engine->drawFrames = true;
  auto later = w.Frame();
  ASSERT_TRUE(later);
  // Exactly zero, with no tolerance: a single changed pixel means something still moves.
  EXPECT_EQ(testing_support::MeanAbsDiff(*first, *later), 0.0);
  ExpectNear(turning->transform()->eulerAngles(), angles);
  ExpectNear(sliding->transform()->position(), place);
  // Two pictures can match by chance when a loop is back at the same point. A looping tween would
  // still be counted here.
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
