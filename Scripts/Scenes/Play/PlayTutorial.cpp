/*
 * Builds the drag hint and the first-level tutorial, and starts both when the dialogue's first
 * message is hidden. The tutorial's steps are child objects of one container that the manager is
 * given, while their graphics live elsewhere: the hand on a canvas in the world, the arrows in a
 * layer of the play canvas. Each step only points at its graphics, so these are built before the
 * step that uses them. Without a dialogue everything is still built, but nothing here starts it.
 */
#include "Scripts/Scenes/Play/PlayTutorial.h"

#include <functional>
#include <optional>
#include <vector>

#include "Scripts/CompletedPanel.h"
#include "Scripts/Gameplay/CluesSystem.h"
#include "Scripts/Gameplay/DialogueController.h"
#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/Managers/TutorialManager.h"
#include "Scripts/Scenes/LayoutDirection.h"
#include "Scripts/Scenes/TutorialBuild.h"
#include "Scripts/Scenes/UiBuild.h"
#include "Scripts/Scenes/UiSprites.h"
#include "Scripts/Tutorial/ArrowObjective.h"
#include "Scripts/Tutorial/DragHand.h"
#include "Scripts/Tutorial/GameplayTutorialInitializer.h"
#include "Scripts/Tutorial/HandTutorialObjective.h"
#include "Scripts/Tutorial/TutorialArrow.h"
#include "Scripts/Tutorial/TutorialHand.h"
#include "Scripts/Tutorial/TutorialSprites.h"
#include "Scripts/Tutorial/TutorialVoice.h"
#include "Scripts/Tutorial/WaitForObjective.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

using namespace engine;
using namespace UiBuild;
using namespace TutorialBuild;

namespace {

const Color kBubble(0.24f, 0.2f, 0.5f, 0.94f);
const Color kArrow(1.0f, 0.62f, 0.18f, 1);

// Slides its object back and forth while it is shown: the finger of a drag hint.
class SlideLoop : public Behaviour {
  ENGINE_COMPONENT(SlideLoop)
 public:
  // Distance from the resting place to the far end of the slide, in the parent's units. One way
  // takes `seconds`, so with the defaults a full swing there and back lasts 2.2 seconds.
  Vector2 offset{240, 0};
  float seconds = 1.1f;

 protected:
  // The place the object has when it is enabled becomes its home, so it must be positioned before
  // this runs. Both ends of the slide are measured from there.
  void OnEnable() override {
    Vector3 home = transform()->localPosition();
    home_ = home;
    Tweens::LocalMove(transform(), {home.x + offset.x, home.y + offset.y, home.z}, seconds)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
  }
  // The loop has no end of its own, so it is killed before the position is restored; otherwise it
  // would go on moving the object. Going back home matters for the next OnEnable, which would take
  // a half-finished slide as the new home and drift further each time.
  void OnDisable() override {
    Tweens::Kill(transform());  // the finger's transform is the tween's target
    transform()->SetLocalPosition(home_);
  }

