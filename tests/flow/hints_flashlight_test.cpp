// Hints (choice, shake, glides) in the play scene, and the flashlight's press states and offset.
#include <gtest/gtest.h>

#include "Scripts/CameraDrag.h"
#include "Scripts/Gameplay/ClueItenMovement.h"
#include "Scripts/Gameplay/CluesSystem.h"
#include "Scripts/Gameplay/FlashlightMode.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/play/PlayFixture.h"

using namespace play_test;
using engine::Camera;

namespace {

class Hints : public ::testing::Test {
 protected:
  PlayWorld w{testing_support::ScratchDir("flow_hints")};
  CluesSystem* clues = nullptr;
  CameraDrag* drag = nullptr;

  void Play(const std::string& mode, const std::vector<std::string>& wanted, const std::vector<Place>& places) {
    w.Play(w.content.Level("Torvex_S0_" + mode, wanted, places));
    clues = GameObject::FindObjectOfType<CluesSystem>();
    drag = Camera::main()->GetComponent<CameraDrag>();
    ASSERT_TRUE(clues && drag);
    // The hint button reaches the camera through the scene's wiring; these tests drive the
    // hint system itself.
    if (!clues->cameraDragController) clues->cameraDragController = drag;
  }
  Vector3 Cam() const { return Camera::main()->transform()->position(); }
};

}  // namespace

TEST_F(Hints, TheFirstSlotWithACandidateDecidesNotTheDistance) {
  // Ball is nearer, but Apple's slot comes first; of two apples the first placed wins.
  Play("Classic", {"Apple", "Ball"}, {{"Ball", {0.5f, 0}}, {"Apple", {4, 1}}, {"Apple", {-3, -1}}});
  clues->ShowClue();
  EXPECT_EQ(clues->lastItem(), w.Placed(1));
  w.world.Run(0.7f);
  EXPECT_NEAR(Cam().x, 4, 1e-3);
  EXPECT_NEAR(Cam().y, 1, 1e-3);
  EXPECT_TRUE(drag->active);
}

TEST_F(Hints, ObjectsOnOrBeyondTheBackgroundsEdgeOrInactiveAreNeverHinted) {
  // The background spans x in (-15, 15): one apple on the edge, one beyond, one hidden.
  Play("Classic", {"Apple"}, {{"Apple", {15, 0}}, {"Apple", {16, 0}}, {"Apple", {2, 0}}});
  w.Placed(2)->gameObject()->SetActive(false);
  clues->ShowClue();
  EXPECT_EQ(clues->lastItem(), nullptr);
  EXPECT_TRUE(drag->active);  // no glide
  w.Placed(2)->gameObject()->SetActive(true);
  clues->ShowClue();
  EXPECT_EQ(clues->lastItem(), w.Placed(2));
}

TEST_F(Hints, NothingIsHintedOnceEveryObjectiveIsFound) {
  Play("Classic", {"Apple"}, {{"Apple", {2, 0}}, {"Rock", {-2, 0}}});
  w.TapPlaced(0);
  w.Settle();
  Vector3 before = Cam();
  clues->ShowClue();
  EXPECT_EQ(clues->lastItem(), nullptr);
  w.world.Run(0.7f);
  EXPECT_EQ(Cam(), before);
}

TEST_F(Hints, ARepeatedHintNeitherRestartsNorStacksTheShake) {
  Play("Classic", {"Apple", "Ball"}, {{"Apple", {2, 0}}, {"Ball", {-2, 0}}});
  Item* apple = w.Placed(0);
  clues->ShowClue();
  w.world.Run(0.2f);  // near the end of the first swing
  float angle = apple->transform()->eulerAngles().z;
  ASSERT_GT(std::fabs(std::remainder(angle, 360.0f)), 0.5f);
  clues->ShowClue();
  w.world.Step();
  // Still on its way: not put back to its pose, not a new sequence from the start.
  float next = apple->transform()->eulerAngles().z;
  EXPECT_LT(std::fabs(std::remainder(next - angle, 360.0f)), 2.0f);
  EXPECT_EQ(clues->lastItem(), apple);
  w.TapPlaced(0);
  EXPECT_EQ(clues->usedItemsInstanceId.size(), 1u);  // one reaction, not two
  // The next hint moves on to the ball.
  w.Settle();
  clues->ShowClue();
  EXPECT_EQ(clues->lastItem(), w.Placed(1));
}

