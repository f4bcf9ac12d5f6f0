#include "Scripts/Scenes/Menus/MenuTutorial.h"

#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/TutorialManager.h"
#include "Scripts/Scenes/TutorialBuild.h"
#include "Scripts/Scenes/UiBuild.h"
#include "Scripts/Tutorial/MainScreenTutorialInitializer.h"
#include "Scripts/Tutorial/MenuHandObjective.h"
#include "Scripts/Tutorial/TutorialHand.h"
#include "Scripts/Tutorial/TutorialVoice.h"
#include "engine/core/GameObject.h"

using namespace engine;
using namespace UiBuild;
using namespace TutorialBuild;

namespace {

// The menus are full of texts (the name plate, the stage names, the mode labels, the locked-mode
// bubble): a message riding on the ring would run over one of them. The menu hands' message is a
// caption along the top of the screen instead, between the corner buttons, where no menu writes.
constexpr float kMenuRing = 260, kMenuHand = 200;
constexpr float kCaptionMargin = 240;  // clear of the back button in the top left corner
constexpr float kCaptionTop = 16, kCaptionHeight = 100;
TutorialHand* MenuHandTemplate(const char* key) {
  RectTransform* root = TemplateElement("TutorialHand", {0, 0});
  root->SetAnchors({0, 0}, {1, 1});  // fills the layer it is laid on
  root->gameObject()->AddComponent<TutorialVoice>([&](TutorialVoice& v) { v.key = key; });
  Ring r = RingAndHand(root, kMenuRing, kMenuHand);
  RectTransform* caption = Element("Message", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -kCaptionTop}, {0, kCaptionHeight});
  caption->SetOffsetMin({kCaptionMargin, caption->offsetMin().y});
  caption->SetOffsetMax({-kCaptionMargin, caption->offsetMax().y});
  Text* text = Label(caption, key, 72);
  text->autoSize = true;
  text->fontSizeMin = 30;
  text->fontSizeMax = 72;
  text->wordWrapping = false;
  return MakeHand(root, r, text);
}

}  // namespace

MainScreenTutorialInitializer* BuildMainScreenTutorial(const MainScreenTutorialTargets& targets) {
  GameObject* stepsGo = GameObject::Create("MainScreenTutorialSteps");
  auto* manager = stepsGo->AddComponent<TutorialManager>(
      [&](TutorialManager& m) { m.objectiveContainer = stepsGo->transform(); });
  // The hands go on top of the menus.
  RectTransform* layer = targets.canvas ? Fill("TutorialLayer", targets.canvas) : nullptr;
  using Controls = std::function<std::vector<GameObject*>()>;
  struct StepDef {
    const char* name;
    const char* key;
    const std::function<GameObject*()>* find;
    const Controls* others;
    float delay;
  };
  for (const StepDef& s :
       {StepDef{"HandOnRoulette", "Tutorial_PickCharacter", &targets.roulette, nullptr, 0.8f},
        StepDef{"HandOnStage", "Tutorial_PickStage", &targets.stageCard, &targets.otherStageCards, 0.8f},
        StepDef{"HandOnMode", "Tutorial_PickMode", &targets.modeSlot, &targets.otherModes, 0.8f}}) {
    TutorialHand* tpl = MenuHandTemplate(s.key);
    std::function<GameObject*()> find = *s.find;
    GameObject::Create(s.name, stepsGo->transform())->AddComponent<MenuHandObjective>([&](MenuHandObjective& h) {
      h.hand = tpl;
      h.handParent = layer;
      h.findTarget = find;
      if (s.others) h.otherControls = *s.others;
      h.delay = s.delay;
      h.isRectObject = true;
      h.showCircle = true;
      h.showText = true;
    });
  }
  GameObject* initGo = GameObject::Create("MainScreenTutorial");
  return initGo->AddComponent<MainScreenTutorialInitializer>([&](MainScreenTutorialInitializer& m) {
    m.tutorialManager = manager;
    m.mainScreen = targets.mainScreen;
    m.menuManager = targets.menuManager;
    m.goToSelectCharacter = targets.goToSelectCharacter;
  });
}
