// The two selector screens of the menu scene: the character roulette over the stage cards, and
// the mode selector of one stage.
#include <algorithm>

#include "Scripts/AssetCharacterSelector.h"
#include "Scripts/Audio/SceneSounds.h"
#include "Scripts/CharacterSlot.h"
#include "Scripts/Content/GameContent.h"
#include "Scripts/CustomLocalizationText.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Menues/CharacterSelector.h"
#include "Scripts/Menues/FillBar.h"
#include "Scripts/Menues/GameModeSelector.h"
#include "Scripts/Menues/GameModeSlot_UI.h"
#include "Scripts/Menues/LevelSelector.h"
#include "Scripts/Menues/MenuSprites.h"
#include "Scripts/Menues/SlideAnimation.h"
#include "Scripts/Menues/SlideBotsRoulette.h"
#include "Scripts/Menues/TextSinMovement.h"
#include "Scripts/Menues/UI_Level.h"
#include "Scripts/Scenes/LayoutDirection.h"
#include "Scripts/Scenes/Menus/MenuBuild.h"
#include "Scripts/Scenes/UiBuild.h"
#include "Scripts/Scenes/UiSprites.h"
#include "Scripts/SinScale.h"
#include "Scripts/UI_BotContainer.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"

using namespace engine;
using namespace UiBuild;

namespace MenuBuild {

namespace {
using Varnock::Skelby::SceneSounds::Sound;

// The characters in play: the game manager's list (what the selectors show), else the content's.
const std::vector<CharacterInfo*>& Characters() {
  // The manager's list counts only when the manager exists and the list has entries; otherwise the
  // content's list is used. Entries can be null, so the loops over this list test each one.
  GameManager* gm = GameManager::Instance.get();
  return gm && !gm->CharacterLevels.empty() ? gm->CharacterLevels : GameContent::Instance().characters();
}

// The cards are built once for all characters, so there must be enough for the one with the most
// stages: groups of 3, 5 and 4 give 5. The minimum of 1 also protects the width sum in
// BuildCharacterSelector, where cards - 1 is unsigned and would wrap at zero.
size_t MostStages() {
  size_t most = 0;
  for (CharacterInfo* c : Characters())
    if (c) most = std::max(most, c->levelGroup.size());
  return std::max<size_t>(most, 1);
}

// Shared by MakeCard, which places the cards, and BuildCharacterSelector, which sizes the strip,
// so that both agree on a pitch of 480.
constexpr float kCardW = 440, kCardH = 360, kCardGap = 40;

// Cards hang from the left edge of the content by their centres: index 0 is at 220, index 1 at
// 700, index 2 at 1180. Name and thumbnail start empty, and the UI_Level component gets references
// to all the parts it needs to fill them.
UI_Level* MakeCard(RectTransform* content, int index) {
  RectTransform* root = Element("Stage" + std::to_string(index), content, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f},
                                {static_cast<float>(index) * (kCardW + kCardGap) + kCardW * 0.5f, 0}, {kCardW, kCardH});
  // The negative inset makes the gold shape larger than the card. It is made before the panel and
  // so lies behind it, which leaves only a rim visible.
  RectTransform* borderRt = Fill("CompleteBorder", root, -12);
  Image* border = AddImage(borderRt, UiSprites::RoundedRect(44), kGold, true);
  border->raycastTarget = false;
  RectTransform* panelRt = Fill("Panel", root);
  Image* panel = AddImage(panelRt, UiSprites::RoundedRect(36), Color(1, 1, 1, 1), true);
  RectTransform* thumbRt = Element("Thumbnail", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -16}, {408, 230});
  Image* thumb = AddImage(thumbRt, nullptr, Color(1, 1, 1, 1));
  thumb->preserveAspect = true;
  thumb->raycastTarget = false;
  // The window clips and the name inside it is what moves. Both take their width from
  // TextSinMovement::kShownWidth, so change the width there and not in one of the two places.
  // Wrapping is off, so a long name stays on one line.
  RectTransform* window = Element("NameWindow", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 44},
                                  {TextSinMovement::kShownWidth, 62});
  window->gameObject()->AddComponent<RectMask2D>();
  RectTransform* nameRt = Element("Name", window, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0},
                                  {TextSinMovement::kShownWidth, 62});
  Text* name = AddText(nameRt, "", 44, kInk, TextAnchor::MiddleCenter);
  name->bold = true;
  name->wordWrapping = false;
  RectTransform* track = Element("Bar", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 18}, {360, 22});
  AddImage(track, UiSprites::RoundedRect(11), Color(0.86f, 0.88f, 0.93f, 1), true)->raycastTarget = false;
  // The pivot is on the left edge, so the left end of the fill stays put when its width changes.
  RectTransform* fill = Element("Fill", track, {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  AddImage(fill, UiSprites::RoundedRect(11), kGreen, true)->raycastTarget = false;
  auto* bar = track->gameObject()->AddComponent<FillBar>([&](FillBar& f) {
    f.conteiner = track;
    f.target = fill;
  });
  auto* mover = window->gameObject()->AddComponent<TextSinMovement>([&](TextSinMovement& m) {
    m.textToMove = nameRt;
    m.intervalTime = 1.5f;
    m.moveSpeed = 1.1f;
  });
  auto* card = root->gameObject()->AddComponent<UI_Level>([&](UI_Level& l) {
    l.levelNameText = name;
    l.completeBorder = border;
    l.thumbnail = thumb;
    l.fillBar = bar;
    l.textSinMovement = mover;
  });
  // Created without a handler because the listener needs a Ref to the card component. The
  // thumbnail, rim and bar are out of raycasts, so taps on them fall through to the panel behind.
  Button* button = AddButton(root, nullptr);
  button->targetGraphic = panel;
  Ref<UI_Level> ref(card);
  button->onClick.AddListener([ref] {
    if (UI_Level* c = ref.get()) c->GoToGameMode();
  });
  ClickSound(button, "Sfx_Button");
  // Only the object is switched off; the card component already holds the border image and can
  // bring it back.
  borderRt->gameObject()->SetActive(false);
  return card;
}
}  // namespace