TEST_F(Hints, FindingTheShakenObjectStopsTheShakeAndRestoresItsPoseBeforeItsFlight) {
  Play("Classic", {"Apple"}, {{"Apple", {2, 0}, 0, {-1, 1, 1}}});
  Item* apple = w.Placed(0);
  clues->ShowClue();
  w.world.Run(0.1f);
  EXPECT_LT(apple->transform()->localScale().x, -1.0f);  // a mirrored object swells outward
  Vector3 poseAtStart{1, 1, 1};
  float angleAtStart = 99;
  apple->OnMoveStart.AddListener([&] {
    poseAtStart = apple->transform()->localScale();
    angleAtStart = apple->transform()->eulerAngles().z;
  });
  w.world.Tap(PlayWorld::Screen({2, 0}));
  EXPECT_EQ(poseAtStart, Vector3(-1, 1, 1));
  EXPECT_NEAR(std::remainder(angleAtStart, 360.0f), 0, 1e-3);
  w.world.Run(0.25f);
  // The flight's own pulse runs on from the restored pose.
  EXPECT_NEAR(apple->transform()->localScale().x, -1.2f, 0.02f);
  EXPECT_NEAR(std::remainder(apple->transform()->eulerAngles().z, 360.0f), 0, 1e-3);
  w.world.Run(1.5f);
  EXPECT_NEAR(std::remainder(apple->transform()->eulerAngles().z, 360.0f), 0, 1e-3);
}

TEST_F(Hints, InAFlashlightLevelTheLightGlidesOntoAnObjectBeyondThePanLimits) {
  // (13, 6) is inside the background but beyond the camera's limits (x <= 5.4, y <= 1.6).
  Play("Flashlight", {"Apple"}, {{"Apple", {13, 6}}});
  auto* light = GameObject::FindObjectOfType<FlashlightMode>();
  ASSERT_NE(light, nullptr);
  light->Activate();
  clues->ShowClue();
  EXPECT_FALSE(light->isInteractuable);
  // The finger does not move the light during the glide.
  w.world.Tap({960, 540});
  w.world.Run(0.62f);
  Vector3 spot = light->LightZone()->transform()->position();
  EXPECT_NEAR(spot.x, 13, 1e-3);
  EXPECT_NEAR(spot.y, 6, 1e-3);
  EXPECT_TRUE(light->isInteractuable);
  EXPECT_NEAR(Cam().x, drag->maxX(), 1e-3);
  EXPECT_NEAR(Cam().y, drag->maxY(), 1e-3);
  // The light rests there: its target is the object.
  w.world.Run(1);
  EXPECT_NEAR(light->LightZone()->transform()->position().x, 13, 1e-3);
}

// A child's press on the hint button, through the pointer as a finger gives it, in the play scene as
// it is built: the camera glides to the first wanted object and that object shakes.
TEST_F(Hints, PressingTheHintButtonGlidesTheCameraToTheWantedObjectAndShakesIt) {
  w.Play(w.content.Level("Torvex_S0_Classic", {"Apple"}, {{"Rock", {-3, 0}}, {"Apple", {4, 1}}}));
  GameObject* button = GameObject::Find("HintButton");
  ASSERT_TRUE(button && button->activeInHierarchy());
  auto* rt = dynamic_cast<engine::RectTransform*>(button->transform());
  auto* canvas = button->GetComponentInParent<engine::Canvas>(true);
  ASSERT_TRUE(rt && canvas);
  Vector2 middle = rt->rect().center();
  Vector2 at = canvas->rootCanvas()->WorldToScreenPoint(rt->TransformPoint({middle.x, middle.y, 0}));
  Item* apple = w.Placed(1);
  Item* rock = w.Placed(0);
  const Vector3 start = Cam();
  w.world.Tap(at);
  w.world.Run(0.1f);
  EXPECT_GT(std::fabs(std::remainder(apple->transform()->eulerAngles().z, 360.0f)), 0.5f);  // shaking
  EXPECT_EQ(rock->transform()->eulerAngles().z, 0);
  w.world.Run(0.7f);
  EXPECT_NE(Cam(), start);
  EXPECT_NEAR(Cam().x, 4, 1e-3);
  EXPECT_NEAR(Cam().y, 1, 1e-3);
  EXPECT_FALSE(apple->collected());  // a hint shows; it does not find
}

