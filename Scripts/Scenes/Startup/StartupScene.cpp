#include "Scripts/Scenes/Startup/StartupScene.h"

#include <string>

#include "Scripts/CameraCorner.h"
#include "Scripts/Content/GameContent.h"
#include "Scripts/FakePakage/ConstantBehaviours/SceneMotion.h"
#include "Scripts/LoadBar.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/PreloadManager.h"
#include "Scripts/Scenes/UiBuild.h"
#include "Scripts/Scenes/UiSprites.h"
#include "Scripts/StartSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

using namespace engine;

namespace StartupScene {

namespace {

// The share of a splash frame spent making textures of the menu pictures.
constexpr double kTexturesPerFrameSeconds = 0.008;

std::string gLevel;

/// Hands over to the next scene at the first frame.
class Handover : public Behaviour {
  ENGINE_COMPONENT(Handover)
 protected:
  void Start() override {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    GameContent& content = GameContent::Instance();
    content.LoadMenuPictures();  // the play scene's dialogues show the portraits
    SceneLevelInfo* level = gLevel.empty() ? nullptr : content.FindLevel(gLevel);
    if (!level && SceneManager::IsRegistered("MainScreen")) {
      gm->GoToMainMenu();
      return;
    }
    if (!level) level = content.tutorialLevel();
    if (!level && !content.LevelIds().empty()) level = content.FindLevel(content.LevelIds().front());
    if (!level) {
      Log::Error("There is no level to play: the content is empty");
      return;
    }
    gm->PlayLevel(level);
  }
};

/// Decodes the portraits, vehicles and stage cards once the splash's first frame is on screen (that
/// frame shows none of them, and the menu after it shows them all), on a worker while the splash
/// plays.
class MenuPictures : public Behaviour {
  ENGINE_COMPONENT(MenuPictures)
 protected:
  void Update() override {
    if (++frames_ < 2) return;
    if (frames_ == 2) {
      GameContent::Instance().DecodeMenuPicturesAhead();
      return;
    }
    // Their textures are made a few a frame as they are decoded: the worker holds only so many
    // decoded pictures at once, and waits for the rest until these are taken.
    if (!Sprites::LoadDecodedAhead(kTexturesPerFrameSeconds)) return;
    GameContent::Instance().LoadMenuPictures();
    SetEnabled(false);
  }

 private:
  int frames_ = 0;
};

/// The brand picture, decoded on a worker from the splash's build and shown from its second frame:
/// the first frame is all cover, and the start waits for no decoder.
class BrandPicture : public Behaviour {
  ENGINE_COMPONENT(BrandPicture)
 public:
  std::string path;
  Ref<Camera> camera;

 protected:
  void Update() override {
    if (++frames_ < 2) return;
    SetEnabled(false);
    SpritePtr brand = Sprites::Load(path);
    auto* sr = GetComponent<SpriteRenderer>();
    if (!brand || !sr || !camera) return;
    sr->sprite = brand;
    // Cover the whole view whatever the screen's shape.
    Vector2 size = brand->size(), view = camera->halfExtents() * 2.0f;
    float k = std::max(view.x / std::max(size.x, 0.01f), view.y / std::max(size.y, 0.01f));
    transform()->SetLocalScale({k, k, 1});
  }

 private:
  int frames_ = 0;
};

/// The brand splash: the picture behind a cover that fades out and in again, then the menu loads
/// behind the start-up scene's own bar.
void BuildSplash() {
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  camGo->transform()->SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<Camera>([](Camera& c) { c.orthographicSize = 5.4f; });
  GameContent& content = GameContent::Instance();
  const std::string brand = content.folder() + "/" + content.brandPicture();
  Sprites::DecodeAhead(brand);
  GameObject* picture = GameObject::Create("Brand");
  picture->AddComponent<SpriteRenderer>();
  picture->AddComponent<BrandPicture>([&](BrandPicture& b) {
    b.path = brand;
    b.camera = cam;
  });
  // Stars pinned to the corners of the view whatever the screen's shape, bobbing gently.
  struct Pin {
    CameraCorner::CornerSelect corner;
    Vector2 offset;
  };
  for (const Pin& pin : {Pin{CameraCorner::CornerSelect::UpLeft, {0.9f, -0.9f}},
                         Pin{CameraCorner::CornerSelect::UpRight, {-0.9f, -0.9f}},
                         Pin{CameraCorner::CornerSelect::DownLeft, {0.9f, 0.9f}},
                         Pin{CameraCorner::CornerSelect::DownRight, {-0.9f, 0.9f}}}) {
    GameObject* star = GameObject::Create("CornerStar");
    star->transform()->SetLocalScale({1.4f, 1.4f, 1});
    star->AddComponent<SpriteRenderer>([](SpriteRenderer& sr) {
      sr.sprite = UiSprites::Star(64);
      sr.color = Color(1.0f, 0.85f, 0.25f, 1);
      sr.sortingOrder = 5;
    });
    SceneMotion::PinToCorner(star, pin.corner, pin.offset);
    SceneMotion::AddFloating(star, 0.12f, 1.2f, false);
  }
  GameObject* coverGo = GameObject::Create("Cover");
  coverGo->transform()->SetLocalScale({1000, 1000, 1});
  auto* cover = coverGo->AddComponent<SpriteRenderer>([](SpriteRenderer& sr) {
    sr.sprite = UiSprites::White();
    sr.color = Color(1.0f, 0.96f, 0.86f, 1);
    sr.sortingOrder = 10;
  });

  GameObject* canvasGo = GameObject::Create<RectTransform>("SplashCanvas");
  canvasGo->AddComponent<Canvas>();
  canvasGo->AddComponent<CanvasScaler>([](CanvasScaler& s) {
    s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {1920, 1080};
    s.matchWidthOrHeight = 1.0f;
  });
  auto* root = static_cast<RectTransform*>(canvasGo->transform());
  RectTransform* barRoot = UiBuild::Element("LoadingBar", root, {0.5f, 0.12f}, {0.5f, 0.12f}, {0.5f, 0.5f}, {0, 0},
                                            {800, 56});
  UiBuild::AddImage(barRoot, UiSprites::RoundedRect(28), Color(1, 1, 1, 0.85f), true);
  RectTransform* fill = UiBuild::Fill("Fill", barRoot, 9);
  Image* fillImage = UiBuild::AddImage(fill, UiSprites::White(), Color(0.36f, 0.72f, 0.34f, 1));
  fillImage->type = Image::Type::Filled;
  fillImage->fillMethod = Image::FillMethod::Horizontal;
  fillImage->SetFillAmount(0);
  barRoot->gameObject()->SetActive(false);
  auto* bar = canvasGo->AddComponent<LoadBar>([&](LoadBar& b) {
    b.container = barRoot->gameObject();
    b.maskImage = fillImage;
  });
  GameObject::Create("PreloadManager")->AddComponent<PreloadManager>([&](PreloadManager& p) {
    p.spriteRenderer = cover;
    p.LoadingBar = bar;
    p.nextScene = SceneManager::IsRegistered("MainScreen") ? "MainScreen" : "Gameplay";
  });
  canvasGo->AddComponent<MenuPictures>();
}
}  // namespace

void Register(const StartSettings& start) {
  gLevel = start.level;
  SceneManager::Register("Startup", {{}, [] {
                                       // A level chosen on the command line starts at once.
                                       if (!gLevel.empty() || !SceneManager::IsRegistered("MainScreen"))
                                         GameObject::Create("Startup")->AddComponent<Handover>();
                                       else BuildSplash();
                                     }});
}

}  // namespace StartupScene
