/*
 * Registers the "Gameplay" scene and builds its objects in code: world, camera, play interface,
 * touch handling and level manager. Loading decodes the current level's pictures while a worker
 * draws the interface's own; Build then makes the objects and wires them together through pointers
 * set as each component is added. GameManager's currentLevel decides the background, and without a
 * level the scene is still built, with an empty one. Build runs in dependency order: the objective
 * bar takes the pieces made before it, the side panels take the bar, mirroring waits until the
 * interface is complete, and the LevelManager component comes near the end because it refers to
 * nearly all of it.
 */
#include "Scripts/Scenes/Play/GameplayScene.h"

#include <algorithm>
#include <string_view>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Audio/SceneSounds.h"
#include "Scripts/CameraDrag.h"
#include "Scripts/CollectedParticleController.h"
#include "Scripts/Content/GameContent.h"
#include "Scripts/CustomLocalizationText.h"
#include "Scripts/CustomScrollController.h"
#include "Scripts/Gameplay/DialogueController.h"
#include "Scripts/Gameplay/FlightLayer.h"
#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/Gameplay/Score.h"
#include "Scripts/Gameplay/UI_ItemSlot.h"
#include "Scripts/ItemsDetector.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/LevelManager.h"
#include "Scripts/Managers/TouchManager.h"
#include "Scripts/PlaySession.h"
#include "Scripts/RectCollider.h"
#include "Scripts/Scenes/LayoutDirection.h"
#include "Scripts/Scenes/Play/HintsAndPanels.h"
#include "Scripts/Scenes/Play/PlayControls.h"
#include "Scripts/Scenes/Play/PlayFeedback.h"
#include "Scripts/Scenes/UiBuild.h"
#include "Scripts/Scenes/UiSprites.h"
#include "Scripts/Tutorial/TutorialSprites.h"
#include "Scripts/UI_ItemSlotTextContainer.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using namespace UiBuild;

