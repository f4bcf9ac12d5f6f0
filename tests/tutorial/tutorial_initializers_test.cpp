// The two first-run tutorials: which flags start them, what they start, and the flags they leave.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Scripts/CompletedPanel.h"
#include "Scripts/Gameplay/CluesSystem.h"
#include "Scripts/Gameplay/Item.h"
#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/Gameplay/UI_ItemSlot.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Managers/TutorialManager.h"
#include "Scripts/Scenes/Menus/MenuTutorial.h"
#include "Scripts/Tutorial/GameplayTutorialInitializer.h"
#include "Scripts/Tutorial/HandTutorialObjective.h"
#include "Scripts/Tutorial/MainScreenTutorialInitializer.h"
#include "Scripts/Tutorial/TutorialHand.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace engine;
using testing_support::TestWorld;

// Checks both initializers in small worlds built in code. Each test first writes or deletes the
// flags it depends on, so no result rests on what an earlier test stored, then assembles its
// objects and lets simulated frames or seconds pass. Where the sequence itself is under test,
// CountingStep reports starts through a counter held by the test or by PlayScene, and the test
// ends the step with Finish. The gameplay tests share PlayScene, while the main screen tests wire
// their own menus, once with a fake menu manager and once with real buttons that are tapped.
class CountingStep : public TutorialObjective {
  ENGINE_COMPONENT(CountingStep)
 public:
  // Has to be set before the step starts, because Initialize increments through it without a null
  // check. The int belongs to the test and must outlive the step.
  int* starts = nullptr;
  void Initialize() override { ++*starts; }
  void Finish() { Complete(); }
};

// An empty value removes the key instead of storing 0, so a case can tell "never saved" from
// "saved as 0": only the first makes GetInt return the caller's default.
void SetFlag(const char* key, std::optional<int> value) {
  if (value) PlayerPrefs::SetInt(key, *value);
  else PlayerPrefs::DeleteKey(key);
}

SpritePtr Square() {
  Bitmap b;
  b.width = b.height = 4;
  // 4 x 4 pixels of 4 bytes each make 64 bytes, and 255 in all of them gives opaque white.
  b.rgba.assign(64, 255);
  return Sprites::FromBitmap(std::move(b), "square");
}

