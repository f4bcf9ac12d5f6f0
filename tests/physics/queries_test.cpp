#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

BoxCollider2D* Box(const std::string& name, Vector3 pos, Vector2 size, Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetPosition(pos);
  return go->AddComponent<BoxCollider2D>([size](BoxCollider2D& b) { b.SetSize(size); });
}

std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
  std::vector<std::string> out;
  out.reserve(hits.size());
  for (const auto& h : hits) out.push_back(h.collider->gameObject()->name);
  return out;
}

using Names_t = std::vector<std::string>;

}  // namespace

TEST(Physics2D, ZeroDirectionReturnsEveryColliderContainingThePointFrontToBack) {
  TestWorld w;
  GameObject* group = GameObject::Create("Group");
  Box("far", {0, 0, 1}, {4, 4});  // behind the others (larger z)
  Box("first", {0, 0, 0}, {2, 2}, group->transform());
  Box("second", {0.5f, 0, 0}, {2, 2}, group->transform());  // same z, later in the hierarchy: on top
  Box("near", {0, 0, -1}, {3, 3});
  Box("elsewhere", {10, 0, -5}, {1, 1});
  GameObject* round = GameObject::Create("round");
  round->transform()->SetPosition({0.2f, 0, 0.5f});
  round->AddComponent<CircleCollider2D>([](CircleCollider2D& c) { c.SetRadius(0.5f); });

  auto hits = Physics2D::RaycastAll({0.1f, 0.1f}, {0, 0});
  EXPECT_EQ(Names(hits), (Names_t{"near", "second", "first", "round", "far"}));
  for (const auto& h : hits) {
    EXPECT_EQ(h.distance, 0);
    EXPECT_EQ(h.point, Vector2(0.1f, 0.1f));
  }
  // The same with a zero distance, and through the point queries.
  EXPECT_EQ(Names(Physics2D::RaycastAll({0.1f, 0.1f}, {1, 0}, 0)), Names(hits));
  std::vector<Collider2D*> all = Physics2D::OverlapPointAll({0.1f, 0.1f});
  ASSERT_EQ(all.size(), hits.size());
  EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}), hits[0].collider);
  EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), nullptr);
  // Just outside the circle, and inside only the largest box.
  EXPECT_EQ(Names(Physics2D::RaycastAll({0.75f, 0}, {0, 0})), (Names_t{"near", "second", "first", "far"}));
  EXPECT_EQ(Names(Physics2D::RaycastAll({1.6f, 1.6f}, {0, 0})), (Names_t{"far"}));
}

TEST(Physics2D, RayHitsComeNearestFirstAndAColliderHoldingTheStartCounts) {
  TestWorld w;
  Box("start", {0, 0, 0}, {2, 2});  // holds the origin
  Box("a", {5, 0, 0}, {2, 2});
  Box("b", {3, 0, 5}, {1, 1});
  Box("beyond", {20, 0, 0}, {2, 2});
  Box("above", {5, 5, 0}, {1, 1});
  GameObject* c = GameObject::Create("circle");
  c->transform()->SetPosition({8, 0, 0});
  c->AddComponent<CircleCollider2D>([](CircleCollider2D& cc) { cc.SetRadius(1); });

  auto hits = Physics2D::RaycastAll({0, 0}, {2, 0}, 10);
  ASSERT_EQ(Names(hits), (Names_t{"start", "b", "a", "circle"}));
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_EQ(hits[0].normal, Vector2(-1, 0));
  EXPECT_NEAR(hits[1].distance, 2.5f, 1e-5f);
  EXPECT_EQ(hits[1].point, Vector2(2.5f, 0));
  EXPECT_EQ(hits[1].normal, Vector2(-1, 0));
  EXPECT_NEAR(hits[2].distance, 4, 1e-5f);
  EXPECT_NEAR(hits[3].distance, 7, 1e-5f);
  EXPECT_NEAR(hits[3].fraction, 0.7f, 1e-5f);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10).collider, hits[0].collider);
  // An unbounded ray reaches the far box; a diagonal one misses everything but its start.
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}).size(), 5u);
  EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {-1, 1}, 3)), (Names_t{"start"}));
  // Layer masks leave out other layers.
  hits[1].collider->gameObject()->layer = 3;
  EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 10, ~(1 << 3))), (Names_t{"start", "a", "circle"}));
}

