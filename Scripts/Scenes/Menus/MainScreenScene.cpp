#include "Scripts/Scenes/Menus/MainScreenScene.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <utility>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/CharacterSlot.h"
#include "Scripts/Content/GameContent.h"
#include "Scripts/FakePakage/ConstantBehaviours/SceneMotion.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Menues/AgePanel.h"
#include "Scripts/Menues/CharacterSelector.h"
#include "Scripts/Menues/FriendsArc.h"
#include "Scripts/Menues/GameModeSelector.h"
#include "Scripts/Menues/GameModeSlot_UI.h"
#include "Scripts/Menues/LevelSelector.h"
#include "Scripts/Menues/MainScreen.h"
#include "Scripts/Menues/MenuSprites.h"
#include "Scripts/Menues/ParentsCorner.h"
#include "Scripts/Menues/SettingsMenu.h"
#include "Scripts/Menues/StickerAlbum.h"
#include "Scripts/Menues/UI_Level.h"
#include "Scripts/Scenes/LayoutDirection.h"
#include "Scripts/Scenes/Menus/MenuBuild.h"
#include "Scripts/Scenes/Menus/MenuTutorial.h"
#include "Scripts/Scenes/UiBuild.h"
#include "Scripts/Scenes/UiSprites.h"
#include "Scripts/SinScale.h"
#include "Scripts/Tutorial/MainScreenTutorialInitializer.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffect.h"

using namespace engine;
using namespace UiBuild;
using namespace MenuBuild;

namespace MainScreenScene {

namespace {
// The settings were open when the language turned the layout round: they open again.
bool reopenSettings = false;

void BuildBackground(RectTransform* canvas) {
  RectTransform* bg = Fill("Background", canvas);
  AddImage(bg, nullptr, kSky)->raycastTarget = false;
  struct CloudAt {
    Vector2 anchor, pos;
    float width;
  };
  // Each cloud drifts inside a place anchored to the sky: the drift keeps its own start, and the
  // place follows the window when it changes size.
  int n = 0;
  for (const CloudAt& c : {CloudAt{{0.1f, 1}, {60, -250}, 300}, CloudAt{{0.36f, 1}, {0, -120}, 220},
                           CloudAt{{0.7f, 1}, {0, -200}, 280}, CloudAt{{0.92f, 1}, {0, -380}, 200}}) {
    RectTransform* place = Element("CloudPlace", bg, c.anchor, c.anchor, {0.5f, 0.5f}, c.pos, {c.width, c.width / 2});
    RectTransform* cloud = Fill("Cloud", place);
    AddImage(cloud, MenuSprites::Cloud(), Color(1, 1, 1, 0.85f))->raycastTarget = false;
    SceneMotion::AddFloating(cloud->gameObject(), std::max(30.0f, c.width * 0.25f),
                             2 / (26.0f + 7.0f * static_cast<float>(n++ % 4)), true);
  }
  // Rolling green hills along the bottom.
  for (const auto& [x, size, shade] :
       {std::tuple{0.15f, 1300.0f, 0.0f}, std::tuple{0.85f, 1400.0f, 0.0f}, std::tuple{0.5f, 1600.0f, 0.05f}}) {
    RectTransform* hill = Element("Hill", bg, {x, 0}, {x, 0}, {0.5f, 0.5f}, {0, -size * 0.36f}, {size, size});
    AddImage(hill, UiSprites::Disc(256), Color(0.52f + shade, 0.82f + shade, 0.45f + shade, 1))->raycastTarget = false;
  }
  // A few stars twinkle.
  SceneMotion::AddStars(bg, 6);
}

MainScreen* BuildMain(RectTransform* canvas, std::function<void()> openSettings, std::function<void()> openAlbum) {
  RectTransform* screen = Fill("MainScreen", canvas);
  auto* main = screen->gameObject()->AddComponent<MainScreen>();
  main->webHosts = GameContent::Instance().webHosts();
  Ref<MainScreen> ref(main);

  // The five friends in an arc, each breathing at its own pace.
  GameManager* gm = GameManager::Instance.get();
  const auto& characters = gm && !gm->CharacterLevels.empty() ? gm->CharacterLevels
                                                              : GameContent::Instance().characters();
  int n = static_cast<int>(characters.size());
  auto* arc = screen->gameObject()->AddComponent<FriendsArc>();
  for (int i = 0; i < n; ++i) {
    if (!characters[static_cast<size_t>(i)]) continue;
    float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) - 0.5f : 0;
    RectTransform* face = Element("Friend" + std::to_string(i), screen, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f},
                                  {t * 2 * arc->halfSpread, -200 - std::abs(t) * 140}, {230, 230});
    arc->friends.emplace_back(face);
    Image* img = AddImage(face, characters[static_cast<size_t>(i)]->image);
    img->preserveAspect = true;
    img->raycastTarget = false;
    face->gameObject()->AddComponent<SinScale>([i](SinScale& s) {
      s.speed = 0.8f + 0.15f * static_cast<float>(i % 3);
      s.scale = 1.07f;
      s.playOnAwake = true;
    });
  }