// A play scene cut down to what the gameplay tutorial touches: a background, two placed objects,
// a bar whose one slot wants the second, hints, a drag hint, a completion panel and the steps.
struct PlayScene {
  // Needs a live TestWorld. The last step keeps the address of lastStarts, so a PlayScene must
  // stay where it was built and not be copied or moved.
  PlayScene() {
    GameObject* bg = GameObject::Create("Background");
    bg->transform()->SetLocalScale({100, 100, 1});  // 4 px at 100 per unit, scaled to 4 units
    background = bg->AddComponent<SpriteRenderer>([](SpriteRenderer& sr) { sr.sprite = Square(); });
    GameObject* items = GameObject::Create("Items");
    for (const char* id : {"Apple", "Ball"}) {
      GameObject* go = GameObject::Create(id, items->transform());
      // The first letter picks the place: Apple goes to x -0.2 and Ball to x 0.3.
      go->transform()->SetPosition({id[0] == 'A' ? -0.2f : 0.3f, 0.1f, 0});
      Item* item = go->AddComponent<Item>([&](Item& i) { i.id = id; });
      item->SetActive(true);
      // Order matters: placed[0] is Apple and placed[1] is Ball, and both the slot below and the
      // tests rely on these indices.
      placed.push_back(item);
    }
    GameObject* barGo = GameObject::Create<RectTransform>("Bar");
    bar = barGo->AddComponent<ObjectiveBar>();
    GameObject* slotGo = GameObject::Create<RectTransform>("Slot", barGo->transform());
    // Ball is the one object a slot asks for, so Apple is a decoy: a hint that ignored the bar
    // could choose it and fail the test.
    slotGo->AddComponent<UI_ItemSlot>()->SetItem(placed[1]);
    clues = GameObject::Create("Clues")->AddComponent<CluesSystem>([&](CluesSystem& c) {
      c.itemsContainer = items->transform();
      c.objectiveBar = bar;
      c.background = background;
    });
    dragHand = GameObject::Create("DragHint");
    panel = GameObject::Create<RectTransform>("Panel")->AddComponent<CompletedPanel>();

    GameObject* steps = GameObject::Create("Steps");
    GameObject* handTemplate = GameObject::Create("HandTemplate");
    auto* handPicture = handTemplate->AddComponent<TutorialHand>();
    handTemplate->SetActive(false);
    // Created under the container before "Last", which makes it step 0, since the manager runs
    // steps in hierarchy order.
    hand = GameObject::Create("Hand", steps->transform())
               ->AddComponent<HandTutorialObjective>([&](HandTutorialObjective& h) { h.hand = handPicture; });
    last = GameObject::Create("Last", steps->transform())->AddComponent<CountingStep>([&](CountingStep& s) {
      s.starts = &lastStarts;
    });
    manager = GameObject::Create("Tutorial")->AddComponent<TutorialManager>([&](TutorialManager& m) {
      m.objectiveContainer = steps->transform();
    });
    // Built last because it takes references to nearly everything made above.
    initializer = GameObject::Create("Initializer")
                      ->AddComponent<GameplayTutorialInitializer>([&](GameplayTutorialInitializer& g) {
                        g.cluesSystem = clues;
                        g.tutorialManager = manager;
                        g.objectiveBar = bar;
                        g.handTutorial = hand;
                        g.dragHand = dragHand;
                        g.completedPanel = panel;
                      });
  }
  SpriteRenderer* background = nullptr;
  std::vector<Item*> placed;
  ObjectiveBar* bar = nullptr;
  CluesSystem* clues = nullptr;
  GameObject* dragHand = nullptr;
  CompletedPanel* panel = nullptr;
  HandTutorialObjective* hand = nullptr;
  CountingStep* last = nullptr;
  int lastStarts = 0;
  TutorialManager* manager = nullptr;
  GameplayTutorialInitializer* initializer = nullptr;
};

// Follows one full run on the clock: nothing at 0.9 s, hint and first step by 1.05 s, and the flag
// only after the last step ends.
TEST(GameplayTutorialInitializer, RunsOnceHintFirstThenStepsAndSetsTheFlag) {
  TestWorld world;
  SetFlag(SaveKey::GAMEPLAY_TUTORIAL, std::nullopt);
  PlayScene scene;
  scene.initializer->Initialize();
  scene.initializer->Initialize();  // a second call changes nothing
  EXPECT_TRUE(scene.initializer->alreadyInitialize);
  EXPECT_FALSE(scene.dragHand->activeSelf()) << "no drag hint during the tutorial";
  // 0.9 s here and 0.15 s below bracket the one second wait from both sides, so a start that is
  // too early or too late fails.
  world.Run(0.9f);
  EXPECT_EQ(scene.clues->lastItem(), nullptr) << "waits a second first";
  EXPECT_EQ(scene.manager->currentObjectiveIndex, -1);
  world.Run(0.15f);

  // The hint chose the wanted object and the hand went to it.
  ASSERT_EQ(scene.clues->lastItem(), scene.placed[1]);
  EXPECT_EQ(scene.hand->target.get(), scene.placed[1]->gameObject());
  EXPECT_FALSE(scene.hand->isRectObject);
  EXPECT_FALSE(scene.hand->getCenter);
  EXPECT_EQ(scene.manager->currentObjectiveIndex, 0);
  EXPECT_TRUE(scene.panel->hideNextButton);
  // The default of -5 is a value the tutorial does not store, so getting it back shows that the
  // key is still absent, not merely 0.
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKey::GAMEPLAY_TUTORIAL, -5), -5) << "not before the end";

  // The hand step (it ends only through its event here), then the last one.
  scene.hand->OnComplete.Invoke();
  // Ending the hand step makes the manager start the next one in the same call; no frame has to
  // pass.
  EXPECT_EQ(scene.lastStarts, 1);
  scene.last->Finish();
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKey::GAMEPLAY_TUTORIAL, 0), 1);
  scene.initializer->Initialize();
  // Longer than the one second wait, so a second run would have had time to start and raise
  // lastStarts to 2.
  world.Run(1.5f);
  EXPECT_EQ(scene.lastStarts, 1) << "the tutorial ran once";
}

