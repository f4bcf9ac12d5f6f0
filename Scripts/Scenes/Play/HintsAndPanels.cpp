#include "Scripts/Scenes/Play/HintsAndPanels.h"

#include "Scripts/Audio/SceneSounds.h"
#include "Scripts/CameraDrag.h"
#include "Scripts/CompletedPanel.h"
#include "Scripts/Content/GameContent.h"
#include "Scripts/DialoguesCreator.h"
#include "Scripts/FakePakage/ConstantBehaviours/SceneMotion.h"
#include "Scripts/Gameplay/ClueItenMovement.h"
#include "Scripts/Gameplay/CluesSystem.h"
#include "Scripts/Gameplay/DialogueController.h"
#include "Scripts/Gameplay/DialoguePopup.h"
#include "Scripts/Gameplay/FlashlightMode.h"
#include "Scripts/Gameplay/HintInvitation.h"
#include "Scripts/Gameplay/HintRing.h"
#include "Scripts/Gameplay/Item.h"
#include "Scripts/Gameplay/LookAroundHint.h"
#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/Gameplay/RightBar.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/ParentSettings.h"
#include "Scripts/Menues/TextPanel.h"
#include "Scripts/Scenes/Play/PlayTutorial.h"
#include "Scripts/Scenes/UiBuild.h"
#include "Scripts/Scenes/UiSprites.h"
#include "Scripts/SinScale.h"
#include "Scripts/Tutorial/DragHand.h"
#include "Scripts/Tutorial/TutorialArrow.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"

using namespace engine;
using namespace UiBuild;

namespace HintsAndPanels {

namespace {
using Varnock::Skelby::SceneSounds::Sound;

RectTransform* RoundButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, float size,
                           Color color, SpritePtr icon, std::function<void()> onClick) {
  RectTransform* rt = Element(name, parent, anchor, anchor, {0.5f, 0.5f}, pos, {size, size});
  AddImage(rt, UiSprites::Disc(192), color);
  RectTransform* ic = Fill("Icon", rt, size * 0.2f);
  Image* img = AddImage(ic, std::move(icon));
  img->raycastTarget = false;
  AddButton(rt, std::move(onClick));
  AddRectCollider(rt);
  return rt;
}
}  // namespace

namespace {
// The play scenes an engine builds share one set of dialogues, read the first time one is built.
struct SharedDialogues {
  SharedDialogues() : creator(std::make_shared<DialoguesCreator>()) { creator->RefreshKeys(); }
  std::shared_ptr<DialoguesCreator> creator;
};
}  // namespace

std::shared_ptr<DialoguesCreator> Dialogues() { return Engine::Get().State<SharedDialogues>().creator; }

void ConnectCamera(const PlaySceneParts& parts, CameraDrag* camera) {
  if (parts.clues) parts.clues->cameraDragController = camera;
  if (parts.flashlightMode) parts.flashlightMode->camDrag = camera;
  if (parts.lookAround) parts.lookAround->camera = camera;
}

Button* BuildRightBar(RectTransform* rightBar) {
  rightBar->gameObject()->AddComponent<RightBar>();
  // The glow that the button breathes in when it invites a tap, behind it.
  RectTransform* glowRt = Element("HintGlow", rightBar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 240});
  Image* glow = AddImage(glowRt, UiSprites::SoftDisc(256), Color(1.0f, 0.9f, 0.45f, 0));
  glow->raycastTarget = false;
  RectTransform* hint = RoundButton("HintButton", rightBar, {0.5f, 0.5f}, {0, 0}, 150, Color(1.0f, 0.78f, 0.2f, 1),
                                    UiSprites::HintIcon(), nullptr);
  SinScale* pulse = SceneMotion::AddPulse(hint->gameObject(), 1.06f, 1.5f);
  Varnock::Skelby::SceneSounds::OnClick(hint->gameObject(), "Sfx_Hint");
  hint->gameObject()->AddComponent<HintInvitation>([&](HintInvitation& h) {
    h.restingPulse = pulse;
    h.glow = glow;
    h.idleSeconds = static_cast<float>(ParentSettings::Load().hintDelaySeconds);
  });
  return hint->GetComponent<Button>();
}