  // The game's name under the friends, above Play. It is a name: the same letters in every
  // language, shrunk to fit rather than clipped.
  RectTransform* titleRt = Element("Title", screen, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -388}, {820, 118});
  // In the splash picture's colours.
  Text* title = AddText(titleRt, "<color=#FF6B4A>Peek</color> <color=#FFC531>&</color> <color=#3FA9F5>Find</color>",
                        100, Color(1, 1, 1, 1));
  title->bold = true;
  title->wordWrapping = false;
  title->autoSize = true;
  title->fontSizeMin = 40;
  title->fontSizeMax = 100;
  title->raycastTarget = false;
  titleRt->gameObject()->AddComponent<Outline>([](Outline& o) {
    o.effectColor = Color(0.12f, 0.2f, 0.36f, 1);
    o.effectDistance = {4, -4};
  });
  titleRt->gameObject()->AddComponent<Shadow>([](Shadow& o) {
    o.effectColor = Color(0.1f, 0.1f, 0.25f, 0.35f);
    o.effectDistance = {0, -9};
  });

  // Play: the one big thing in the middle.
  Button* play = RoundButton("Play", screen, {0.5f, 0.5f}, {0, -110}, 400, kGreen, UiSprites::NextIcon(), [ref] {
    if (MainScreen* m = ref.get()) m->Play();
  });
  play->gameObject()->AddComponent<SinScale>([](SinScale& s) {
    s.speed = 1.2f;
    s.scale = 1.06f;
    s.playOnAwake = true;
  });
  RectTransform* playLabel = Element("PlayLabel", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -360},
                                     {600, 90});
  LocalizedLabel(playLabel, "Menu_Play", 72, Color(1, 1, 1, 1), true)->autoSize = true;
  playLabel->gameObject()->AddComponent<Outline>([](Outline& o) {
    o.effectColor = Color(0.16f, 0.45f, 0.2f, 1);
    o.effectDistance = {3, -3};
  });

  RoundButton("Settings", screen, {1, 1}, {-130, -120}, 160, kOrange, MenuSprites::Gear(), std::move(openSettings));
  // The sticker album: a book of stickers, down in the corner within a child's reach.
  RoundButton("Album", screen, {1, 0}, {-150, 150}, 190, kGold, UiSprites::AlbumIcon(128), std::move(openAlbum));

  // For grown-ups: small and out of the way, top left.
  RoundButton("Privacy", screen, {0, 1}, {100, -90}, 110, kGrownUp, MenuSprites::Shield(), [ref] {
    if (MainScreen* m = ref.get()) m->ShowPrivacyPolicy();
  });
  RoundButton("MoreApps", screen, {0, 1}, {230, -90}, 110, kGrownUp, MenuSprites::Grid(), [ref] {
    if (MainScreen* m = ref.get()) m->ShowMoreApps();
  });
  return main;
}
}  // namespace

void Register() {
  // The menus show no level: the last level's pictures and voices go.
  SceneManager::Register("MainScreen",
                         {[](SceneLoadContext& ctx) { GameContent::Instance().PreloadMenus(ctx); }, [] { Build(); },
                          [] {
                            GameContent::Instance().ReleasePicturesExcept(nullptr);
                            if (auto* audio = Varnock::Skelby::AudioManager::Instance()) audio->ReleaseIdleClips();
                          }});
}