// 2 and -1 are here beside 1 to pin the rule as "not zero": a test for exactly 1, or for a
// positive value, would let one of them through.
TEST(GameplayTutorialInitializer, AnyFlagButZeroSwitchesItOff) {
  for (int flag : {1, 2, -1}) {
    SCOPED_TRACE(flag);
    TestWorld world;
    SetFlag(SaveKey::GAMEPLAY_TUTORIAL, flag);
    PlayScene scene;
    scene.initializer->Initialize();
    world.Run(1.5f);
    // A refused start switches off the initializer's own object and leaves the drag hint, the
    // panel and the stored flag as they were.
    EXPECT_FALSE(scene.initializer->gameObject()->activeSelf());
    EXPECT_TRUE(scene.dragHand->activeSelf()) << "the drag hint stays available";
    EXPECT_EQ(scene.clues->lastItem(), nullptr);
    EXPECT_EQ(scene.manager->currentObjectiveIndex, -1);
    EXPECT_FALSE(scene.panel->hideNextButton);
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKey::GAMEPLAY_TUTORIAL, 0), flag);
  }
}

// Stands in for the menu manager: its start step pushes the main screen.
class FakeMenus : public Behaviour {
  ENGINE_COMPONENT(FakeMenus)
 public:
  // Owned by the test and used without a null check, so it has to be set as the component is
  // added.
  std::vector<std::string>* events = nullptr;
  // Records a different word when called before Start has run, which turns a wrong order into a
  // visible mismatch in the events list.
  void GoToSelectCharacter() { events->push_back(pushed ? "select" : "select-before-main"); }

 protected:
  void Start() override {
    pushed = true;
    events->push_back("main");
  }
  bool pushed = false;
};

// The tutorial runs only when the gameplay flag is exactly 1 and the main scene flag is 0 or
// absent. So {2, 0} does not run, although 2 also counts as done for the gameplay tutorial.
TEST(MainScreenTutorialInitializer, FlagsDecideAndTheMenuManagerStartsFirst) {
  struct Case {
    std::optional<int> gameplay, mainScene;
    bool runs;
  };
  for (const Case& c :
       {Case{1, std::nullopt, true}, Case{1, 0, true}, Case{std::nullopt, std::nullopt, false}, Case{0, 0, false},
        Case{1, 1, false}, Case{0, 1, false}, Case{2, 0, false}, Case{-1, 0, false}}) {
    // -99 in the trace stands for a flag that is not stored.
    SCOPED_TRACE(testing::Message() << c.gameplay.value_or(-99) << "/" << c.mainScene.value_or(-99));
    TestWorld world;
    SetFlag(SaveKey::GAMEPLAY_TUTORIAL, c.gameplay);
    SetFlag(SaveKey::MAIN_SCENE_TUTORIAL, c.mainScene);
    std::vector<std::string> events;
    int starts = 0;
    GameObject* steps = GameObject::Create("Steps");
    // The step sits on the container object itself, which the manager searches along with the
    // children.
    auto* step = steps->AddComponent<CountingStep>([&](CountingStep& s) { s.starts = &starts; });
    auto* manager = GameObject::Create("Tutorial")->AddComponent<TutorialManager>([&](TutorialManager& m) {
      m.objectiveContainer = steps->transform();
    });
    // Made before the menu manager on purpose: the order must not depend on creation.
    GameObject* initGo = GameObject::Create("Initializer");
    GameObject* menusGo = GameObject::Create("Menus");
    auto* init = initGo->AddComponent<MainScreenTutorialInitializer>(
        [&](MainScreenTutorialInitializer& m) { m.tutorialManager = manager; });
    auto* menus = menusGo->AddComponent<FakeMenus>([&](FakeMenus& m) { m.events = &events; });
    // The callback keeps a Ref and tests it before the call, so an empty reference is skipped.
    Ref<FakeMenus> menusRef(menus);
    init->goToSelectCharacter = [menusRef] {
      if (menusRef) menusRef->GoToSelectCharacter();
    };
    // A single frame must cover the menus' Start, the opening of the character screen and the
    // start of the first step.
    world.Step();
    if (c.runs) {
      EXPECT_EQ(events, (std::vector<std::string>{"main", "select"}));
      EXPECT_EQ(starts, 1);
      step->Finish();
      EXPECT_EQ(PlayerPrefs::GetInt(SaveKey::MAIN_SCENE_TUTORIAL, 0), 1);
    } else {
      EXPECT_EQ(events, (std::vector<std::string>{"main"}));
      EXPECT_EQ(starts, 0);
      // An absent flag gives -7 on both sides, so the comparison also proves that a refused run
      // did not create the key.
      EXPECT_EQ(PlayerPrefs::GetInt(SaveKey::MAIN_SCENE_TUTORIAL, -7), c.mainScene.value_or(-7));
    }
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKey::GAMEPLAY_TUTORIAL, -7), c.gameplay.value_or(-7)) << "never written here";
  }
}