 private:
  Vector3 home_;
};

// For pictures that only show something: they take no raycasts, so a press goes through to
// whatever lies beneath.
Image* Picture(RectTransform* rt, SpritePtr sprite, Color color = Color::white()) {
  Image* img = AddImage(rt, std::move(sprite), color);
  img->raycastTarget = false;
  return img;
}

// A hand template for an object of the scene: the message rides above the ring.
TutorialHand* HandTemplate(const char* key, float ringSize, float handHeight) {
  RectTransform* root = TemplateElement("TutorialHand", {0, 0});
  root->gameObject()->AddComponent<TutorialVoice>([&](TutorialVoice& v) { v.key = key; });
  Ring r = RingAndHand(root, ringSize, handHeight);
  // Anchored to the ring's top edge with its own pivot at the bottom, so the message grows
  // upwards, away from the target. All its sizes follow the ring: for a ring of 190 the gap is
  // 22.8, the box 760 by 95 and the text 57.
  RectTransform* label = Element("Message", r.mark, {0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {0, ringSize * 0.12f},
                                 {ringSize * 4, ringSize * 0.5f});
  return MakeHand(root, r, Label(label, key, ringSize * 0.3f));
}

// An arrow step's graphics: a message in a bubble and an arrow, under `parent`, hidden.
// `more` adds further graphics before the arrow records its images' colours.
TutorialArrow* MakeArrow(const std::string& name, Transform* parent, Vector2 anchor, Vector2 bubblePos,
                         std::optional<Vector2> arrowPos, float arrowAngle, const char* key,
                         const std::function<void(RectTransform*)>& more = nullptr) {
  RectTransform* root = Fill(name, parent);
  root->gameObject()->AddComponent<TutorialVoice>([&](TutorialVoice& v) { v.key = key; });
  RectTransform* bubble = Element("Bubble", root, anchor, anchor, {0.5f, 0.5f}, bubblePos, {760, 150});
  Image* bubbleImage = AddImage(bubble, UiSprites::RoundedRect(40), kBubble, true);
  bubbleImage->raycastTarget = false;
  RectTransform* message = Fill("Message", bubble, 18);
  Text* text = Label(message, key, 52);
  // The text may shrink from 52 down to 24, so that a longer translation still fits in the bubble,
  // whose inset of 18 leaves 724 by 114.
  text->autoSize = true;
  text->fontSizeMin = 24;
  text->fontSizeMax = 52;
  // With no arrow position there is no arrow and the angle goes unused; the caller then draws its
  // own pointer through `more`.
  if (arrowPos) {
    RectTransform* arrow = Element("Arrow", root, anchor, anchor, {0.5f, 0.5f}, *arrowPos, {220, 138});
    arrow->SetEulerAngles({0, 0, arrowAngle});
    Picture(arrow, TutorialSprites::Arrow(), kArrow);
    LayoutDirection::MarkPointing(arrow);
  }
  if (more) more(root);
  return root->gameObject()->AddComponent<TutorialArrow>([&](TutorialArrow& a) { a.message = text; });
}

// Two arrows apart and a finger sliding between them: "drag the picture".
void DragPicture(RectTransform* parent, Vector2 anchor, Vector2 centre, std::vector<Ref<Image>>* images) {
  // The arrow sprite points right as it is, so the left one is turned by half a circle. For a
  // centre at x = 60 the arrows stand at -190 and 310.
  for (int side : {-1, 1}) {
    RectTransform* arrow = Element(side < 0 ? "ArrowLeft" : "ArrowRight", parent, anchor, anchor, {0.5f, 0.5f},
                                   {centre.x + side * 250.0f, centre.y}, {150, 94});
    arrow->SetEulerAngles({0, 0, side < 0 ? 180.0f : 0.0f});
    Image* img = Picture(arrow, TutorialSprites::Arrow(), kArrow);
    // The list is optional: the drag hint needs the images for its component, the tutorial step
    // passes null.
    if (images) images->emplace_back(img);
  }
  // The pivot is the fingertip, so the position is that of the tip. It starts 120 left of the
  // centre and the default slide of 240 ends 120 right of it: for a centre at x = 60 it runs from
  // -60 to 180, clear of the arrows' inner ends at -115 and 235.
  RectTransform* finger = Element("Finger", parent, anchor, anchor, TutorialSprites::HandTip(),
                                  {centre.x - 120, centre.y}, {128, 160});
  Image* img = Picture(finger, TutorialSprites::Hand());
  if (images) images->emplace_back(img);
  finger->gameObject()->AddComponent<SlideLoop>();
}

}  // namespace

DragHand* BuildDragHint(const HintsAndPanels::PlaySceneParts& parts) {
  RectTransform* root = Fill("DragHint", parts.canvas);
  // The graphics get a child of their own, so they can be switched off while the component on the
  // root stays active.
  RectTransform* container = Fill("Graphics", root);
  std::vector<Ref<Image>> images;
  DragPicture(container, {0.5f, 0.5f}, {60, -120}, &images);
  auto* drag = root->gameObject()->AddComponent<DragHand>([&](DragHand& d) {
    d.container = container->gameObject();
    d.images = images;
  });
  if (DialogueController* dialogue = parts.dialogue) {
    Ref<DragHand> ref(drag);
    dialogue->onHideFirstMessage.AddListener([ref] {
      if (ref) ref->Show();
    });
  }
  return drag;
}

GameplayTutorialInitializer* BuildGameplayTutorial(const HintsAndPanels::PlaySceneParts& parts, CluesSystem* clues,
                                                   CompletedPanel* panel, DragHand* dragHint) {
  // The hand lies on a scene object, so it lives in the world: it stays on the object while the
  // camera glides there or the player pans.
  GameObject* worldGo = GameObject::Create<RectTransform>("TutorialWorldCanvas");
  worldGo->AddComponent<Canvas>([&](Canvas& c) {
    c.renderMode = RenderMode::WorldSpace;
    c.worldCamera = parts.camera;
    c.sortingOrder = -1;  // under the play interface
  });
  auto* world = static_cast<RectTransform*>(worldGo->transform());
  world->SetSizeDelta({3200, 1800});
  // A hundred canvas units make one world unit: the canvas covers 32 by 18, and a ring of 190 is
  // 1.9 wide at a local scale of one.
  world->SetLocalScale({0.01f, 0.01f, 1});
  world->SetPosition({0, 0, 0});

  GameObject* stepsGo = GameObject::Create("GameplayTutorialSteps");
  // The manager's own object is the container, so every step below has to be created as its child.
  // They are created in playing order: hand, wait, drag, hint button. Keep that order when adding
  // a step.
  auto* manager = stepsGo->AddComponent<TutorialManager>(
      [&](TutorialManager& m) { m.objectiveContainer = stepsGo->transform(); });

  // This is a template, not the hand that is seen; the step gets it together with the world canvas
  // as the parent for the hand.
  TutorialHand* handTpl = HandTemplate("Tutorial_TapObject", 190, 150);
  auto* handStep = GameObject::Create("HandOnObject", stepsGo->transform())
                       ->AddComponent<HandTutorialObjective>([&](HandTutorialObjective& h) {
                         h.hand = handTpl;
                         h.handParent = world;
                         h.showCircle = true;
                         h.showText = true;
                       });
  GameObject::Create("WaitForFind", stepsGo->transform())->AddComponent<WaitForObjective>([&](WaitForObjective& w) {
    w.bar = parts.objectives;
  });

  RectTransform* layer = Fill("TutorialLayer", parts.canvas);
  // In place of a plain arrow, the drag step shows the finger sliding between two arrows.
  TutorialArrow* dragArrow = MakeArrow("DragArrow", layer, {0.5f, 0.5f}, {60, -300}, std::nullopt, 0, "Tutorial_Drag",
                                       [](RectTransform* root) {
                                         DragPicture(root, {0.5f, 0.5f}, {60, -120}, nullptr);
                                       });
  GameObject::Create("DragArrow", stepsGo->transform())->AddComponent<ArrowObjective>([&](ArrowObjective& a) {
    a.arrow = dragArrow;
  });
  // The hint button sits in the top right corner, 150 units square, 16 in from the edges.
  TutorialArrow* hintArrow = MakeArrow("HintArrow", layer, {1, 1}, {-600, -250}, Vector2{-290, -91}, 0,
                                       "Tutorial_Hint");
  // The button spans -166 to -16 from the right edge, with its centre 91 below the top. The arrow
  // is 220 wide and centred at -290, so its right end is at -180, 14 short of the button and level
  // with its middle.
  GameObject::Create("HintArrow", stepsGo->transform())->AddComponent<ArrowObjective>([&](ArrowObjective& a) {
    a.arrow = hintArrow;
  });

  // Kept outside the steps' container, so that it is not one of the manager's children.
  GameObject* initGo = GameObject::Create("GameplayTutorial");
  auto* init = initGo->AddComponent<GameplayTutorialInitializer>([&](GameplayTutorialInitializer& g) {
    g.cluesSystem = clues;
    g.tutorialManager = manager;
    g.objectiveBar = parts.objectives;
    g.handTutorial = handStep;
    if (dragHint) g.dragHand = dragHint->gameObject();
    g.completedPanel = panel;
  });
  // The steps begin once the player has heard the character's welcome.
  if (DialogueController* dialogue = parts.dialogue) {
    Ref<GameplayTutorialInitializer> ref(init);
    dialogue->onHideFirstMessage.AddListener([ref] {
      if (ref) ref->Initialize();
    });
  }
  return init;
}