void Build() {
  GameContent& content = GameContent::Instance();
  content.LoadMenuPictures();  // those the load has not made yet (none, after a preload)

  GameObject* canvasGo = GameObject::Create<RectTransform>("MenuCanvas");
  canvasGo->AddComponent<Canvas>();
  canvasGo->AddComponent<CanvasScaler>([](CanvasScaler& s) {
    s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {1920, 1080};
    s.matchWidthOrHeight = 1.0f;
  });
  auto* canvas = static_cast<RectTransform*>(canvasGo->transform());
  // The canvas takes its size in its own units first: the sky spreads its stars over it.
  Canvas::ForceUpdateCanvases();
  BuildBackground(canvas);

  GameObject* managerGo = GameObject::Create("MenuManager");
  auto* manager = managerGo->AddComponent<MenuManager>(
      [&](MenuManager& m) { m.tutorialLevel = content.tutorialLevel(); });
  Ref<MenuManager> managerRef(manager);
  auto back = [managerRef] {
    if (MenuManager* m = managerRef.get()) m->Back();
  };

  // The settings popup is made after the screens (so that it draws over them); the gear reaches
  // it through this holder.
  auto settingsRef = std::make_shared<Ref<SettingsMenu>>();
  auto albumRef = std::make_shared<Ref<StickerAlbum>>();
  MainScreen* main = BuildMain(
      canvas,
      [settingsRef] {
        if (SettingsMenu* m = settingsRef->get()) m->OpenMenu();
      },
      [albumRef] {
        if (StickerAlbum* a = albumRef->get()) a->Open();
      });
  CharacterSelector* roulette = BuildCharacterSelector(canvas, back);
  GameModeSelector* modes = BuildGameModeSelector(canvas, back);
  *albumRef = BuildAlbum(canvas);
  *settingsRef = BuildSettings(canvas);
  BuildMoreApps(canvas, *main);
  ParentsCorner* parents = BuildParentsCorner(canvas);
  main->agePanel = BuildAgePanel(canvas);
  if (SettingsMenu* settings = settingsRef->get()) {
    settings->agePanel = main->agePanel;
    settings->parentsCorner = parents;
  }

  // The screens are described left to right; a right-to-left language reads them mirrored. A
  // switch in the settings to a language that reads the other way builds the menus again, with
  // the settings open.
  const bool rightToLeft = LayoutDirection::RightToLeft();
  if (rightToLeft)
    for (Transform* screen : std::vector<Transform*>(canvas->children()))
      LayoutDirection::Mirror(dynamic_cast<RectTransform*>(screen));
  if (GameObject* settingsPopup = (*settingsRef)->menuContainer.get())
    settingsPopup->AddComponent<LayoutDirection::DirectionWatch>([&](LayoutDirection::DirectionWatch& w) {
      w.laidOutRightToLeft = rightToLeft;
      w.onTurned = [] {
        if (GameManager* gm = GameManager::Instance.get()) {
          reopenSettings = true;
          gm->GoToMainMenu();
        }
      };
    });

  manager->mainScreen = main;
  if (std::exchange(reopenSettings, false))
    if (SettingsMenu* settings = settingsRef->get()) settings->OpenMenu();
  manager->characterRoullete = roulette;
  manager->gameModeSelector = modes;

  // The menu tutorial's hands go over everything, so it comes last; once it was done (or while
  // the first-level tutorial is not) there is nothing to build.
  if (!MainScreenTutorialInitializer::ShouldRun()) {
    Canvas::ForceUpdateCanvases();
    return;
  }
  MainScreenTutorialTargets targets;
  targets.canvas = canvas;
  targets.menuManager = manager;
  targets.goToSelectCharacter = [managerRef] {
    if (MenuManager* m = managerRef.get()) m->GoToSelectCharacter();
  };
  Ref<CharacterSelector> rouletteRef(roulette);
  targets.roulette = [rouletteRef]() -> GameObject* {
    CharacterSelector* c = rouletteRef.get();
    return c && c->slots.size() > 1 && c->slots[1] ? c->slots[1]->gameObject() : nullptr;
  };
  targets.stageCard = [rouletteRef]() -> GameObject* {
    CharacterSelector* c = rouletteRef.get();
    LevelSelector* l = c ? c->levelSelector.get() : nullptr;
    return l && !l->slotLevel.empty() && l->slotLevel.front() ? l->slotLevel.front()->gameObject() : nullptr;
  };
  targets.otherStageCards = [rouletteRef] {
    std::vector<GameObject*> cards;
    CharacterSelector* c = rouletteRef.get();
    if (LevelSelector* l = c ? c->levelSelector.get() : nullptr)
      for (const Ref<UI_Level>& card : l->slotLevel)
        if (card && card->levelTarget) cards.push_back(card->gameObject());
    return cards;
  };
  Ref<GameModeSelector> modesRef(modes);
  targets.modeSlot = [modesRef]() -> GameObject* {
    GameModeSelector* g = modesRef.get();
    GameModeSlot_UI* first = g && !g->gameModes.empty() ? g->gameModes.front().get() : nullptr;
    return first && first->playButton ? first->playButton->gameObject() : nullptr;
  };
  targets.otherModes = [modesRef] {
    std::vector<GameObject*> open;
    if (GameModeSelector* g = modesRef.get())
      for (const Ref<GameModeSlot_UI>& slot : g->gameModes)
        if (slot && slot->available() && slot->playButton) open.push_back(slot->playButton->gameObject());
    return open;
  };
  targets.mainScreen = main;
  BuildMainScreenTutorial(targets);
  // Slot places are read from the layout when the selectors first show.
  Canvas::ForceUpdateCanvases();
}

}  // namespace MainScreenScene