// Builds from back to front: cards, cover, name plate, roulette, arrows. The selector component
// comes after the parts it is given, and the arrows after the selector, since their handlers need
// a Ref to it. The screen is returned inactive, so the caller decides when it shows.
CharacterSelector* BuildCharacterSelector(RectTransform* canvas, std::function<void()> back) {
  RectTransform* screen = Fill("CharacterSelector", canvas);
  // Kept inactive while it is built: the selector reads the slots' places when it first shows.
  screen->gameObject()->SetActive(false);

  // Stage cards first (drawn under the roulette's pictures), along the bottom middle.
  size_t cards = MostStages();
  // Five cards need 5 * 440 + 4 * 40 = 2360, more than the 1560 limit, so the strip scrolls. Three
  // need 1400 and fit, and the view shrinks to that width and stays centred.
  float contentW = static_cast<float>(cards) * kCardW + static_cast<float>(cards - 1) * kCardGap;
  float viewW = std::min(contentW, 1560.0f);
  RectTransform* stageArea = Element("StageArea", screen, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 24},
                                     {viewW + 40, kCardH + 40});
  // The mask is on the outer area, which is 40 larger than the view in both directions. This
  // margin keeps the gold rim of the first and last card from being cut off.
  stageArea->gameObject()->AddComponent<RectMask2D>();
  RectTransform* viewport = Fill("Viewport", stageArea, 20);
  AddImage(viewport, nullptr, Color(1, 1, 1, 0.001f));  // catches drags for the scroll view
  RectTransform* content = Element("Content", viewport, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {contentW, 0});
  std::vector<UI_Level*> made;
  for (size_t i = 0; i < cards; ++i) made.push_back(MakeCard(content, static_cast<int>(i)));
  RectTransform* barRt = Element("ScrollBar", stageArea, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 8});
  RectTransform* handle = Fill("Handle", barRt);
  // The handle is fully transparent: the scrollbar takes part in scrolling but is not seen.
  AddImage(handle, nullptr, Color(1, 1, 1, 0));
  auto* scrollbar = barRt->gameObject()->AddComponent<Scrollbar>([&](Scrollbar& s) { s.handleRect = handle; });
  auto* scroll = viewport->gameObject()->AddComponent<ScrollRect>([&](ScrollRect& s) {
    s.content = content;
    s.viewport = viewport;
    s.horizontal = true;
    s.vertical = false;
    // Clamped stops the strip at its first and last card instead of letting it be pulled beyond
    // them.
    s.movementType = ScrollRect::MovementType::Clamped;
  });
  scroll->SetHorizontalScrollbar(scrollbar);
  auto* levels = stageArea->gameObject()->AddComponent<LevelSelector>([&](LevelSelector& l) {
    l.levelsContainer = content;
    l.scroll = scroll;
  });

  // The cover that hides the cards while the roulette turns.
  RectTransform* cover = Fill("Persiana", stageArea);
  AddImage(cover, UiSprites::RoundedRect(40), Color(0.80f, 0.92f, 1.0f, 1), true);
  for (int i = 0; i < 3; ++i) {
    RectTransform* dot = Element("Dot", cover, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                 {static_cast<float>(i - 1) * 90, 0}, {54, 54});
    AddImage(dot, UiSprites::Disc(96), Color(1, 1, 1, 0.9f))->raycastTarget = false;
  }
  auto* persiana = cover->gameObject()->AddComponent<SlideAnimation>([](SlideAnimation& s) {
    s.direction = {0, -1.1f};
    s.initializeHide = true;
    s.transitionTime = 0.2f;
  });

  // The name plate under the roulette: the character's colour, vehicle and name.
  RectTransform* plateHolder = Element("NameHolder", screen, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -505}, {760, 125});
  plateHolder->gameObject()->AddComponent<RectMask2D>();
  RectTransform* plate = Fill("NamePlate", plateHolder, 8);
  Image* plateImage = AddImage(plate, UiSprites::RoundedRect(40), Color(1, 1, 1, 1), true);
  plateImage->raycastTarget = false;
  // One entry per character is added here, once, so characters that join the list later would have
  // no panel colour. The vehicle picture below is filled in the same way and has the same limit.
  plate->gameObject()->AddComponent<AssetCharacterSelector>([&](AssetCharacterSelector& a) {
    for (CharacterInfo* c : Characters())
      if (c) a.assets.push_back({c->CharacterName, MenuSprites::TintedPanel(c->color)});
  });
  RectTransform* carRt = Element("Vehicle", plate, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {130, 130});
  Image* car = AddImage(carRt, nullptr);
  car->preserveAspect = true;
  car->raycastTarget = false;
  carRt->gameObject()->AddComponent<AssetCharacterSelector>([&](AssetCharacterSelector& a) {
    for (CharacterInfo* c : Characters())
      if (c) a.assets.push_back({c->CharacterName, c->carImage});
  });
  // Narrower than the plate by 140 and moved right by 50, which makes room for the vehicle at the
  // left end.
  RectTransform* nameRt = Element("Name", plate, {0, 0}, {1, 1}, {0.5f, 0.5f}, {50, 0}, {-140, 0});
  Text* botName = AddText(nameRt, "", 64, Color(1, 1, 1, 1));
  botName->bold = true;
  auto* botSelector = plate->gameObject()->AddComponent<SlideAnimation>([](SlideAnimation& s) {
    s.direction = {0, -1.2f};
    s.transitionTime = 0.2f;
  });

  // The roulette: five slots on a ring, the chosen one in front.
  RectTransform* roulette = Element("Roulette", screen, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -300}, {1240, 470});
  // An almost invisible image gives the swipe a surface to land on. The slot pictures are out of
  // raycasts, so without it a drag across the roulette would find nothing.
  AddImage(roulette, nullptr, Color(1, 1, 1, 0.001f));
  struct Place {
    Vector2 pos;
    float scale;
  };
  // The indices go round the ring: 0 is left, 1 in front, 2 right, 3 back right and 4 back left.
  // Scale stands in for depth, so a 400 slot appears as 400 in front, 248 at the sides and 160 at
  // the back.
  const Place places[5] = {
      {{-420, -20}, 0.62f}, {{0, 0}, 1.0f}, {{420, -20}, 0.62f}, {{200, 70}, 0.4f}, {{-200, 70}, 0.4f}};
  // Sized in advance because the loop below fills the slots in drawing order, while the selector
  // needs them in ring order.
  std::vector<Ref<CharacterSlot>> slots(5);
  // Drawing order: the back pair first, then the side pair, the chosen one last.
  for (int i : {3, 4, 0, 2, 1}) {
    RectTransform* s = Element("Slot" + std::to_string(i), roulette, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                               places[i].pos, {400, 400});
    s->SetLocalScale({places[i].scale, places[i].scale, 1});
    Image* img = AddImage(s, nullptr);
    img->preserveAspect = true;
    img->raycastTarget = false;
    slots[static_cast<size_t>(i)] = s->gameObject()->AddComponent<CharacterSlot>([&](CharacterSlot& c) {
      c.image = img;
      c.rectTransform = s;
    });
  }
  // Only slot 1, the one in front, pulses. It must come after the loop, since the slot does not
  // exist before then.
  auto* pulse = slots[1]->gameObject()->AddComponent<SinScale>([](SinScale& p) {
    p.speed = 1.0f;
    p.scale = 1.06f;
    p.ease = Ease::InOutSine;
  });

  RectTransform* selectorRt = screen;
  auto* selector = selectorRt->gameObject()->AddComponent<CharacterSelector>([&](CharacterSelector& c) {
    c.botSelector = botSelector;
    c.persiana = persiana;
    c.levelSelector = levels;
    c.botNameText = botName;
    c.easeTransition = Ease::OutCubic;
    c.transitionRouletteDuration = 0.3f;
    c.scrollLevels = scroll;
    c.slots = slots;
    c.sinScale = pulse;
  });
  Ref<CharacterSelector> ref(selector);
  // The arrow buttons are kept, not just created, because the swipe component below is given the
  // same two buttons.
  Button* prev = PointsSideways(RoundButton(
      "Previous", roulette, {0.5f, 0.5f}, {-640, -20}, 170, kOrange, MenuSprites::Chevron(MenuSprites::Pointing::Left),
      [ref] {
        if (CharacterSelector* c = ref.get()) c->Previous();
      },
      "Sfx_MenuMoveCharacter"));
  Button* next = PointsSideways(RoundButton(
      "Next", roulette, {0.5f, 0.5f}, {640, -20}, 170, kOrange, MenuSprites::Chevron(MenuSprites::Pointing::Right),
      [ref] {
        if (CharacterSelector* c = ref.get()) c->Next();
      },
      "Sfx_MenuMoveCharacter"));
  // A finger moving right pulls the left neighbour into the middle, as the left arrow does; a
  // right-to-left layout mirrors the roulette, and the left arrow is then the next one.
  const bool mirrored = LayoutDirection::RightToLeft();
  // The crossing is intended: in a left-to-right layout the field named next gets the Previous
  // button, and the reverse when mirrored. The direction is read once at build time, so a later
  // change of layout needs this screen built again.
  roulette->gameObject()->AddComponent<SlideBotsRoulette>([&](SlideBotsRoulette& s) {
    s.next = mirrored ? next : prev;
    s.previous = mirrored ? prev : next;
    s.tolerance = 60;
  });

  // The callback is moved into this button and must not be used after this line.
  PointsSideways(RoundButton("Back", screen, {0, 1}, {130, -120}, 160, kBlue, MenuSprites::BackArrow(), std::move(back),
                             "Sfx_ButtonBack"));
  screen->gameObject()->SetActive(false);
  return selector;
}