void Build(PlaySceneParts& parts) {
  GameManager* gm = GameManager::Instance.get();
  SceneLevelInfo* level = gm ? gm->currentLevel : nullptr;

  // The flashlight: darkness with a soft hole, as one picture that follows the light spot.
  GameObject* flashGo = GameObject::Create("Flashlight");
  GameObject* zone = GameObject::Create("LightZone", flashGo->transform());
  zone->transform()->SetLocalScale({3.2f, 3.2f, 1});
  zone->transform()->SetPosition({0, 0, 0});
  zone->AddComponent<SpriteRenderer>([](SpriteRenderer& sr) {
    sr.sprite = UiSprites::Darkness();
    sr.sortingOrder = 400;  // above every placed object; flights are drawn after the world
  });
  auto* flashlight = flashGo->AddComponent<FlashlightMode>([&](FlashlightMode& f) {
    f.lightZone = zone;
    f.offset = {0, 1.4f, 0};
    f.smooth = 9;
    // A press the touch detector still takes for a tap leaves the light where it is, so an object
    // inside the light is found without the light jumping off it.
    f.tolerance = parts.tapTolerance;
    f.flashlightOnSfx = Sound("Sfx_FlashlightOn");
  });
  flashGo->SetActive(false);
  parts.flashlight = flashGo;

  // Hints: the shake, and the ring of light around the shaken object once the camera is there.
  GameObject* cluesGo = GameObject::Create("Clues");
  GameObject* ringGo = GameObject::Create("HintRing", cluesGo->transform());
  auto* ringLight = ringGo->AddComponent<SpriteRenderer>([](SpriteRenderer& sr) {
    sr.sprite = UiSprites::GlowRing(256);
    sr.sortingOrder = 300;  // above every placed object, below the flashlight's darkness
  });
  auto* ring = cluesGo->AddComponent<HintRing>([&](HintRing& r) {
    r.ring = ringLight;
    r.delay = CameraDrag::kGlideSeconds;
  });
  auto* shaker = cluesGo->AddComponent<ClueItenMovement>([&](ClueItenMovement& m) {
    m.shakeAngle = 24;
    m.intertvaleTime = 0.6f;
    m.shakeSfx = Sound("Sfx_Shake");
    m.ring = ring;
  });
  auto* clues = cluesGo->AddComponent<CluesSystem>([&](CluesSystem& c) {
    c.itemsContainer = parts.items;
    c.objectiveBar = parts.objectives;
    c.background = parts.background;
    c.movement = shaker;
    c.flashlight = flashlight;
  });
  HintInvitation* invitation = parts.hintButton ? parts.hintButton->GetComponent<HintInvitation>() : nullptr;
  if (parts.hintButton) {
    Ref<CluesSystem> hinting(clues);
    Ref<HintInvitation> inviting(invitation);
    parts.hintButton->onClick.AddListener([hinting, inviting] {
      if (inviting) inviting->Restart();
      if (hinting) hinting->ShowClue();
    });
  }
  if (invitation) {
    invitation->objectiveBar = parts.objectives;
    Ref<HintInvitation> inviting(invitation);
    parts.objectives->OnFind.AddListener([inviting](Item*, int) {
      if (inviting) inviting->Restart();
    });
  }
  parts.clues = clues;
  parts.flashlightMode = flashlight;

  // The completion panel in two layers about the dialogue popup: its black side bars below it,
  // so that they frame the end dialogue and its portrait and never cover them; its buttons above
  // it, so that they stay whole and in reach while the end dialogue shows. The end dialogue's own
  // portrait shows the character; the panel's character element is empty and only times the
  // first of its pop-ups.
  RectTransform* panel = Fill("CompletedPanel", parts.canvas);
  RectTransform* blackLeft = Element("BlackLeft", panel, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {420, 0});
  AddImage(blackLeft, nullptr, Color(0.08f, 0.08f, 0.16f, 0.92f));
  RectTransform* blackRight = Element("BlackRight", panel, {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {420, 0});
  AddImage(blackRight, nullptr, Color(0.08f, 0.08f, 0.16f, 0.92f));

  RectTransform* popupRoot = Fill("DialogueLayer", parts.canvas);
  DialogueController* dialogue = BuildDialoguePopup(popupRoot);
  dialogue->dialoguesCreator = Dialogues();
  dialogue->openDialogueSfx = Sound("Sfx_DialogueOpen");
  dialogue->closeDialogueSfx = Sound("Sfx_DialogueClose");
  if (dialogue->dialogue) dialogue->dialogue->changeDialogueSfx = Sound("Sfx_DialoguePage");
  if (gm)
    for (CharacterInfo* c : gm->CharacterLevels) dialogue->characters.push_back({c->CharacterName, c->image});
  parts.dialogue = dialogue;

  // The buttons stand under the end dialogue's portrait (the left third of the screen), clear of
  // its bubble.
  RectTransform* front = Fill("CompletedButtons", parts.canvas);
  RectTransform* character = Element("Character", front, {0.165f, 0}, {0.165f, 0}, {0.5f, 0}, {0, 0}, {0, 0});
  RectTransform* home = RoundButton("HomeButton", front, {0.165f, 0}, {-105, 110}, 180, Color(0.35f, 0.62f, 0.95f, 1),
                                    UiSprites::HomeIcon(), nullptr);
  RectTransform* next = RoundButton("NextButton", front, {0.165f, 0}, {105, 110}, 180, Color(0.36f, 0.78f, 0.36f, 1),
                                    UiSprites::NextIcon(), nullptr);
  for (RectTransform* waiting : {character, home, next}) waiting->gameObject()->SetActive(false);
  Varnock::Skelby::SceneSounds::OnShow(character->gameObject(), "Sfx_PanelPop");
  Varnock::Skelby::SceneSounds::OnClick(home->gameObject(), "Sfx_ButtonBack");
  Varnock::Skelby::SceneSounds::OnClick(next->gameObject(), "Sfx_Button");
  auto* completed = panel->gameObject()->AddComponent<CompletedPanel>([&](CompletedPanel& p) {
    p.mcTransform = character;
    p.homeButton = home->gameObject();
    p.nextButton = next->gameObject();
    p.dialogueController = dialogue;
    p.leftBar = parts.leftBar;
    p.rightBar = parts.rightBar;
    p.blackLeftBar = blackLeft;
    p.blackRightBar = blackRight;
    // A pop with a small overshoot.
    p.mcCurve = AnimationCurve({Keyframe(0, 0, 0, 2.6f), Keyframe(0.7f, 1.1f, 0, 0), Keyframe(1, 1, 0, 0)});
  });
  parts.completed = completed;
  Ref<CompletedPanel> done(completed);
  home->GetComponent<Button>()->onClick.AddListener([done] {
    if (done) done->GoHome();
  });
  next->GetComponent<Button>()->onClick.AddListener([done] {
    if (done) done->NextLevel();
  });
  panel->gameObject()->SetActive(false);
  Varnock::Skelby::SceneSounds::OnShow(panel->gameObject(), "Sfx_LevelComplete");  // the fanfare

  // Wiring the scene leaves open: voices speak once the start dialogue is closed, the flashlight
  // comes on then too, and the completion panel opens when everything was found.
  Ref<ObjectiveBar> bar(parts.objectives);
  Ref<FlashlightMode> light(flashlight);
  Ref<GameObject> flashObj(flashGo);
  Ref<HintInvitation> inviting(invitation);
  dialogue->onHideFirstMessage.AddListener([bar, light, flashObj, inviting] {
    if (bar) bar->ActiveVoice(true);
    if (light && flashObj && flashObj->activeInHierarchy()) light->Activate();
    if (inviting) inviting->Arm();
  });
  parts.objectives->OnComplete.AddListener([done] {
    if (done) done->Open();
  });

  // The tutorials: a drag hint in every level, the guided first level in the tutorial level. Both
  // keep to the picture right of the left bar (the first level's drag step, like the hint, shrunk
  // to fit a narrow window); the hint shows until the player has panned once.
  RectTransform* pictureArea = Fill("PictureArea", parts.canvas);
  PlaySceneParts hintParts = parts;
  hintParts.canvas = pictureArea;
  DragHand* drag = BuildDragHint(hintParts);
  auto* lookAround = pictureArea->gameObject()->AddComponent<LookAroundHint>([&](LookAroundHint& h) {
    h.leftBar = parts.leftBar;
    h.hint = drag;
    h.tapTolerance = parts.tapTolerance;
  });
  parts.lookAround = lookAround;
  if (level && level == GameContent::Instance().tutorialLevel()) {
    BuildGameplayTutorial(hintParts, clues, completed, drag);
    for (TutorialArrow* step : pictureArea->GetComponentsInChildren<TutorialArrow>(true))
      if (step->gameObject()->name == "DragArrow")
        lookAround->alsoFitted.emplace_back(static_cast<RectTransform*>(step->transform()));
  }
}

}  // namespace HintsAndPanels