TEST(Physics2D, CollidersJoinAndLeaveAtOnce) {
  TestWorld w;
  BoxCollider2D* box = Box("box", {0, 0, 0}, {2, 2});
  auto at = [] { return Physics2D::OverlapPointAll({0, 0}).size(); };
  EXPECT_EQ(at(), 1u);
  box->SetEnabled(false);
  EXPECT_EQ(at(), 0u);
  box->SetEnabled(true);
  box->gameObject()->SetActive(false);
  EXPECT_EQ(at(), 0u);
  box->gameObject()->SetActive(true);
  EXPECT_EQ(Physics2D::colliderCount(), 1);

  // Swapping a box for a polygon: the box stops counting as soon as its destruction is asked.
  Destroy(box);
  auto* poly = box->gameObject()->AddComponent<PolygonCollider2D>();
  poly->SetPath(0, {});  // no path yet: out of range
  poly->SetPathCount(1);
  poly->SetPath(0, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}});
  ASSERT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 1u);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), poly);
  EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0.9f}), nullptr);
  w.Step();
  EXPECT_EQ(Physics2D::colliderCount(), 1);
  DestroyImmediate(poly);
  EXPECT_EQ(at(), 0u);

  // Moving, turning and scaling an object moves its shape without anything else to do.
  BoxCollider2D* moving = Box("moving", {0, 0, 0}, {1, 1});
  moving->transform()->SetPosition({3, 0, 0});
  EXPECT_EQ(at(), 0u);
  EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 0}), moving);
  moving->transform()->SetLocalScale({4, 1, 1});
  EXPECT_EQ(Physics2D::OverlapPoint({4.9f, 0}), moving);
  moving->transform()->SetEulerAngles({0, 0, 90});
  EXPECT_EQ(Physics2D::OverlapPoint({4.9f, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({3, 1.9f}), moving);
  Bounds b = moving->bounds();
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);
  EXPECT_NEAR(b.extents.y, 2.0f, 1e-5f);
}

TEST(Physics2D, BoxAndCircleFitTheSpriteUnlessSized) {
  TestWorld w;
  Bitmap img;
  img.width = 200;
  img.height = 100;
  img.rgba.assign(size_t{200} * 100 * 4, 255);
  SpritePtr sprite = Sprites::FromBitmap(img, "plank", {100, {0, 0}});  // 2 x 1 units from the corner
  GameObject* go = GameObject::Create("plank");
  go->AddComponent<SpriteRenderer>([&](SpriteRenderer& r) { r.sprite = sprite; });
  auto* box = go->AddComponent<BoxCollider2D>();
  EXPECT_EQ(box->size(), Vector2(2, 1));
  EXPECT_EQ(box->offset(), Vector2(1, 0.5f));
  auto* circle = go->AddComponent<CircleCollider2D>();
  EXPECT_FLOAT_EQ(circle->radius(), 1);
  auto* sized = go->AddComponent<BoxCollider2D>([](BoxCollider2D& b) { b.SetSize({0.5f, 0.5f}); });
  EXPECT_EQ(sized->size(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(sized->offset(), Vector2(0, 0));
  // Several colliders on one object come in the order they were added.
  auto hits = Physics2D::RaycastAll({0.1f, 0.1f}, {0, 0});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, box);
  EXPECT_EQ(hits[1].collider, circle);
  EXPECT_EQ(hits[2].collider, sized);
}

TEST(PolygonCollider2D, PathsCanBeCountedReadAndReplaced) {
  TestWorld w;
  GameObject* go = GameObject::Create("shape");
  auto* poly = go->AddComponent<PolygonCollider2D>();
  EXPECT_EQ(poly->pathCount(), 0);  // no sprite to follow
  poly->SetPathCount(2);
  // Outer square and a square hole: even-odd, the hole is not part of the shape.
  poly->SetPath(0, {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}});
  poly->SetPath(1, {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}});
  EXPECT_EQ(poly->pathCount(), 2);
  EXPECT_EQ(poly->GetTotalPointCount(), 8);
  EXPECT_EQ(poly->GetPath(1)[2], Vector2(1, 1));
  EXPECT_TRUE(poly->OverlapPoint({1.5f, 0}));
  EXPECT_FALSE(poly->OverlapPoint({0, 0}));
  // A ray from inside the hole meets the hole's edge first.
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 5);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.distance, 1, 1e-5f);
  EXPECT_EQ(hit.normal, Vector2(-1, 0));
  poly->SetOffset({10, 0});
  EXPECT_TRUE(poly->OverlapPoint({11.5f, 0}));
  poly->SetPathCount(1);
  EXPECT_TRUE(poly->OverlapPoint({10, 0}));

  LogCapture log;
  EXPECT_TRUE(poly->GetPath(3).empty());
  poly->SetPath(-1, {{0, 0}});
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
  EXPECT_EQ(poly->pathCount(), 1);
}

