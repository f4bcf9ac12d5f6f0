/*
 * Checks which hooks a component gets, in what order, and whether they run at once or wait for a
 * frame. Recorder appends its tag and the hook's name to one shared log, which the tests that use
 * it clear before the part they compare. Stepping the world runs the frame hooks and then the
 * pending destructions, while Ref handles show when an object is really gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Services.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
// It outlives each test, so a test that reads it must clear it first or it would see the entries
// of the one before.
std::vector<std::string> gCalls;

class Recorder : public Behaviour {
  ENGINE_COMPONENT(Recorder)
 public:
  std::string tag = "r";

 protected:
  void Awake() override { gCalls.push_back(tag + ".Awake"); }
  void OnEnable() override { gCalls.push_back(tag + ".OnEnable"); }
  void Start() override { gCalls.push_back(tag + ".Start"); }
  void Update() override { gCalls.push_back(tag + ".Update"); }
  void LateUpdate() override { gCalls.push_back(tag + ".LateUpdate"); }
  void OnDisable() override { gCalls.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { gCalls.push_back(tag + ".OnDestroy"); }
};

Recorder* AddRecorder(GameObject* go, const std::string& tag) {
  // The tag is set in the setup callback because Awake runs inside AddComponent; set afterwards,
  // it would come too late and Awake would be logged under "r".
  return go->AddComponent<Recorder>([&](Recorder& r) { r.tag = tag; });
}
}  // namespace

TEST(Lifecycle, HooksRunInDocumentedOrderAcrossAFrame) {
  TestWorld w;
  gCalls.clear();
  GameObject* a = GameObject::Create("A");
  AddRecorder(a, "a");
  GameObject* b = GameObject::Create("B", a->transform());
  AddRecorder(b, "b");
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  gCalls.clear();
  w.Step();
  // Each phase finishes for both objects before the next begins, the parent ahead of its child.
  EXPECT_EQ(gCalls,
            (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
  gCalls.clear();
  a->SetActive(false);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.OnDisable", "b.OnDisable"}));
  gCalls.clear();
  a->SetActive(true);
  w.Step();  // no second Awake or Start
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.OnEnable", "b.OnEnable", "a.Update", "b.Update", "a.LateUpdate",
                                              "b.LateUpdate"}));
  gCalls.clear();
  Destroy(a);
  EXPECT_TRUE(a->activeInHierarchy());  // deferred to the end of the frame
  w.Step();
  // The doomed objects still get their full frame. Then both are disabled before either is
  // destroyed.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable",
                                              "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
}

TEST(Lifecycle, DisabledBehaviourWakesButDoesNotStartUntilEnabled) {
  TestWorld w;
  gCalls.clear();
  GameObject* go = GameObject::Create("X");
  // Disabling it in the setup callback comes before OnEnable would run, so Awake is the only hook
  // left to see.
  auto* r = go->AddComponent<Recorder>([](Recorder& c) { c.SetEnabled(false); });
  w.Step();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake"}));
  gCalls.clear();
  r->SetEnabled(true);
  w.Step();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectGetsNoHooksUntilActivated) {
  TestWorld w;
  gCalls.clear();
  GameObject* parent = GameObject::Create("P");
  // The parent is switched off before the child exists, so the recorder is added under an inactive
  // object and even its Awake is held back.
  parent->SetActive(false);
  GameObject* child = GameObject::Create("C", parent->transform());
  AddRecorder(child, "c");
  w.Step();
  EXPECT_TRUE(gCalls.empty());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  // The held hooks run inside SetActive, with no frame between; Start would need a step.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST(Lifecycle, StaleHandlesReadEmptyAfterDeferredDestruction) {
  TestWorld w;
  GameObject* go = GameObject::Create("Doomed");
  Recorder* r = AddRecorder(go, "d");
  Ref<GameObject> goRef(go);
  Ref<Recorder> compRef(r);
  Ref<Transform> tRef(go->transform());
  Destroy(go);
  EXPECT_TRUE(goRef);  // still there until the frame ends
  w.Step();
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(compRef);
  EXPECT_FALSE(tRef);
  EXPECT_EQ(goRef.get(), nullptr);
  // A new object reusing the slot does not revive the old handle.
  GameObject* other = GameObject::Create("Other");
  EXPECT_FALSE(goRef);
  EXPECT_TRUE(Ref<GameObject>(other));
}

TEST(Lifecycle, DestroyComponentAloneKeepsObject) {
  TestWorld w;
  gCalls.clear();
  GameObject* go = GameObject::Create("Keep");
  Recorder* r = AddRecorder(go, "k");
  w.Step();
  gCalls.clear();
  Destroy(r);
  w.Step();
  // Destroying a component is deferred like destroying an object, so it still updates in that
  // frame before it goes.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"k.Update", "k.LateUpdate", "k.OnDisable", "k.OnDestroy"}));
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(Ref<GameObject>(go));
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime) {
  TestWorld w;
  GameObject* go = GameObject::Create("Later");
  Ref<GameObject> ref(go);
  Destroy(go, 0.5f);
  w.Run(0.4f);
  EXPECT_TRUE(ref);
  // The total is now about 0.6 s, past the 0.5 s delay that 0.4 s had not reached.
  w.Run(0.2f);
  EXPECT_FALSE(ref);
}

TEST(Lifecycle, DestroyImmediateRunsHooksAtOnce) {
  TestWorld w;
  gCalls.clear();
  GameObject* go = GameObject::Create("Now");
  AddRecorder(go, "n");
  Ref<GameObject> ref(go);
  // This drops the Awake and OnEnable entries logged while the recorder was added. No frame runs,
  // so OnDestroy comes without a Start before it.
  gCalls.clear();
  DestroyImmediate(go);
  EXPECT_FALSE(ref);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"n.OnDisable", "n.OnDestroy"}));
}