// The play scene's hint button and flashlight should reach the camera controller on their own.
TEST_F(Hints, ThePlaySceneWiresTheCameraIntoHintsAndTheFlashlight) {
  w.Play(w.content.Level("Torvex_S0_Flashlight", {"Apple"}, {{"Apple", {4, 1}}}));
  auto* c = GameObject::FindObjectOfType<CluesSystem>();
  auto* light = GameObject::FindObjectOfType<FlashlightMode>();
  ASSERT_TRUE(c && light);
  EXPECT_TRUE(c->cameraDragController);
  EXPECT_TRUE(light->camDrag);
}

namespace {

/// A camera of size 5 at the origin, a light of diameter 2 at (2, 1), a UI panel over the screen's
/// left quarter, and a camera controller (on its own object) giving the smallest size 2.
class Flashlight : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  Camera* cam = nullptr;
  FlashlightMode* light = nullptr;
  engine::Transform* zone = nullptr;

  void SetUp() override {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform()->SetPosition({0, 0, -10});
    cam = camGo->AddComponent<Camera>([](Camera& c) { c.orthographicSize = 5; });
    GameObject* canvasGo = GameObject::Create<engine::RectTransform>("Canvas");
    canvasGo->AddComponent<engine::Canvas>();
    GameObject* panel = GameObject::Create<engine::RectTransform>("Panel", canvasGo->transform());
    auto* rt = static_cast<engine::RectTransform*>(panel->transform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0.25f, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    panel->AddComponent<engine::Image>();
    GameObject* dragGo = GameObject::Create("CameraControl");
    auto* drag = dragGo->AddComponent<CameraDrag>([](CameraDrag& d) { d.zoomOutMin = 2; });
    drag->active = false;
    GameObject* flashGo = GameObject::Create("Flashlight");
    GameObject* zoneGo = GameObject::Create("LightZone", flashGo->transform());
    zone = zoneGo->transform();
    zone->SetLocalScale({2, 2, 1});
    zone->SetPosition({2, 1, 0});
    light = flashGo->AddComponent<FlashlightMode>([&](FlashlightMode& f) {
      f.camDrag = drag;
      f.lightZone = zoneGo;
      f.offset = {0, 2, 0};
      f.smooth = 6;
      f.tolerance = 10;
    });
    world.Step();  // before the first frame: off, starting size 5
    light->Activate();
    light->SetPosition(zone->position());
  }
  static Vector2 Screen(Vector2 p) { return Camera::main()->WorldToScreenPoint({p.x, p.y, 0}).xy(); }
  void Press(Vector2 at) {
    world.null.input.PressAt(at);
    world.Step();
  }
  void Move(Vector2 to) {
    world.null.input.MoveTo(to);
    world.Step();
  }
  void Release(Vector2 at) {
    world.null.input.ReleaseAt(at);
    world.Step();
  }
};

}  // namespace