namespace GameplayScene {

namespace {
/// The pictures of the play interface drawn in code, drawn on a worker while the loading screen
/// plays: the first level's build would otherwise spend a third of a second on them in one frame.
void DrawInterfaceAhead() {
  UiSprites::DrawAhead([] {
    UiSprites::Darkness();
    UiSprites::GlowRing(256);
    UiSprites::GlowRing(128);
    UiSprites::SoftDisc(256);
    UiSprites::Ring(192, 22);
    UiSprites::Disc(192);
    UiSprites::Tick(96);
    UiSprites::Star(64);
    // The radii are those asked for below: 28 for both slot templates, 32 for their highlights, 36
    // for the left bar. Likewise Tick(96) and Star(64) repeat the arguments of the slot and
    // sparkle templates. A size changed in a builder should change here too, or the picture drawn
    // ahead is not the one the builder asks for.
    for (int radius : {28, 32, 36}) UiSprites::RoundedRect(radius);
    UiSprites::HomeIcon(128);
    UiSprites::NextIcon(128);
    UiSprites::HintIcon(128);
    UiSprites::PlusIcon(128);
    UiSprites::MinusIcon(128);
    UiSprites::WholePictureIcon(128);
    TutorialSprites::Hand();
    TutorialSprites::Arrow();
  });
}

const Color kPanel{1, 1, 1, 0.88f};
const Color kMargin{0.9f, 0.92f, 0.97f, 1};
const Color kInk{0.22f, 0.20f, 0.35f, 1};
const Color kHighlight{1.0f, 0.82f, 0.25f, 1};

using Varnock::Skelby::SceneSounds::Sound;

// Searches depth first, each child before that child's own children, and returns the first match;
// the root itself is not tested. Build uses it to find "NextArrow" and "NextButton" once the
// panels exist, and skips a null result, so renaming either object leaves its arrow unmarked
// without any error.
GameObject* FindDescendant(Transform* root, std::string_view name) {
  for (Transform* child : root->children()) {
    if (child->gameObject()->name == name) return child->gameObject();
    if (GameObject* found = FindDescendant(child, name)) return found;
  }
  return nullptr;
}

// Builds the picture slot that the objective bar receives as its slotTemplate. Later children draw
// over earlier ones, so the order here puts the highlight behind the picture and the tick on top.
// The highlight reaches 6 beyond the 170 square on each side (182 in all), while the picture is
// inset by 16, leaving 138 for it.
UI_ItemSlot* MakeSlotTemplate() {
  RectTransform* root = TemplateElement("ItemSlot", {170, 170});
  AddImage(root, UiSprites::RoundedRect(28), Color(1, 1, 1, 1), true);
  RectTransform* highlight = Fill("Highlight", root, -6);
  Image* completed = AddImage(highlight, UiSprites::RoundedRect(32), kHighlight, true);
  // The highlight and the tick start switched off, so a new slot looks unfound; the slot component
  // gets their images below to show them later.
  highlight->gameObject()->SetActive(false);
  RectTransform* pic = Fill("Picture", root, 16);
  Image* picture = AddImage(pic, nullptr);
  picture->preserveAspect = true;
  picture->raycastTarget = false;
  pic->gameObject()->AddComponent<Outline>([](Outline& o) {
    o.effectColor = Color(1, 1, 1, 1);
    o.effectDistance = {3, -3};
  });
  RectTransform* tick = Element("Tick", root, {1, 0}, {1, 0}, {1, 0}, {6, -6}, {64, 64});
  Image* check = AddImage(tick, UiSprites::Tick(96));
  tick->gameObject()->SetActive(false);
  return root->gameObject()->AddComponent<UI_ItemSlot>([&](UI_ItemSlot& s) {
    s.image = picture;
    s.CompletedImage = completed;
    s.CompletedCheckImage = check;
    s.checkSfx = Sound("Sfx_Check");
  });
}

// The word counterpart of MakeSlotTemplate: a wide slot with text behind a mask in place of a
// picture. Its tick is added to the root after the window, so it draws over the words and is not
// cut off by the mask.
UI_ItemSlot* MakeWideSlotTemplate() {
  RectTransform* root = TemplateElement("WordSlot", {250, 96});
  AddImage(root, UiSprites::RoundedRect(28), Color(1, 1, 1, 1), true);
  // Word slots stand 7.5 apart: a slimmer highlight keeps found ones from touching.
  RectTransform* highlight = Fill("Highlight", root, -3);
  Image* completed = AddImage(highlight, UiSprites::RoundedRect(32), kHighlight, true);
  highlight->gameObject()->SetActive(false);
  RectTransform* maskRt = Fill("Window", root, 12);
  maskRt->gameObject()->AddComponent<RectMask2D>();
  RectTransform* row = Element("Row", maskRt, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {600, 0});
  // The group must not control widths: each label keeps its own 226, and only its height follows
  // the row.
  auto* hlg = row->gameObject()->AddComponent<HorizontalLayoutGroup>([](HorizontalLayoutGroup& h) {
    h.spacing = 60;
    h.childControlWidth = false;
    h.childControlHeight = true;
    h.childForceExpandWidth = false;
    h.childAlignment = TextAnchor::MiddleLeft;
  });
  std::vector<Ref<Text>> texts;
  // The window is 250 - 2 * 12 = 226 wide and 96 - 2 * 12 = 72 tall, exactly one label. The copy
  // starts 226 + 60 = 286 from the left edge of the first, so at rest it lies outside the mask.
  // Both fit in the 600 wide row, as 226 + 60 + 226 = 512. Changing the slot's size or inset means
  // changing the label size with it.
  for (int i = 0; i < 2; ++i) {
    RectTransform* t = Element(i == 0 ? "Word" : "WordCopy", row, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {226, 72});
    Text* label = AddText(t, "", 44, kInk, TextAnchor::MiddleCenter);
    label->wordWrapping = false;
    label->bold = true;
    texts.emplace_back(label);
  }
  auto* container = root->gameObject()->AddComponent<UI_ItemSlotTextContainer>([&](UI_ItemSlotTextContainer& c) {
    c.moveSpeed = 60;
    c.hlg = hlg;
    c.mask = maskRt;
    c.texts = texts;
  });
  RectTransform* tick = Element("Tick", root, {1, 0}, {1, 0}, {1, 0}, {8, -8}, {52, 52});
  Image* check = AddImage(tick, UiSprites::Tick(96));
  tick->gameObject()->SetActive(false);
  // This slot has an itemDescription and no image, the reverse of the picture slot, so code
  // handling slots of both kinds has to allow for either field being unset.
  return root->gameObject()->AddComponent<UI_ItemSlot>([&](UI_ItemSlot& s) {
    s.itemDescription = container;
    s.CompletedImage = completed;
    s.CompletedCheckImage = check;
    s.checkSfx = Sound("Sfx_Check");
  });
}

// World space lets sparkles already in flight stay put when their emitter moves. At the highest
// speed and full lifetime one travels about 3.5 * 0.9 = 3.15 units. The sorting order 210 lies
// above the background (-1000) and below the side masks (500), so sparkles do not show over the
// masks.
GameObject* MakeParticleTemplate() {
  GameObject* t = GameObject::CreateTemplate("FindSparkles");
  t->AddComponent<ParticleSystem>([](ParticleSystem& p) {
    p.sprite = UiSprites::Star(64);
    p.burstCount = 14;
    p.startLifetime = 0.9f;
    p.startSize = 0.35f;
    p.startSpeedMin = 1.5f;
    p.startSpeedMax = 3.5f;
    p.startColor = Color(1.0f, 0.9f, 0.3f, 1);
    p.sortingOrder = 210;
    p.simulationSpace = ParticleSystem::SimulationSpace::World;
  });
  return t;
}
}  // namespace

void Register() {
  SceneManager::Register("Gameplay", {[](SceneLoadContext& ctx) {
                                        // The level on screen lets go of its background as the loading
                                        // screen covers it, before the next one is decoded.
                                        GameManager* gm = GameManager::Instance.get();
                                        // The interface's pictures start on their worker in the same
                                        // step, so a run of fixed frames loads in as many frames as before.
                                        GameContent::Instance().Preload(gm ? gm->currentLevel : nullptr, ctx, [] {
                                          DrawInterfaceAhead();
                                          LevelManager* lm = LevelManager::Instance.get();
                                          if (SpriteRenderer* bg = lm ? lm->background.get() : nullptr)
                                            bg->sprite = nullptr;
                                        });
                                        ctx.AddWait(UiSprites::DrawnAhead);
                                      },
                                      [] { Build(); },
                                      [] {
                                        GameManager* gm = GameManager::Instance.get();
                                        // The level is looked up again here, not carried over from
                                        // the load step. With no game manager it is null, and
                                        // ReleasePicturesExcept(nullptr) is the same call the menu
                                        // scene makes to let go of the last level's pictures.
                                        SceneLevelInfo* level = gm ? gm->currentLevel : nullptr;
                                        // The menus' vehicles and stage cards come back with the menus.
                                        GameContent::Instance().ReleaseMenuPictures(level);
                                        GameContent::Instance().ReleasePicturesExcept(level);
                                        if (auto* audio = Varnock::Skelby::AudioManager::Instance())
                                          audio->ReleaseIdleClips();
                                      }});
}

// Builds everything in one pass, and the order carries meaning: the canvas needs the camera, the
// camera drag needs the background with its sprite and scale already set, and mirroring must
// follow the last piece added to the canvas. A new interface piece belongs before the mirroring
// loop, or it keeps its left-to-right place in a mirrored layout.
void Build() {
  GameManager* gm = GameManager::Instance.get();
  SceneLevelInfo* level = gm ? gm->currentLevel : nullptr;
  if (level) GameContent::Instance().LoadPictures(level);  // already loaded by the scene load

  // World: camera, background (authored with the chosen level's, as the camera's limits read it
  // at creation), side masks, the container and the touch handling.
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  camGo->transform()->SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<Camera>([](Camera& c) {
    // Half the height of the view, so the camera shows 10.8 units from top to bottom. Against the
    // canvas's reference height of 1080, that makes 100 canvas units to one world unit at this
    // zoom.
    c.orthographicSize = 5.4f;
    c.cullingMask = FlightLayer::kWorldMask;  // flying objects are drawn after the interface
  });
  camGo->AddComponent<FlightLayer>();
  GameObject* touchGo = GameObject::Create("TouchManager");
  auto* touch = touchGo->AddComponent<TouchManager>();

  GameObject* bgGo = GameObject::Create("Background");
  bgGo->transform()->SetPosition({0, 0, 20});
  auto* background = bgGo->AddComponent<SpriteRenderer>([&](SpriteRenderer& sr) {
    sr.sortingOrder = -1000;
    if (level) sr.sprite = level->bgSprite;
  });
  if (level) {
    // Replaces the default position set above; z stays 20, behind the items' plane.
    bgGo->transform()->SetPosition({level->bgPosition.x, level->bgPosition.y, 20});
    bgGo->transform()->SetLocalScale({level->bgScale.x, level->bgScale.y, 0});
  }
  SpriteImport maskImport;
  maskImport.pixelsPerUnit = 4;  // one unit wide at scale 1
  SpritePtr maskSprite = UiSprites::White();
  SpritePtr unitMask = Sprites::FromRegion(maskSprite, {0, 0, 4, 4}, "mask", maskImport);
  Ref<Transform> masks[2];
  for (int i = 0; i < 2; ++i) {
    GameObject* m = GameObject::Create(i == 0 ? "MaskLeft" : "MaskRight");
    // From the one-unit sprite this gives a mask 40 wide and 200 tall, far taller than the 10.8
    // units in view. No position is set here; the level manager receives both transforms.
    m->transform()->SetLocalScale({40, 200, 1});
    m->AddComponent<SpriteRenderer>([&](SpriteRenderer& sr) {
      sr.sprite = unitMask;
      // Seen only about the objective bar, when the picture's edge comes up to the bar: the
      // bar's own pale colour there reads as a margin of the bar, not as a hole in the picture.
      sr.color = kMargin;
      // Above the background and the sparkles, so a mask hides whatever world picture with a lower
      // order runs under it.
      sr.sortingOrder = 500;
    });
    masks[i] = m->transform();
  }

  // The object exists early so that Items and Scenery can hang under it and be handed to other
  // parts; its LevelManager component is added only once those parts are ready.
  GameObject* lmGo = GameObject::Create("LevelManager");
  GameObject* items = GameObject::Create("Items", lmGo->transform());
  GameObject* scenery = GameObject::Create("Scenery", lmGo->transform());

  // Camera control: pans with the finger, pinches (or the mouse wheel) to zoom.
  const float tapTolerance = 28.0f * std::max(1.0f, Screen::height() / 1080.0f);
  GameObject* detectorGo = GameObject::Create("ItemsDetector");
  auto* detector = detectorGo->AddComponent<ItemsDetector>([&](ItemsDetector& d) {
    // The tolerance is 28 pixels on screens up to 1080 high and grows with the height above that.
    // At 2160 it is 56, with a double-tap distance of 168; at 720 it stays 28 and 84, so small
    // windows do not get a harder target. The hints get the same value through parts.tapTolerance.
    d.tolerance = tapTolerance;
    d.doubleTapDistance = 3 * tapTolerance;
  });
  PlayFeedback::BuildTapAnswers(detector);

  // Interface: a canvas in front of the camera, so slots have world positions.
  GameObject* canvasGo = GameObject::Create<RectTransform>("PlayCanvas");
  canvasGo->AddComponent<Canvas>([&](Canvas& c) {
    c.renderMode = RenderMode::ScreenSpaceCamera;
    c.worldCamera = cam;
    // With the camera at z -10 this places the interface at z -5, between the camera and the
    // world's objects at z 0.
    c.planeDistance = 5;
  });
  canvasGo->AddComponent<CanvasScaler>([](CanvasScaler& s) {
    s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {1920, 1080};
    // Scale follows the height alone, so the canvas is 1080 units tall at any window size and only
    // its width varies: a 2400 by 1080 window gives 2400 units across. Vertical sizes below can
    // therefore be worked out from 1080.
    s.matchWidthOrHeight = 1.0f;
  });
  auto* canvasRt = static_cast<RectTransform*>(canvasGo->transform());

  // Anchored to the full height, so -24 means 24 less than the canvas: 1080 - 24 = 1056 tall, with
  // 12 free above and below.
  RectTransform* leftBar = Element("LeftBar", canvasRt, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {290, -24});
  leftBar->SetAnchoredPosition({12, 0});
  Image* leftBarImage = AddImage(leftBar, UiSprites::RoundedRect(36), kPanel, true);
  AddRectCollider(leftBar);

  RectTransform* scoreRt = Element("Score", leftBar, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -16}, {240, 100});
  // The two halves meet at the middle of the score, this one aligned right and the target aligned
  // left, so "3" and "/5" read as one count however many digits each has.
  RectTransform* current = Element("Current", scoreRt, {0, 0}, {0.5f, 1}, {1, 0.5f}, {0, 0}, {0, 0});
  Text* currentText = AddText(current, "0", 72, kInk, TextAnchor::MiddleRight);
  currentText->bold = true;
  RectTransform* target = Element("Target", scoreRt, {0.5f, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  Text* targetText = AddText(target, "/0", 56, Color(0.45f, 0.43f, 0.6f, 1), TextAnchor::MiddleLeft);
  auto* score = scoreRt->gameObject()->AddComponent<Score>([&](Score& s) {
    s.currentScoreText = currentText;
    s.targetScoreText = targetText;
  });

  // Shown only in Counting levels, below the score (which those levels move down).
  RectTransform* countingRt = Element("CountingText", leftBar, {0, 1}, {1, 1}, {0.5f, 1}, {0, -372}, {-20, 64});
  Text* countingText = AddText(countingRt, "", 40, kInk);
  countingRt->gameObject()->AddComponent<CustomLocalizationText>([&](CustomLocalizationText& c) {
    c.key = "Counting_Caption";
    c.text = countingText;
  });
  countingText->autoSize = true;
  countingText->fontSizeMin = 20;
  countingText->fontSizeMax = 40;
  countingRt->gameObject()->AddComponent<RectCollider>();
  countingRt->gameObject()->SetActive(false);

  // The top offset of 124 clears the score, which ends at 16 + 100 = 116, and leaves a gap of 8.
  // The list's window is then 290 - 24 = 266 wide and 1056 - 12 - 124 = 920 tall.
  RectTransform* display = Element("Display", leftBar, {0, 0}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  display->SetOffsetMin({12, 12});
  display->SetOffsetMax({-12, -124});
  display->gameObject()->AddComponent<RectMask2D>();
  AddImage(display, nullptr, Color(1, 1, 1, 0.001f));  // catches drags for the scroll view

  // An empty rectangle with no picture or mask, there only to be measured: 6 wider on each side
  // than the display, or 278 in all. The objective bar receives it beside the display's own
  // rectangle.
  RectTransform* wideRef = Element("WideDisplayRef", leftBar, {0, 0}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  wideRef->SetOffsetMin({6, 12});
  wideRef->SetOffsetMax({-6, -124});

  RectTransform* barRt = Element("Objectives", display, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  barRt->gameObject()->AddComponent<VerticalLayoutGroup>([](VerticalLayoutGroup& v) {
    v.spacing = 14;
    v.padding.top = 8;
    v.padding.bottom = 8;
    v.childAlignment = TextAnchor::UpperCenter;
    v.childControlWidth = false;
    v.childControlHeight = false;
    v.childForceExpandWidth = true;  // takes effect where children control their width (words)
    v.childForceExpandHeight = false;
  });
  // The content's height follows its slots, which is what gives the scroll view something to
  // scroll. With the spacing set here, five slots of 170 take 5 * 170 + 4 * 14 + 16 = 922, just
  // over the 920 of the window.
  barRt->gameObject()->AddComponent<ContentSizeFitter>(
      [](ContentSizeFitter& f) { f.verticalFit = ContentSizeFitter::FitMode::PreferredSize; });
  auto* lElement = barRt->gameObject()->AddComponent<LayoutElement>();
  auto* scroll = display->gameObject()->AddComponent<ScrollRect>([&](ScrollRect& s) {
    s.content = barRt;
    s.viewport = display;
    s.horizontal = false;
    s.vertical = true;
  });
  auto* scroller = display->gameObject()->AddComponent<CustomScrollController>([&](CustomScrollController& c) {
    c.scrollRect = scroll;
    c.container = barRt;
  });

  GameObject* particlesGo = GameObject::Create("CollectedParticles");
  auto* particles = particlesGo->AddComponent<CollectedParticleController>(
      [&](CollectedParticleController& p) { p.particleTemplate = MakeParticleTemplate(); });

  UI_ItemSlot* slotTpl = MakeSlotTemplate();
  UI_ItemSlot* wideTpl = MakeWideSlotTemplate();
  // The bar sits on the scrolled content itself and is given the pieces made above, including both
  // slot templates, so those must be built first. Later steps take the bar in turn: hints,
  // feedback, controls, level manager and play session.
  auto* bar = barRt->gameObject()->AddComponent<ObjectiveBar>([&](ObjectiveBar& b) {
    b.scrollController = scroller;
    b.collectedParticleController = particles;
    b.scoreText = score;
    b.slotTemplate = slotTpl;
    b.wideslotTemplate = wideTpl;
    b.countingText = countingText;
    b.leftBar = leftBar;
    b.displayRect = display;
    b.wideDisplayRectRef = wideRef;
    b.lElement = lElement;
    b.collectItemSfx = Sound("Sfx_Collect");
    b.dialoguesCreator = HintsAndPanels::Dialogues();
  });

  RectTransform* rightBar = Element("RightBar", canvasRt, {1, 1}, {1, 1}, {1, 1}, {-16, -16}, {150, 150});
  Button* hintButton = HintsAndPanels::BuildRightBar(rightBar);
  PlayControls::Controls controls = PlayControls::Build(rightBar);

  // The flashlight, the popup, the completion panel and the hints join the scene here.
  HintsAndPanels::PlaySceneParts parts;
  // The fields set here are inputs. Build must come before parts.completed, parts.dialogue and
  // parts.flashlight are read further down, since nothing in this function sets them.
  parts.canvas = canvasRt;
  parts.camera = cam;
  parts.background = background;
  parts.objectives = bar;
  parts.items = items->transform();
  parts.rightBar = rightBar;
  parts.hintButton = hintButton;
  parts.leftBar = leftBar;
  parts.tapTolerance = tapTolerance;
  HintsAndPanels::Build(parts);
  PlayFeedback::BuildFindAnswers(bar, canvasRt, cam);
  PlayFeedback::BuildCelebration(bar, canvasRt);

  // Laid out left to right above. The two side columns change places for a right-to-left
  // language or a left hand; the rest turns only for a right-to-left language. The count reads
  // "3/5" in every language.
  LayoutDirection::MarkKeepDirection(scoreRt);
  // The arrows that go on (the dialogue's next page, the next level) point the reading way.
  for (const char* name : {"NextArrow", "NextButton"})
    if (GameObject* arrow = FindDescendant(canvasRt, name))
      LayoutDirection::MarkPointing(dynamic_cast<RectTransform*>(
          std::string_view(name) == "NextButton" ? arrow->transform()->Find("Icon") : arrow->transform()));
  // The side columns follow barOnRight and the other children follow mirrorAll. For a left hand
  // with a left-to-right language only the columns change places, so the hint arrow, which lies
  // inside PictureArea, needs a turn of its own. When mirrorAll is set, PictureArea has already
  // been mirrored, and a second turn of the arrow would undo the first.
  const bool barOnRight = LayoutDirection::ObjectiveBarOnRight(), mirrorAll = LayoutDirection::RightToLeft();
  // Walks a copy of the child list, so the loop does not depend on the live list staying unchanged
  // while parts are mirrored.
  for (Transform* part : std::vector<Transform*>(canvasRt->children())) {
    auto* rt = dynamic_cast<RectTransform*>(part);
    bool side = rt == leftBar || rt == rightBar;
    if (rt && (side ? barOnRight : mirrorAll)) LayoutDirection::Mirror(rt);
  }
  // The first level's arrow to the hint button follows the button to its side.
  if (barOnRight && !mirrorAll)
    LayoutDirection::Mirror(dynamic_cast<RectTransform*>(canvasRt->Find("PictureArea/TutorialLayer/HintArrow")));

  auto* cameraDrag = camGo->AddComponent<CameraDrag>([&](CameraDrag& d) {
    d.touchManager = touch;
    d.background = background;
    d.leftBar = leftBarImage;
    d.zoomOutMin = 2.6f;
    d.dragSpeed = 2;
    d.flashlightDragSpeed = 4;
    d.dragSmooth = 14;  // per second: settles within a few frames
    d.smoothZoom = 0.9f;
  });
  // The camera drag does not exist yet when HintsAndPanels::Build runs, so the panels are joined
  // to it in this second step. The play controls are likewise built first and connected below,
  // once the drag and the completion panel are there.
  HintsAndPanels::ConnectCamera(parts, cameraDrag);
  PlayControls::Connect(controls, cameraDrag, parts.completed, detector, bar);

  canvasGo->SetActive(false);  // the level manager shows it when the level is built
  // Names that yield no sound are left out, so the list holds no null entries but can be shorter
  // than the content's list, or empty.
  std::vector<Varnock::Skelby::AudioConfigPtr> music;
  for (const std::string& name : GameContent::Instance().gameplayMusic())
    if (auto m = Sound(name)) music.push_back(m);
  // Added after the rest because it refers to so much of it: the bar, the canvas, the masks, and
  // the dialogue and flashlight that come from the panels.
  lmGo->AddComponent<LevelManager>([&](LevelManager& lm) {
    lm.gameplmayMusic = music;
    lm.collectedParticleController = particles;
    lm.background = background;
    lm._itemsContainer = items->transform();
    lm.sceneryContainer = scenery->transform();
    lm.objectives = bar;
    lm.canvas = canvasGo;
    lm.dialogController = parts.dialogue;
    lm.flashlightMode = parts.flashlight;
    // Index 0 is the left mask and 1 the right, as the loop that made them numbered them.
    lm.fakeMask[0] = masks[0];
    lm.fakeMask[1] = masks[1];
  });
  PlaySession::Watch(bar);
}

}  // namespace GameplayScene
