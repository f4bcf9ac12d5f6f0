#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

Camera* MakeCamera(Vector3 pos, float size, const char* tag = "MainCamera") {
  GameObject* go = GameObject::Create("Camera");
  go->tag = tag;
  go->transform()->SetPosition(pos);
  return go->AddComponent<Camera>([size](Camera& c) { c.orthographicSize = size; });
}

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

}  // namespace

// The null renderer is 1920 x 1080: the view is 5 * 16/9 half-width by 5 half-height.
TEST(Camera, ScreenCornersMapToViewCornersAndBack) {
  TestWorld w;
  Camera* cam = MakeCamera({3, -2, -10}, 5);
  const float hw = 5.0f * 1920.0f / 1080.0f;
  struct Case {
    Vector3 screen, world;
  } cases[] = {
      {{0, 0, 10}, {3 - hw, -7, 0}},       // bottom-left
      {{1920, 0, 10}, {3 + hw, -7, 0}},    // bottom-right
      {{0, 1080, 10}, {3 - hw, 3, 0}},     // top-left
      {{1920, 1080, 10}, {3 + hw, 3, 0}},  // top-right
      {{960, 540, 0}, {3, -2, -10}},       // centre, on the camera plane
  };
  for (const Case& c : cases) {
    ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, "screen to world");
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, "world to screen");
    Vector3 viewport{c.screen.x / 1920.0f, c.screen.y / 1080.0f, c.screen.z};
    ExpectNear(cam->ViewportToWorldPoint(viewport), c.world, "viewport to world");
    ExpectNear(cam->WorldToViewportPoint(c.world), viewport, "world to viewport");
  }
  // An orthographic ray starts on the near plane under the point and looks straight ahead, so its
  // direction has no x or y (the tap probe tests the point itself).
  Ray ray = cam->ScreenPointToRay({0, 1080, 0});
  ExpectNear(ray.origin, {3 - hw, 3, -10 + cam->nearClipPlane}, "ray origin");
  ExpectNear(ray.direction, {0, 0, 1}, "ray direction");
}

TEST(Camera, ViewportRectAndAspectShapeTheView) {
  TestWorld w;
  Camera* cam = MakeCamera({0, 0, -10}, 2);
  cam->rect = Rect(0.5f, 0, 0.5f, 1);  // right half of the screen: 960 x 1080
  EXPECT_EQ(cam->pixelRect(), Rect(960, 0, 960, 1080));
  EXPECT_NEAR(cam->aspect(), 960.0f / 1080.0f, 1e-5f);
  ExpectNear(cam->ScreenToWorldPoint({960, 0, 10}), {-2 * 960.0f / 1080.0f, -2, 0}, "left edge of the viewport");
  cam->SetAspect(2);
  EXPECT_FLOAT_EQ(cam->aspect(), 2);
  ExpectNear(cam->ViewportToWorldPoint({1, 1, 10}), {4, 2, 0}, "explicit aspect");
  cam->ResetAspect();
  EXPECT_NEAR(cam->aspect(), 960.0f / 1080.0f, 1e-5f);
}

TEST(Camera, InverseProjectionTurnsScreenFractionsIntoHalfWorldDistances) {
  TestWorld w;
  Camera* cam = MakeCamera({7, 1, -10}, 4);
  float aspect = cam->aspect();
  // What a drag computes: the finger's travel as fractions of the screen, through the inverse.
  Vector4 v = cam->projectionMatrix().inverse() * Vector4(0.25f, -0.5f, 0, 0);
  EXPECT_NEAR(v.x, 0.25f * 4 * aspect, 1e-4f);
  EXPECT_NEAR(v.y, -0.5f * 4, 1e-4f);
  // Projection after the camera-space matrix maps the view onto -1..1.
  Matrix4x4 pv = cam->projectionMatrix() * cam->worldToCameraMatrix();
  Vector3 world = cam->ViewportToWorldPoint({0.75f, 0.25f, 10});
  Vector3 ndc = pv.MultiplyPoint(world);
  EXPECT_NEAR(ndc.x, 0.5f, 1e-4f);
  EXPECT_NEAR(ndc.y, -0.5f, 1e-4f);
  EXPECT_GT(ndc.z, -1.0f);
  EXPECT_LT(ndc.z, 1.0f);
}

TEST(Camera, MainPrefersTheTaggedCameraAndFollowsEnabling) {
  TestWorld w;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* other = MakeCamera({0, 0, -10}, 5, "Untagged");
  EXPECT_EQ(Camera::main(), other);  // nothing tagged: the first enabled camera
  Camera* tagged = MakeCamera({0, 0, -10}, 5);
  EXPECT_EQ(Camera::main(), tagged);
  tagged->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), other);
  other->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  tagged->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), tagged);
  DestroyImmediate(tagged->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Camera, ANewEngineStartsWithoutTheOldCameras) {
  {
    TestWorld w;
    MakeCamera({0, 0, -10}, 5);
    ASSERT_NE(Camera::main(), nullptr);
  }
  TestWorld w2;
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_TRUE(Camera::allCameras().empty());
}