TEST_F(Flashlight, ATapInsideTheLightMovesNothingADragBeyondToleranceFollows) {
  Vector2 inside = Screen({2.3f, 1.2f});
  Press(inside);
  Move(inside + Vector2(6, 6));  // within 10 pixels
  Release(inside + Vector2(6, 6));
  EXPECT_EQ(light->targetPosition, Vector3(2, 1, 0));
  world.Run(0.5f);
  EXPECT_EQ(zone->position(), Vector3(2, 1, 0));

  Press(inside);
  Move(inside + Vector2(20, 0));
  EXPECT_FALSE(light->touchInsideLintern);
  Vector3 w = cam->ScreenToWorldPoint({inside.x + 20, inside.y, 10});
  EXPECT_NEAR(light->targetPosition.x, w.x, 1e-3);
  EXPECT_NEAR(light->targetPosition.y, w.y + 2, 1e-3);  // the offset at the starting zoom
  Release(inside + Vector2(20, 0));
  // Released: the target stays and the light settles onto it.
  Vector3 target = light->targetPosition;
  world.Run(3);
  EXPECT_EQ(light->targetPosition, target);
  // It rests once within one frame's step (frame time x smooth) of the target.
  const float step = world.dt * 6 + 1e-4f;
  EXPECT_LE((zone->position().xy() - target.xy()).magnitude(), step);
  EXPECT_GT((zone->position().xy() - Vector2(2, 1)).magnitude(), 1.0f);
}

TEST_F(Flashlight, APressOutsideTheLightMovesItTowardsTheFingerAtOnce) {
  Press(Screen({-1, -2}));
  EXPECT_FALSE(light->touchInsideLintern);
  EXPECT_NEAR(light->targetPosition.x, -1, 1e-3);
  EXPECT_NEAR(light->targetPosition.y, 0, 1e-3);
  EXPECT_NE(zone->position(), Vector3(2, 1, 0));
}

TEST_F(Flashlight, APressOnTheInterfaceNeverMovesTheLight) {
  Vector2 onPanel{100, 540};
  Press(onPanel);
  EXPECT_TRUE(light->isTouchingCanvas);
  Move(Screen({-1, -2}));  // off the panel, still held
  Move(Screen({0, -3}));
  Release(Screen({0, -3}));
  EXPECT_EQ(light->targetPosition, Vector3(2, 1, 0));
  EXPECT_EQ(zone->position(), Vector3(2, 1, 0));
}

TEST_F(Flashlight, TheOffsetShrinksTowardsOneUnitAboveAsTheCameraZoomsIn) {
  struct Case {
    float size;
    float offsetY;
  };
  // Starting size 5, smallest 2, offset 2: 1 + (2 - 1) * clamp((size - 2) / 3).
  for (Case c : {Case{2, 1}, Case{3.5f, 1.5f}, Case{5, 2}, Case{8, 2}}) {
    cam->orthographicSize = c.size;
    Vector2 p = Screen({-1, -2});
    Press(p);
    Vector3 w = cam->ScreenToWorldPoint({p.x, p.y, 10});
    EXPECT_NEAR(light->targetPosition.y - w.y, c.offsetY, 1e-3) << c.size;
    Release(p);
  }
}

TEST_F(Flashlight, WhileOffOrNotInteractablePressesAreNotRecorded) {
  light->isInteractuable = false;
  Press(Screen({-1, -2}));
  EXPECT_EQ(light->startMousePosition, Vector3(0, 0, 0));
  Release(Screen({-1, -2}));
  light->isInteractuable = true;
  light->Deactivate();
  EXPECT_FALSE(zone->gameObject()->activeSelf());
  Press(Screen({-1, -2}));
  EXPECT_EQ(light->startMousePosition, Vector3(0, 0, 0));
  EXPECT_EQ(light->targetPosition, Vector3(2, 1, 0));
}

TEST_F(Flashlight, AStartingSizeEqualToTheSmallestUsesTheOffset) {
  light->camDrag->zoomOutMin = 5;  // equal to the starting size: no ratio
  cam->orthographicSize = 5;
  Vector2 p = Screen({-1, -2});
  Press(p);
  Vector3 w = cam->ScreenToWorldPoint({p.x, p.y, 10});
  EXPECT_NEAR(light->targetPosition.y - w.y, 2, 1e-3);
  EXPECT_FALSE(std::isnan(light->targetPosition.x));
}