TEST(Physics2D, ManyOverlappingCollidersKeepTheDocumentedOrder) {
  // Hundreds of colliders on one spot, as when a placement is copied many times: spread over
  // nested parents, the persistent scene, four depths, shuffled siblings and objects with two
  // colliders. The order is checked against a walk of the hierarchy in drawing order.
  TestWorld w;
  GameObject* kept = GameObject::Create("Kept");
  DontDestroyOnLoad(kept);
  GameObject* left = GameObject::Create("Left");
  GameObject* right = GameObject::Create("Right");
  GameObject* inner = GameObject::Create("Inner", right->transform());
  Transform* parents[] = {nullptr, left->transform(), inner->transform(), kept->transform(), right->transform()};
  const float depths[] = {0, 1, -1, 0.5f};
  const float sizes[] = {2, 3, 4, 5};  // a ray from the left meets the larger boxes first
  for (int i = 0; i < 600; ++i) {
    GameObject* go = GameObject::Create("box" + std::to_string(i), parents[(i * 7) % 5]);
    go->transform()->SetPosition({0, 0, depths[(i * 3) % 4]});
    go->AddComponent<BoxCollider2D>([&](BoxCollider2D& b) { b.SetSize({sizes[i % 4], sizes[i % 4]}); });
    if (i % 9 == 0) go->AddComponent<BoxCollider2D>([&](BoxCollider2D& b) { b.SetSize({sizes[(i + 1) % 4], 6}); });
  }
  // Moved siblings: the order follows the hierarchy as it is now.
  for (Transform* p : {left->transform(), inner->transform()})
    for (int i = 0; i < p->childCount(); i += 5) p->GetChild(i)->SetAsFirstSibling();
  w.Step();

  // Every collider in drawing order: the active scene's roots, then the persistent ones, each
  // object before its children, colliders in the order they were added.
  struct Entry {
    Collider2D* collider;
    float z, size;
    size_t drawn;
  };
  std::vector<Entry> expected;
  std::function<void(Transform*)> walk = [&](Transform* t) {
    for (const auto& c : t->gameObject()->components())
      if (auto* box = dynamic_cast<BoxCollider2D*>(c.get()))
        expected.push_back({box, t->position().z, box->size().x, expected.size()});
    for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i));
  };
  for (GameObject* root : GameObject::RunningRoots()) walk(root->transform());
  ASSERT_GT(expected.size(), 600u);
  auto order = [&](bool bySize) {
    std::vector<Entry> e = expected;
    std::stable_sort(e.begin(), e.end(), [&](const Entry& a, const Entry& b) {
      if (bySize && a.size != b.size) return a.size > b.size;                  // nearer first
      if (a.collider->gameObject() == b.collider->gameObject()) return false;  // added order stays
      if (a.z != b.z) return a.z < b.z;
      return a.drawn > b.drawn;  // drawn later: on top
    });
    std::vector<Collider2D*> out;
    out.reserve(e.size());
    for (const Entry& x : e) out.push_back(x.collider);
    return out;
  };
  auto colliders = [](const std::vector<RaycastHit2D>& hits) {
    std::vector<Collider2D*> out;
    out.reserve(hits.size());
    for (const auto& h : hits) out.push_back(h.collider);
    return out;
  };
  EXPECT_EQ(colliders(Physics2D::RaycastAll({0.2f, 0.1f}, {0, 0})), order(false));
  EXPECT_EQ(colliders(Physics2D::RaycastAll({-50, 0.1f}, {1, 0})), order(true));
}