namespace {
// The mode cards: a row of them, centred along the bottom.
constexpr float kModeCardWidth = 250, kModeCardGap = 30;

// The selector has to exist already, because the slot and the locked handler both refer to it. The
// index must be below kGameModeCount, as it goes straight into the mode table.
GameModeSlot_UI* MakeModeSlot(RectTransform* panel, size_t index, GameModeSelector* selector) {
  const GameModeRow& mode = kGameModes[index];
  const float w = kModeCardWidth, gap = kModeCardGap;
  // Centres the row on the panel whatever the count. With five modes, index 0 lands at -2 * 280 =
  // -560, index 2 at 0 and index 4 at 560; with four, the middle pair lands at -140 and 140.
  float x = (static_cast<float>(index) - static_cast<float>(kGameModeCount - 1) * 0.5f) * (w + gap);
  RectTransform* root = Element("Mode_" + std::string(mode.name), panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                {x, 0}, {w, 300});
  RectTransform* borderRt = Fill("CompleteBorder", root, -10);
  Image* border = AddImage(borderRt, UiSprites::RoundedRect(40), kGold, true);
  border->raycastTarget = false;
  RectTransform* panelRt = Fill("Panel", root);
  AddImage(panelRt, UiSprites::RoundedRect(36), Color(1, 1, 1, 1), true)->raycastTarget = false;
  RectTransform* picRt = Element("Picture", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -16}, {200, 200});
  Image* pic = AddImage(picRt, MenuSprites::Mode(mode.picture));
  pic->raycastTarget = false;
  RectTransform* labelRt = Element("Label", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 22}, {-24, 56});
  Text* label = LocalizedLabel(labelRt, std::string(mode.menuKey), 34, kInk, true);
  label->autoSize = true;
  label->fontSizeMin = 18;
  label->fontSizeMax = 34;
  label->wordWrapping = false;

  // Open: the whole card plays; a green badge says so.
  RectTransform* playRt = Fill("Play", root);
  AddImage(playRt, nullptr, Color(1, 1, 1, 0.001f));
  RectTransform* badge = Element("Badge", playRt, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {78, -190}, {88, 88});
  AddImage(badge, UiSprites::Disc(128), kGreen)->raycastTarget = false;
  RectTransform* badgeIcon = Fill("Icon", badge, 20);
  AddImage(badgeIcon, UiSprites::NextIcon(), Color(1, 1, 1, 1))->raycastTarget = false;
  Button* play = AddButton(playRt, nullptr);
  // Locked: a veil and a lock; a tap shows why.
  RectTransform* lockRt = Fill("Locked", root);
  AddImage(lockRt, UiSprites::RoundedRect(36), Color(1, 1, 1, 0.35f), true);
  // The lock sits on the middle of the picture, which starts at -16 and is 200 high: -16 - 100 =
  // -116.
  RectTransform* lockDisc = Element("Lock", lockRt, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -116}, {120, 120});
  AddImage(lockDisc, UiSprites::Disc(128), Color(0.42f, 0.45f, 0.58f, 1))->raycastTarget = false;
  AddImage(Fill("Icon", lockDisc, 22), MenuSprites::Lock(), Color(1, 1, 1, 1))->raycastTarget = false;
  Button* block = AddButton(lockRt, nullptr);

  // Progress and tick share the upper right corner. They are made after the locked layer, so its
  // veil does not dim them. The white outline keeps the dark digits readable over the rim and the
  // picture.
  RectTransform* progressRt = Element("Progress", root, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-40, -30}, {120, 60});
  Text* progress = AddText(progressRt, "", 40, kInk);
  progress->bold = true;
  progressRt->gameObject()->AddComponent<Outline>([](Outline& o) {
    o.effectColor = Color(1, 1, 1, 1);
    o.effectDistance = {3, -3};
  });
  RectTransform* tickRt = Element("Tick", root, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-26, -26}, {84, 84});
  Image* tick = AddImage(tickRt, UiSprites::Tick(96));
  tick->raycastTarget = false;

  auto* slot = root->gameObject()->AddComponent<GameModeSlot_UI>([&](GameModeSlot_UI& s) {
    s.gameModeSelector = selector;
    s.gameMode = mode.id;
    s.blockButton = block;
    s.playButton = play;
    s.completeBorder = border;
    s.progressText = progress;
    s.tickImage = tick;
    s.gameModeImage = pic;
  });
  Ref<GameModeSlot_UI> ref(slot);
  play->onClick.AddListener([ref] {
    if (GameModeSlot_UI* s = ref.get()) s->Play();
  });
  ClickSound(play, "Sfx_Button");
  // A tap on a locked card goes to the selector, not to the slot, because one toast serves all
  // modes. The card's rect goes along to tell the selector which card was tapped.
  Ref<GameModeSelector> sel(selector);
  Ref<RectTransform> rootRef(root);
  block->onClick.AddListener([sel, rootRef] {
    if (GameModeSelector* s = sel.get()) s->ShowToast(rootRef.get());
  });
  ClickSound(block, "Sfx_Locked");
  return slot;
}
}  // namespace

