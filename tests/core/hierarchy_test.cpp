/*
 * Checks the object tree: searching it, reordering and moving its nodes, and copying parts of it.
 * Marker components carry a number that tells nodes apart in search results, and references that
 * show what a copy points at. The pose test takes one parent and its children through a chain of
 * moves, so its expected numbers rest on the steps before them.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
class Marker : public Behaviour {
  ENGINE_COMPONENT(Marker)
 public:
  int value = 0;
  Ref<Marker> partner;       // a reference that may point inside or outside a template
  Ref<GameObject> external;  // a reference to an object outside the template
};

GameObject* Node(const char* name, Transform* parent, int value) {
  GameObject* g = GameObject::Create(name, parent);
  g->AddComponent<Marker>([&](Marker& m) { m.value = value; });
  return g;
}
}  // namespace

// The values count up in depth-first order (root 0, a 1, a1 2, b 3, b1 4), so a node visited out
// of turn shows in the numbers.
TEST(Hierarchy, SearchesAreDepthFirstInSiblingOrderAndHonourInactive) {
  TestWorld w;
  GameObject* root = Node("root", nullptr, 0);
  GameObject* a = Node("a", root->transform(), 1);
  Node("a1", a->transform(), 2);
  GameObject* b = Node("b", root->transform(), 3);
  Node("b1", b->transform(), 4);
  b->SetActive(false);

  std::vector<int> active, all;
  for (Marker* m : root->GetComponentsInChildren<Marker>()) active.push_back(m->value);
  for (Marker* m : root->GetComponentsInChildren<Marker>(true)) all.push_back(m->value);
  EXPECT_EQ(active, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3, 4}));

  GameObject* b1 = b->transform()->Find("b1")->gameObject();
  EXPECT_EQ(b1->GetComponentInParent<Marker>()->value, 0);  // b1 and b are inactive: the root answers
  // With inactive objects counted, the search starts at b1 itself and finds its own 4, not b's 3.
  EXPECT_EQ(b1->GetComponentInParent<Marker>(true)->value, 4);
  EXPECT_EQ(root->transform()->Find("a/a1")->gameObject()->name, "a1");
  EXPECT_EQ(GameObject::Find("b1"), nullptr);  // inactive objects are not found by name
  EXPECT_EQ(GameObject::Find("a1")->name, "a1");
}

TEST(Hierarchy, SiblingIndexAndReparentKeepWorldPose) {
  TestWorld w;
  GameObject* p = GameObject::Create("p");
  // Position 10 and scale 2 feed the sums below: until the parent turns, a child at local x lies
  // at world 10 + 2 * x.
  p->transform()->SetPosition({10, 0, 0});
  p->transform()->SetLocalScale({2, 2, 1});
  GameObject* c0 = GameObject::Create("c0", p->transform());
  GameObject* c1 = GameObject::Create("c1", p->transform());
  GameObject* c2 = GameObject::Create("c2", p->transform());
  EXPECT_EQ(c2->transform()->GetSiblingIndex(), 2);
  c2->transform()->SetAsFirstSibling();
  EXPECT_EQ(p->transform()->GetChild(0), c2->transform());
  // The order was c2, c0, c1; moving c0 to the end gives c2, c1, c0.
  c0->transform()->SetSiblingIndex(2);
  EXPECT_EQ(c1->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(c0->transform()->GetSiblingIndex(), 2);

  c1->transform()->SetLocalPosition({1, 1, 0});
  EXPECT_FLOAT_EQ(c1->transform()->position().x, 12.0f);
  // With no parent left to supply them, the parent's offset and scale go into the local values:
  // position (12, 2) and scale 2.
  c1->transform()->SetParent(nullptr);  // world pose stays
  EXPECT_FLOAT_EQ(c1->transform()->position().x, 12.0f);
  EXPECT_FLOAT_EQ(c1->transform()->localScale().x, 2.0f);
  // Passing false keeps the local (12, 2) instead, so the world x jumps to 10 + 2 * 12 = 34.
  c1->transform()->SetParent(p->transform(), false);  // local pose stays
  EXPECT_FLOAT_EQ(c1->transform()->localPosition().x, 12.0f);
  EXPECT_FLOAT_EQ(c1->transform()->position().x, 34.0f);

  p->transform()->SetEulerAngles({0, 0, 90});
  Vector3 e = p->transform()->eulerAngles();
  EXPECT_NEAR(e.z, 90.0f, 1e-3);
  // Local (12, 2) scaled by 2 and turned a quarter: (10, 0) + (-4, 24).
  EXPECT_NEAR(c1->transform()->position().x, 6.0f, 1e-3);
  EXPECT_NEAR(c1->transform()->position().y, 24.0f, 1e-3);
}

TEST(Templates, InstantiateCopiesTreeAndRemapsInternalReferences) {
  TestWorld w;
  GameObject* outside = GameObject::Create("outside");
  GameObject* tpl = GameObject::CreateTemplate("Item");
  auto* top = tpl->AddComponent<Marker>([](Marker& m) { m.value = 7; });
  GameObject* child = GameObject::Create("child", tpl->transform());
  auto* inner = child->AddComponent<Marker>([](Marker& m) { m.value = 8; });
  // The two markers point at each other, so the copy has to remap one reference down the tree and
  // one up it.
  top->partner = inner;
  inner->partner = top;
  top->external = outside;
  EXPECT_FALSE(tpl->activeInHierarchy());
  EXPECT_TRUE(tpl->isTemplate());

  GameObject* copy = Instantiate(tpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_FALSE(copy->isTemplate());
  auto* copyTop = copy->GetComponent<Marker>();
  auto* copyInner = copy->transform()->Find("child")->gameObject()->GetComponent<Marker>();
  EXPECT_NE(copyTop, top);
  EXPECT_EQ(copyTop->value, 7);
  EXPECT_EQ(copyTop->partner.get(), copyInner);  // points into the copy
  EXPECT_EQ(copyInner->partner.get(), copyTop);
  EXPECT_EQ(copyTop->external.get(), outside);  // outside references are kept
  EXPECT_EQ(top->partner.get(), inner);         // the template is untouched
  EXPECT_NE(copyTop->GetInstanceID(), top->GetInstanceID());

  // Copying through a component copies its object with what lies below it, and returns the
  // matching component of the copy. Here that is the child alone.
  Marker* viaComponent = Instantiate(inner);
  EXPECT_EQ(viaComponent->value, 8);
  EXPECT_EQ(viaComponent->partner.get(), top);  // the top lies outside the copied subtree
}
