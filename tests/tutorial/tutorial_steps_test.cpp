// The step sequencer and its steps: order, completion, and how presses reach targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Gameplay/ITouckeable.h"
#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/Managers/TutorialManager.h"
#include "Scripts/Tutorial/ArrowObjective.h"
#include "Scripts/Tutorial/DragHand.h"
#include "Scripts/Tutorial/HandTutorialObjective.h"
#include "Scripts/Tutorial/TouchDetector.h"
#include "Scripts/Tutorial/TutorialArrow.h"
#include "Scripts/Tutorial/TutorialHand.h"
#include "Scripts/Tutorial/WaitForObjective.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace engine;
using testing_support::TestWorld;

// A step that the test finishes by hand and that records when it was started.
class ScriptedStep : public TutorialObjective {
  ENGINE_COMPONENT(ScriptedStep)
 public:
  // May stay null, in which case starts are not recorded.
  std::vector<std::string>* started = nullptr;
  void Initialize() override {
    // Records the object's name, so tests compare the start order with the names given at
    // creation.
    if (started) started->push_back(gameObject()->name);
  }
  void Finish() { Complete(); }
};

// A clickable target in the manner of a hidden object.
class FakeTouchable : public Behaviour, public ITouckeable {
  ENGINE_COMPONENT(FakeTouchable)
 public:
  int invoked = 0;
  Event<> OnClick;
  Subscription SubscribeOnClick(std::function<void()> fn) override { return OnClick.Subscribe(std::move(fn)); }
  // Only counts. OnClick is not raised from here, so a forwarded press shows up in invoked alone.
  void Invoke() override { ++invoked; }
};