// The built menu steps walk roulette, stage and mode, each press passed on to its button.
TEST(MainScreenTutorial, BuiltStepsPassEachPressToItsTarget) {
  TestWorld world;
  world.null.renderer.Resize(800, 600);
  SetFlag(SaveKey::GAMEPLAY_TUTORIAL, 1);
  SetFlag(SaveKey::MAIN_SCENE_TUTORIAL, 0);
  GameObject* canvasGo = GameObject::Create<RectTransform>("Canvas");
  canvasGo->AddComponent<Canvas>();
  std::vector<std::string> pressed;
  auto target = [&](const char* name, Vector2 pos) {
    auto* rt = static_cast<RectTransform*>(GameObject::Create<RectTransform>(name, canvasGo->transform())->transform());
    // With both anchors in the canvas corner, pos is measured from that corner, and the taps below
    // can use the same coordinates.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta({120, 120});
    rt->SetAnchoredPosition(pos);
    rt->gameObject()->AddComponent<Image>();
    rt->gameObject()->AddComponent<Button>()->onClick.AddListener([&pressed, name] { pressed.push_back(name); });
    return rt->gameObject();
  };
  GameObject* roulette = target("Roulette", {400, 300});
  GameObject* stage = target("Stage", {200, 150});
  GameObject* mode = target("Mode", {600, 450});
  int opened = 0;
  MainScreenTutorialTargets targets;
  targets.canvas = static_cast<RectTransform*>(canvasGo->transform());
  targets.goToSelectCharacter = [&] { ++opened; };
  // The targets are passed as functions, and these capture local variables by reference, so the
  // locals must live as long as the steps may ask.
  targets.roulette = [&] { return roulette; };
  targets.stageCard = [&] { return stage; };
  targets.modeSlot = [&] { return mode; };
  BuildMainScreenTutorial(targets);
  world.Step();
  EXPECT_EQ(opened, 1);
  // Each place is tapped twice. The first tap reaches the button directly; a second later the hand
  // covers it and passes the tap on, so every name appears twice in pressed, in step order.
  for (Vector2 at : {Vector2{400, 300}, Vector2{200, 150}, Vector2{600, 450}}) {
    world.Tap(at);  // before the hand is down: the target itself takes it (and that follows the step)
    world.Run(1.0f);
    world.Tap(at);
  }
  EXPECT_EQ(pressed, (std::vector<std::string>{"Roulette", "Roulette", "Stage", "Stage", "Mode", "Mode"}));
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKey::MAIN_SCENE_TUTORIAL, 0), 1);
}

}  // namespace