// Here the selector component is made first and filled in afterwards, the reverse of
// BuildCharacterSelector, because every mode slot needs a pointer to it. All its fields must be
// set before the screen is first shown.
GameModeSelector* BuildGameModeSelector(RectTransform* canvas, std::function<void()> back) {
  RectTransform* screen = Fill("GameModeSelector", canvas);
  // Kept inactive while it is built: the selector reads its rest places when it first shows.
  screen->gameObject()->SetActive(false);
  auto* selector = screen->gameObject()->AddComponent<GameModeSelector>([](GameModeSelector& g) {
    g.moveLevelSfx = Sound("Sfx_MenuMoveLevel");
    g.moveMorphonSfx = Sound("Sfx_MenuMoveCharacter");
  });

  // The character, at the left.
  RectTransform* botRt = Element("Character", screen, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {270, 90}, {400, 400});
  // The pictures lie on top of each other in the same place, one per character, and are listed by
  // character name in the container. None is hidden here.
  auto* bots = botRt->gameObject()->AddComponent<UI_BotContainer>();
  for (CharacterInfo* c : Characters()) {
    if (!c) continue;
    RectTransform* one = Fill(ToString(c->CharacterName), botRt);
    Image* img = AddImage(one, c->image);
    img->preserveAspect = true;
    img->raycastTarget = false;
    bots->characters.push_back({c->CharacterName, one->gameObject()});
  }

  // The stage, at the top, with arrows on both sides.
  RectTransform* header = Element("Stage", screen, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {90, -40}, {620, 420});
  RectTransform* frame = Element("Frame", header, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {600, 340});
  AddImage(frame, UiSprites::RoundedRect(36), Color(1, 1, 1, 1), true)->raycastTarget = false;
  RectTransform* thumbRt = Fill("Thumbnail", frame, 14);
  Image* thumb = AddImage(thumbRt, nullptr);
  thumb->preserveAspect = true;
  thumb->raycastTarget = false;
  RectTransform* nameRt = Element("Name", header, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 72});
  Text* name = AddText(nameRt, "", 56, kInk);
  name->bold = true;
  name->autoSize = true;
  name->fontSizeMin = 28;
  name->fontSizeMax = 56;
  name->wordWrapping = false;
  Ref<GameModeSelector> ref(selector);
  // The arrows are centred on the frame's height (340 / 2 = 170). They start 340 from the middle
  // while the frame ends at 300, so they lie outside the header's own width.
  PointsSideways(RoundButton("PreviousStage", header, {0.5f, 1}, {-420, -170}, 160, kOrange,
                             MenuSprites::Chevron(MenuSprites::Pointing::Left), [ref] {
                               if (GameModeSelector* g = ref.get()) g->PreviousStage();
                             }));
  PointsSideways(RoundButton("NextStage", header, {0.5f, 1}, {420, -170}, 160, kOrange,
                             MenuSprites::Chevron(MenuSprites::Pointing::Right), [ref] {
                               if (GameModeSelector* g = ref.get()) g->NextStage();
                             }));

  // The modes, along the bottom middle.
  const float modesWidth = static_cast<float>(kGameModeCount) * (kModeCardWidth + kModeCardGap) - kModeCardGap;
  RectTransform* panel = Element("Modes", screen, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {90, 60}, {modesWidth, 320});
  std::vector<Ref<GameModeSlot_UI>> slots;
  // The slots follow the order of the mode table, and the loop below takes slot 0 as the main
  // mode, so the main mode must stay the first row of that table.
  for (size_t i = 0; i < kGameModeCount; ++i) slots.emplace_back(MakeModeSlot(panel, i, selector));
  // The main mode is open from the start; every other mode opens once the stage's main mode is done.
  for (size_t i = 0; i < slots.size(); ++i) slots[i]->mainMode = slots[0];

  // The bubble for a locked mode.
  RectTransform* toast = Element("Toast", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {0, 0}, {520, 170});
  AddImage(toast, UiSprites::RoundedRect(40), Color(1, 1, 1, 1), true)->raycastTarget = false;
  // Hangs from the bubble's lower edge and overlaps it by 4 so that no seam shows; its tip ends 52
  // below the edge.
  RectTransform* tail = Element("Tail", toast, {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, 4}, {70, 56});
  AddImage(tail, MenuSprites::Tail(), Color(1, 1, 1, 1))->raycastTarget = false;
  RectTransform* toastLock = Element("Lock", toast, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {18, 0}, {96, 96});
  AddImage(toastLock, UiSprites::Disc(128), Color(0.42f, 0.45f, 0.58f, 1))->raycastTarget = false;
  AddImage(Fill("Icon", toastLock, 18), MenuSprites::Lock(), Color(1, 1, 1, 1))->raycastTarget = false;
  // The text covers 131 to 501 of the 520 width, which keeps it clear of the lock disc ending at
  // 114.
  RectTransform* toastTextRt = Element("Text", toast, {0, 0}, {1, 1}, {0.5f, 0.5f}, {56, 0}, {-150, -24});
  Text* toastText = LocalizedLabel(toastTextRt, "Mode_Locked", 34, kInk, true);
  toastText->autoSize = true;
  toastText->fontSizeMin = 18;
  toastText->fontSizeMax = 34;

  selector->botContainer = bots;
  selector->levelPreviewUmage = thumb;
  selector->levelText = name;
  selector->selectPanel = panel;
  selector->toastRect = toast;
  // This sound belongs to the bubble appearing and is separate from the "Sfx_Locked" click that
  // the card's own button plays.
  Varnock::Skelby::SceneSounds::OnShow(toast->gameObject(), "Sfx_Toast");
  selector->gameModes = slots;

  PointsSideways(RoundButton("Back", screen, {0, 1}, {130, -120}, 160, kBlue, MenuSprites::BackArrow(), std::move(back),
                             "Sfx_ButtonBack"));
  // The Back button was made after the toast and would be drawn over it; moving the toast to the
  // end keeps it above everything on this screen.
  toast->transform()->SetAsLastSibling();
  screen->gameObject()->SetActive(false);
  return selector;
}

}  // namespace MenuBuild