// The cast is unchecked: the object must have been created with GameObject::Create<RectTransform>.
RectTransform* Rt(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// Both anchors sit in the parent's corner, so for a box directly on the canvas pos is in the same
// 800 by 600 coordinates that the taps use.
RectTransform* Box(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
  RectTransform* rt = Rt(GameObject::Create<RectTransform>(name, parent));
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

class TutorialStepsTest : public ::testing::Test {
 protected:
  TutorialStepsTest() {
    // Done before the canvas is created, so that it starts out at the size the tap positions
    // assume.
    world.null.renderer.Resize(800, 600);
    canvasGo = GameObject::Create<RectTransform>("Canvas");
    canvasGo->AddComponent<Canvas>();
    canvas = Rt(canvasGo);
  }

  // Only wires the manager to its container. Nothing runs until the test calls Initialize, which
  // leaves room to add listeners first.
  TutorialManager* MakeManager(GameObject* container) {
    GameObject* go = GameObject::Create("Tutorial");
    return go->AddComponent<TutorialManager>(
        [&](TutorialManager& m) { m.objectiveContainer = container->transform(); });
  }
  ScriptedStep* Step(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    return go->AddComponent<ScriptedStep>([&](ScriptedStep& s) { s.started = &started; });
  }

  // An arrow with one image and a message, hidden by its step at creation.
  TutorialArrow* MakeArrow() {
    RectTransform* rt = Box("Arrow", canvas, {400, 300}, {200, 100});
    Image* img = rt->gameObject()->AddComponent<Image>();
    // An alpha of 0.8 instead of 1 lets the arrow test tell "own colour restored" from "made fully
    // opaque".
    img->SetColor(Color(1, 0.5f, 0, 0.8f));
    RectTransform* label = Box("Message", rt, {0, 0}, {200, 50});
    Text* text = label->gameObject()->AddComponent<Text>();
    return rt->gameObject()->AddComponent<TutorialArrow>([&](TutorialArrow& a) { a.message = text; });
  }

  // A hand template: a mark with ring, hand picture, label and its own full-size button.
  TutorialHand* MakeHandTemplate() {
    // The root is as large as the canvas, but the step moves the mark inside it, and that is what
    // the tests compare with the target.
    RectTransform* root = Box("Hand", canvas, {0, 0}, {800, 600});
    RectTransform* mark = Box("Mark", root, {0, 0}, {120, 120});
    Image* ring = mark->gameObject()->AddComponent<Image>();
    RectTransform* picture = Box("Picture", mark, {0, 0}, {80, 80});
    picture->gameObject()->AddComponent<Image>();
    RectTransform* label = Box("Label", mark, {0, -80}, {200, 40});
    Text* text = label->gameObject()->AddComponent<Text>();
    // The button sits on the 120 by 120 mark, which is larger than the 100 by 100 target, so a tap
    // on the target's centre meets the hand first.
    Button* own = mark->gameObject()->AddComponent<Button>();
    TutorialHand* hand = root->gameObject()->AddComponent<TutorialHand>([&](TutorialHand& h) {
      h.markContainer = mark;
      h.circle = ring;
      h.hand = picture->gameObject();
      h.text = text;
      h.pressButton = own;
    });
    // Off from the start, because a step shows a copy and the template itself must stay hidden.
    root->gameObject()->SetActive(false);
    return hand;
  }

  TestWorld world;
  GameObject* canvasGo = nullptr;
  RectTransform* canvas = nullptr;
  std::vector<std::string> started;
};

// With no steps the index stays at -1 and the manager stays active, unlike after a finished
// sequence, where it switches itself off.
TEST_F(TutorialStepsTest, EmptyContainerStartsNothingAndNeverCompletes) {
  GameObject* container = GameObject::Create("Steps");
  TutorialManager* manager = MakeManager(container);
  int completed = 0;
  manager->OnComplete.AddListener([&] { ++completed; });
  manager->Initialize();
  // A few frames, so that a delayed start or completion would show as well.
  world.Steps(3);
  EXPECT_EQ(manager->currentObjectiveIndex, -1);
  EXPECT_TRUE(manager->objectives.empty());
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(manager->gameObject()->activeSelf());
}

// The order is depth first with the container's own step in front: B1, a child of B, comes before
// B's sibling C.
TEST_F(TutorialStepsTest, StepsRunInHierarchyOrderInactiveOnesIncluded) {
  GameObject* container = GameObject::Create("Steps");
  ScriptedStep* self = container->AddComponent<ScriptedStep>([&](ScriptedStep& s) { s.started = &started; });
  ScriptedStep* a = Step("A", container->transform());
  ScriptedStep* b = Step("B", container->transform());
  ScriptedStep* b1 = Step("B1", b->transform());
  ScriptedStep* c = Step("C", container->transform());
  // This makes B1 inactive in the hierarchy too, so the search has to cover children of inactive
  // objects.
  b->gameObject()->SetActive(false);
  c->gameObject()->SetActive(false);
  TutorialManager* manager = MakeManager(container);
  int completed = 0;
  manager->OnComplete.AddListener([&] { ++completed; });

  // Created before Initialize so that the message for index 0 is captured.
  LogCapture log;
  manager->Initialize();
  ASSERT_EQ(manager->objectives.size(), 5u);
  // Completion is checked before each Finish, so the event may come only with the fifth one.
  for (ScriptedStep* s : {self, a, b, b1, c}) {
    EXPECT_EQ(completed, 0);
    s->Finish();
  }
  EXPECT_EQ(started, (std::vector<std::string>{"Steps", "A", "B", "B1", "C"}));
  EXPECT_EQ(completed, 1);
  // One past the last index: five steps use 0 to 4.
  EXPECT_EQ(manager->currentObjectiveIndex, 5);
  EXPECT_FALSE(manager->gameObject()->activeSelf());
  EXPECT_TRUE(log.Contains("currentObjectiveIndex 0"));
  EXPECT_EQ(log.Count("Next objective ------"), 5);
  EXPECT_EQ(log.Count("Complete objectives ------"), 1);
}

// The manager reacts only to the step at its current index. B finishing early must not skip A, and
// A finishing twice must not skip B.
TEST_F(TutorialStepsTest, OnlyTheRunningStepAdvances) {
  GameObject* container = GameObject::Create("Steps");
  ScriptedStep* a = Step("A", container->transform());
  ScriptedStep* b = Step("B", container->transform());
  Step("C", container->transform());
  TutorialManager* manager = MakeManager(container);
  manager->Initialize();
  b->Finish();  // not started yet
  EXPECT_EQ(manager->currentObjectiveIndex, 0);
  a->Finish();
  a->Finish();  // already done
  EXPECT_EQ(manager->currentObjectiveIndex, 1);
  EXPECT_EQ(started, (std::vector<std::string>{"A", "B"}));
}

// The press starts the fade, and the step completes when the fade ends: not yet at 0.15 s after
// the press frame, but by 0.25 s.
TEST_F(TutorialStepsTest, ArrowEndsOnAnyPressWhenItsFadeEnds) {
  TutorialArrow* arrow = MakeArrow();
  GameObject* container = GameObject::Create("Steps");
  auto* step = GameObject::Create("ArrowStep", container->transform())
                   ->AddComponent<ArrowObjective>([&](ArrowObjective& s) { s.arrow = arrow; });
  (void)step;
  EXPECT_FALSE(arrow->gameObject()->activeSelf()) << "hidden at creation";
  TutorialManager* manager = MakeManager(container);
  int completed = 0;
  manager->OnComplete.AddListener([&] { ++completed; });

  // A press while the arrow is hidden counts for nothing.
  world.Tap({10, 10});
  manager->Initialize();
  EXPECT_TRUE(arrow->gameObject()->activeSelf());
  EXPECT_TRUE(arrow->active);
  Image* img = arrow->GetComponent<Image>();
  EXPECT_FLOAT_EQ(img->color().a, 0.8f);
  EXPECT_EQ(arrow->message->color(), Color(1, 1, 1, 1));

  LogCapture log;
  // Press and release are separate here, unlike in Tap, to show that the press alone ends the
  // arrow.
  world.null.input.PressAt({5, 590});  // a corner with nothing under it
  world.Step();
  EXPECT_TRUE(log.Contains("Arrow Completed"));
  EXPECT_FALSE(arrow->active);
  world.null.input.ReleaseAt({5, 590});
  world.Run(0.15f);
  EXPECT_EQ(completed, 0) << "still fading";
  world.Run(0.1f);
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(img->color().a, 0.0f);
  // Only alpha fades. Red is still 1, so the colour itself is kept.
  EXPECT_FLOAT_EQ(img->color().r, 1.0f);
  EXPECT_FLOAT_EQ(arrow->message->color().a, 0.0f);
  EXPECT_TRUE(arrow->gameObject()->activeSelf()) << "left faded out, not hidden";

  // Shown again, the arrow gets its colours back.
  arrow->Show();
  EXPECT_FLOAT_EQ(img->color().a, 0.8f);
  EXPECT_FLOAT_EQ(arrow->message->color().a, 1.0f);
}

// A button takes precedence: when the target has both, the button gets the press and the touchable
// gets none. With neither, the step still ends, so the tutorial cannot get stuck on it.
TEST_F(TutorialStepsTest, HandForwardsThePressToTheButtonOnlyAndEndsTheStep) {
  struct Case {
    const char* name;
    bool withButton, withTouchable;
    int buttonClicks, touches;
  };
  for (const Case& c : {Case{"both", true, true, 1, 0}, Case{"button", true, false, 1, 0},
                        Case{"touchable", false, true, 0, 1}, Case{"neither", false, false, 0, 0}}) {
    SCOPED_TRACE(c.name);
    TutorialHand* tpl = MakeHandTemplate();
    RectTransform* target = Box("Target", canvas, {300, 200}, {100, 100});
    RectTransform* inner = Box("Inner", target, {0, 0}, {50, 50});
    int clicks = 0;
    // The button is on a child of the target, so the step has to look below the target, while the
    // touchable is on the target itself.
    if (c.withButton) inner->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    FakeTouchable* touch = c.withTouchable ? target->gameObject()->AddComponent<FakeTouchable>() : nullptr;
    GameObject* container = GameObject::Create("Steps");
    auto* step = container->AddComponent<HandTutorialObjective>([&](HandTutorialObjective& h) {
      h.hand = tpl;
      h.showCircle = true;
      h.showText = false;
    });
    // The target is a rect object, and its centre is not subtracted, so the mark must land exactly
    // on the target's position.
    step->SetTarget(target->gameObject(), true, false);
    TutorialManager* manager = MakeManager(container);
    int completed = 0;
    manager->OnComplete.AddListener([&] { ++completed; });
    manager->Initialize();

    // Read only after Initialize, which replaces the template in step->hand with the step's own
    // copy.
    TutorialHand* copy = step->hand.get();
    ASSERT_NE(copy, tpl) << "the step works on its own copy";
    EXPECT_FALSE(tpl->gameObject()->activeSelf());
    EXPECT_TRUE(copy->gameObject()->activeSelf());
    EXPECT_EQ(copy->markContainer->position().xy(), target->position().xy());
    EXPECT_TRUE(copy->circle->enabled());
    EXPECT_FALSE(copy->text->gameObject()->activeSelf());
    // The hand's animation is found by its id. It must run while the hand shows and be gone once
    // the step has ended.
    EXPECT_TRUE(Tweens::IsTweening(TweenId(TutorialHand::kTweenId)));

    // A real tap on the hand, which covers the target.
    world.Tap({300, 200});
    EXPECT_EQ(clicks, c.buttonClicks);
    EXPECT_EQ(touch ? touch->invoked : 0, c.touches);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(copy->gameObject()->activeSelf());
    EXPECT_FALSE(Tweens::IsTweening(TweenId(TutorialHand::kTweenId)));
    // All four cases share one world and one tap point, so these are removed at once; a leftover
    // hand or target could take the next case's tap.
    for (GameObject* go : {tpl->gameObject(), target->gameObject(), container}) engine::DestroyImmediate(go);
  }
}

// With the pivot in the corner the target's position is (300, 200). Subtracting the rect centre
// (50, 30) puts the mark at (250, 170), the point the log line prints.
TEST_F(TutorialStepsTest, HandOnARectCentreSubtractsTheRectCentre) {
  TutorialHand* tpl = MakeHandTemplate();
  RectTransform* target = Box("Target", canvas, {300, 200}, {100, 60});
  target->SetPivot({0, 0});  // rect (0, 0, 100, 60): centre (50, 30)
  auto* step = GameObject::Create("Step")->AddComponent<HandTutorialObjective>(
      [&](HandTutorialObjective& h) { h.hand = tpl; });
  step->SetTarget(target->gameObject(), true, true);
  LogCapture log;
  // Started directly, without a manager, since only the placement matters here.
  step->Initialize();
  // From here on this local hides the fixture's member of the same name, so no frames can be run
  // through it below.
  Vector3 world = target->position();
  EXPECT_EQ(step->hand->markContainer->position().xy(), (Vector2{world.x - 50, world.y - 30}));
  EXPECT_TRUE(log.Contains("Hand: Pos [(250, 170)], showCircle [False], showText [False]")) << log.lines().back().text;
}

// The step listens to the bar from its start on. Its event repeats with later finds, and it is the
// manager that ignores the repeats.
TEST_F(TutorialStepsTest, WaitStepEndsOnTheFirstCollectOnly) {
  GameObject* barGo = GameObject::Create<RectTransform>("Bar", canvas);
  ObjectiveBar* bar = barGo->AddComponent<ObjectiveBar>();
  GameObject* backdrop = GameObject::Create("Backdrop");
  GameObject* container = GameObject::Create("Steps");
  auto* wait =
      GameObject::Create("Wait", container->transform())->AddComponent<WaitForObjective>([&](WaitForObjective& w) {
        w.bar = bar;
        w.bg = backdrop;
      });
  ScriptedStep* after = Step("After", container->transform());
  // The step hides its backdrop as soon as it is created.
  EXPECT_FALSE(backdrop->activeSelf());

  bar->OnCollect.Invoke();  // a find before the step: not its business
  TutorialManager* manager = MakeManager(container);
  manager->Initialize();
  int waitEnds = 0;
  wait->OnComplete.AddListener([&] { ++waitEnds; });
  EXPECT_EQ(manager->currentObjectiveIndex, 0);
  // Switched on by hand, so that the hiding on the next collect can be observed.
  backdrop->SetActive(true);
  bar->OnCollect.Invoke();
  EXPECT_EQ(manager->currentObjectiveIndex, 1);
  EXPECT_FALSE(backdrop->activeSelf());
  bar->OnCollect.Invoke();
  EXPECT_EQ(waitEnds, 2) << "later finds raise the step's event again";
  EXPECT_EQ(manager->currentObjectiveIndex, 1) << "but no longer advance the sequence";
  EXPECT_EQ(started, (std::vector<std::string>{"After"}));
  (void)after;
}

// The graphics are still hidden 0.7 s after Show and visible by 0.85 s. A press hides them and
// sets completed, which blocks every later Show.
TEST_F(TutorialStepsTest, DragHandShowsAfterItsDelayAndGoesForGoodAtThePress) {
  GameObject* root = GameObject::Create<RectTransform>("DragHint", canvas);
  GameObject* box = GameObject::Create<RectTransform>("Graphics", root->transform());
  Image* img = box->AddComponent<Image>();
  auto* drag = root->AddComponent<DragHand>([&](DragHand& d) {
    d.container = box;
    d.images = {Ref<Image>(img)};
  });
  EXPECT_FALSE(box->activeSelf()) << "hidden at creation";

  drag->Show();
  world.Run(0.7f);
  EXPECT_FALSE(box->activeSelf());
  world.Run(0.15f);
  EXPECT_TRUE(box->activeSelf());
  world.Run(0.4f);
  EXPECT_LT(img->color().a, 1.0f) << "pulsing";

  // Well away from the hint's own position: the press does not have to land on it.
  world.Tap({700, 500});
  EXPECT_TRUE(drag->completed);
  EXPECT_FALSE(box->activeSelf());
  drag->Show();
  // Longer than the delay, so a Show that still worked would be visible by now.
  world.Run(1.0f);
  EXPECT_FALSE(box->activeSelf()) << "after a press, Show does nothing";
}

// A Show on an inactive object is dropped, not postponed: switching the object on afterwards does
// not bring the hint up.
TEST_F(TutorialStepsTest, DragHandOnAnInactiveObjectDoesNotShow) {
  GameObject* root = GameObject::Create<RectTransform>("DragHint", canvas);
  GameObject* box = GameObject::Create<RectTransform>("Graphics", root->transform());
  auto* drag = root->AddComponent<DragHand>([&](DragHand& d) { d.container = box; });
  root->SetActive(false);
  drag->Show();
  root->SetActive(true);
  // Again longer than the delay, which gives a postponed Show the time to appear.
  world.Run(1.0f);
  EXPECT_FALSE(box->activeSelf());
}

TEST_F(TutorialStepsTest, TouchDetectorReportsPressesOnIt) {
  RectTransform* rt = Box("Detector", canvas, {100, 100}, {100, 100});
  rt->gameObject()->AddComponent<Image>();
  auto* detector = rt->gameObject()->AddComponent<TouchDetector>();
  int touches = 0;
  detector->OnTouch.AddListener([&] { ++touches; });
  world.null.input.PressAt({100, 100});
  world.Step();
  EXPECT_EQ(touches, 1) << "on the press, before any release";
  world.null.input.ReleaseAt({100, 100});
  world.Step();
  // Outside the detector's 100 by 100 box, so the count must stay at 1.
  world.Tap({500, 500});
  EXPECT_EQ(touches, 1);
}

}  // namespace
