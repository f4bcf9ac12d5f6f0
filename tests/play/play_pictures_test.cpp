// The play scene drawn off-screen: what a child sees of a found object's flight and of the end of
// a level. The pictures of each case are kept under the test output folder (play-pictures/).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "Scripts/CameraDrag.h"
#include "Scripts/CompletedPanel.h"
#include "Scripts/Gameplay/DialogueController.h"
#include "Scripts/Gameplay/FlashlightMode.h"
#include "Scripts/Gameplay/HoldToExit.h"
#include "Scripts/Gameplay/ZoomButtons.h"
#include "engine/core/Format.h"
#include "engine/localization/Language.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "tests/play/PlayFixture.h"
#include "tests/support/OffscreenWorld.h"

using namespace play_test;

namespace {

/// The real play scene on the off-screen software renderer; frames are drawn only when asked for.
struct PictureWorld {
  testing_support::OffscreenWorld world;
  Content content;
  GameManager* gm = nullptr;

  PictureWorld(int width, int height, const std::string& name)
      : world(width, height, testing_support::ScratchDir(name)) {
    ForgetManagers();
    world.engine->drawFrames = false;
    GameObject* game = GameObject::Create("Game");
    gm = game->AddComponent<GameManager>();
    game->AddComponent<SaveManager>([](SaveManager& s) { s.fileName = "progress"; });
    game->AddComponent<LanguageManager>();
    GameObject::Create("AudioManager")->AddComponent<Varnock::Skelby::AudioManager>();
    GameplayScene::Register();
  }
  ~PictureWorld() {
    ForgetManagers();
    engine::Localization::Reset();
  }

  void Play(SceneLevelInfo* level) {
    LevelManager::Instance = {};
    gm->PlayLevel(level);
    for (int i = 0; i < 30 && !(LevelManager::Instance && LevelManager::Instance->levelInfo == level); ++i)
      world.Step();
    ASSERT_TRUE(LevelManager::Instance) << "the play scene did not load";
    world.Step();
  }
  LevelManager* lm() const { return LevelManager::Instance.get(); }
  void Tap(Vector2 screen) {
    world.input.PressAt(screen);
    world.Step();
    world.input.ReleaseAt(screen);
    world.Step();
  }
  void TapPlaced(int index) {
    Item* item = lm()->itemsContainer()->GetChild(index)->gameObject()->GetComponent<Item>();
    Tap(PlayWorld::Screen(item->transform()->position().xy()));
  }
  /// Draws one frame and keeps it as play-pictures/<file>.
  engine::Bitmap Frame(const std::string& file) {
    world.engine->drawFrames = true;
    std::optional<engine::Bitmap> frame = world.Frame();
    world.engine->drawFrames = false;
    EXPECT_TRUE(frame.has_value());
    if (!frame) return {};
    std::string out = std::string(PEEKFIND_TEST_OUT) + "/play-pictures/" + file;
    std::filesystem::create_directories(std::filesystem::path(out).parent_path());
    world.renderer().SavePng(*frame, out, nullptr);
    return *frame;
  }
};

/// The colour at a screen point (origin bottom-left, as the engine's).
Color At(const engine::Bitmap& b, Vector2 screen) {
  int x = std::clamp(static_cast<int>(screen.x), 0, b.width - 1);
  int y = std::clamp(b.height - 1 - static_cast<int>(screen.y), 0, b.height - 1);
  const uint8_t* p = b.Pixel(x, y);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
}
float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
bool Near(Color a, Color b, float tolerance = 0.08f) {
  return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}
std::string Describe(Color c) { return engine::Format("({0}, {1}, {2})", c.r, c.g, c.b); }

// Every placed object of the fixture is blue (0.2, 0.6, 0.9); the interface and the darkness are not.
bool ItemBlue(Color c) { return c.b - c.r > 0.2f; }

}  // namespace

// A found object flies into its slot above the left bar, and in a Flashlight level it and its
// sparkles stay bright while they cross the dark.
TEST(PlayPictures, AFlightAndItsSparklesAreDrawnAboveTheBarAndTheDarkness) {
  for (const char* mode : {"Classic", "Flashlight"}) {
    const bool dark = std::string(mode) == "Flashlight";
    PictureWorld w(640, 360, std::string("play_flight_") + mode);
    SceneLevelInfo* level = w.content.Level(std::string("Torvex_Meadow_") + mode, {"Apple", "Ball"},
                                            {{"Apple", {2, 0}}, {"Ball", {5, 2}}});
    w.Play(level);
    FlashlightMode* light = w.lm()->flashlightMode->GetComponent<FlashlightMode>();
    if (dark) light->Activate();
    Item* apple = w.lm()->itemsContainer()->GetChild(0)->gameObject()->GetComponent<Item>();
    w.TapPlaced(0);
    if (dark) {
      // The light spot (1.6 units across) away from the object and its way to the bar.
      light->lightZone->transform()->SetPosition({9, -3, 0});
      light->SetPosition({9, -3, 0});
    }
    w.world.Run(0.15f);  // the pulse: the sparkles have spread
    engine::Bitmap pulse = w.Frame(std::string(mode) + "-pulse.png");
    Vector2 centre = PlayWorld::Screen(apple->transform()->position().xy());
    EXPECT_TRUE(ItemBlue(At(pulse, centre))) << mode << ": the object at its place " << Describe(At(pulse, centre));
    if (dark) {
      // Star-yellow pixels within 2.5 units of the object (a unit is 100 pixels at 1080 lines).
      const int reach = static_cast<int>(2.5f * 100 * pulse.height / 1080.0f);
      int sparkles = 0;
      for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
          Color c = At(pulse, centre + Vector2(static_cast<float>(dx), static_cast<float>(dy)));
          sparkles += c.r > 0.7f && c.g > 0.6f && c.b < 0.5f;
        }
      EXPECT_GT(sparkles, 20) << "sparkles in the dark";
    }
    // Over the bar's plain panel, right of the slot (the bar spans 12..302 units, the slot
    // 72..242 of a 1920-unit screen): step until the object's middle is there.
    const float scale = 640.0f / 1920.0f;
    std::optional<engine::Bitmap> over;
    for (int i = 0; i < 120 && !over; ++i) {
      w.world.Step();
      float x = PlayWorld::Screen(apple->transform()->position().xy()).x;
      if (x < 290 * scale && x > 250 * scale) over = w.Frame(std::string(mode) + "-over-bar.png");
    }
    ASSERT_TRUE(over.has_value()) << mode << ": the flight never crossed the bar";
    centre = PlayWorld::Screen(apple->transform()->position().xy());
    Color c = At(*over, centre);
    EXPECT_TRUE(ItemBlue(c)) << mode << ": the object over the bar " << Describe(c);
  }
}

// The end of a level: the black bars frame the end dialogue and lie below it, its portrait and
// the Home and Next buttons; no second portrait; the side bars leave the screen entirely.
TEST(PlayPictures, TheCompletionScreenIsWholeAtEverySize) {
  struct Size {
    int width, height;
  };
  const Color portraitOrange{0.95f, 0.55f, 0.1f, 1};
  for (Size size : {Size{1280, 720}, Size{1600, 900}, Size{1920, 1080}}) {
    const std::string name = engine::Format("{0}x{1}", size.width, size.height);
    PictureWorld w(size.width, size.height, "play_end_" + name);
    std::string csv = "Key";
    for (std::string_view language : engine::kLanguageNames) csv += "," + std::string(language);
    csv += "\nTorvex_End_1";
    for (int i = 0; i < engine::kLanguageCount; ++i) csv += ",Splash! You found everything I lost in the meadow!";
    engine::Localization::Instance().LoadText(csv + "\n", "end dialogue");
    SceneLevelInfo* level = w.content.Level("Torvex_Meadow_Classic", {"Apple"}, {{"Apple", {2, 0}}});
    CharacterInfo* torvex = w.content.Character(CharacterName::Torvex, {{level}});
    torvex->image = Solid(64, 64, portraitOrange, 100, "TorvexFace");
    w.gm->CharacterLevels = w.content.CharacterList();
    w.Play(level);
    DialogueController* dialogue = w.lm()->dialogController.get();
    dialogue->dialogues[1] = {"Torvex_End_1"};
    bool opened = false;
    w.lm()->objectives->OnComplete.AddListener([&] { opened = true; });
    w.TapPlaced(0);
    for (int i = 0; i < 300 && !opened; ++i) w.world.Step();
    ASSERT_TRUE(opened) << name;
    CompletedPanel* panel = w.lm()->canvas->GetComponentInChildren<CompletedPanel>(true);
    ASSERT_NE(panel, nullptr);

    // Canvas units (1920 x 1080 at these sizes) to screen pixels.
    const float k = size.height / 1080.0f;
    auto px = [k](float x, float y) { return Vector2(x * k, y * k); };
    // The side bars slide out faster than the black ones slide in; once they are out, nothing of
    // them shows through the black bars at the screen's edges: an edge looks as the rest of its
    // black bar does (over the plain background).
    w.world.Run(0.3f);
    engine::Bitmap leaving = w.Frame("end-" + name + "-bars-leaving.png");
    Color leftEdge = At(leaving, px(4, 540)), leftInside = At(leaving, px(60, 540));
    EXPECT_TRUE(Near(leftEdge, leftInside, 0.03f))
        << name << ": the left bar's edge " << Describe(leftEdge) << " beside " << Describe(leftInside);
    Color rightEdge = At(leaving, px(1914, 1080 - 16 - 75)), rightInside = At(leaving, px(1914, 700));
    EXPECT_TRUE(Near(rightEdge, rightInside, 0.03f))
        << name << ": the hint button's edge " << Describe(rightEdge) << " beside " << Describe(rightInside);

    w.world.Run(2.5f);
    ASSERT_EQ(dialogue->currentDialogType, DialogType::Final);
    engine::Bitmap end = w.Frame("end-" + name + ".png");
    // The bubble's right margin and the portrait's left half, both where the black bars lie.
    Color bubble = At(end, px(1808, 540));
    EXPECT_GT(Luma(bubble), 0.7f) << name << ": the end dialogue's right side " << Describe(bubble);
    Color face = At(end, px(150, 486));
    EXPECT_TRUE(Near(face, portraitOrange)) << name << ": the portrait's left side " << Describe(face);
    // No second, small portrait in the top right corner.
    Color corner = At(end, px(1770, 940));
    EXPECT_FALSE(Near(corner, portraitOrange)) << name << ": a portrait at the top right";
    // Both buttons whole and above everything: their disc colour at their rims.
    for (GameObject* button : {panel->homeButton.get(), panel->nextButton.get()}) {
      auto* rt = static_cast<engine::RectTransform*>(button->transform());
      Vector3 corners[4];
      rt->GetWorldCorners(corners);
      Vector2 a = engine::Camera::main()->WorldToScreenPoint(corners[0]).xy();
      Vector2 b = engine::Camera::main()->WorldToScreenPoint(corners[2]).xy();
      Vector2 mid = (a + b) * 0.5f;
      Color want = button->GetComponent<engine::Image>()->color();
      for (Vector2 rim : {Vector2(a.x + (b.x - a.x) * 0.12f, mid.y), Vector2(b.x - (b.x - a.x) * 0.12f, mid.y),
                          Vector2(mid.x, a.y + (b.y - a.y) * 0.12f), Vector2(mid.x, b.y - (b.y - a.y) * 0.12f)}) {
        Color c = At(end, rim);
        EXPECT_TRUE(Near(c, want, 0.1f)) << name << ": " << button->name << " at " << rim.x << "," << rim.y << " "
                                         << Describe(c);
      }
    }
  }
}

// The home button's ring fills clockwise from the top while it is held; a zoom button at its
// limit is drawn greyed out beside one that still works.
TEST(PlayPictures, TheHomeRingFillsClockwiseAndAZoomButtonAtItsLimitIsGreyedOut) {
  PictureWorld w(960, 540, "play_controls_pictures");
  w.Play(w.content.Level("Torvex_Meadow_Classic", {"Apple"}, {{"Apple", {2, 0}}}));
  auto* home = GameObject::FindObjectOfType<HoldToExit>();
  auto* zoom = GameObject::FindObjectOfType<ZoomButtons>();
  ASSERT_TRUE(home && home->ring && zoom);
  auto screenOf = [](engine::Component* c) {
    auto* rt = static_cast<engine::RectTransform*>(c->transform());
    auto* canvas = c->GetComponentInParent<engine::Canvas>(true)->rootCanvas();
    engine::Rect r = rt->rect();
    return std::pair{canvas->WorldToScreenPoint(rt->TransformPoint({r.center().x, r.center().y, 0})),
                     canvas->WorldToScreenPoint(rt->TransformPoint({r.xMax(), r.center().y, 0})).x -
                         canvas->WorldToScreenPoint(rt->TransformPoint({r.center().x, r.center().y, 0})).x};
  };
  auto [centre, radius] = screenOf(home->ring.get());
  const float onRing = radius * 0.92f;  // the ring is 22 of 192 pixels wide, at its edge
  auto ringYellow = [](Color c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.4f; };

  w.world.input.PressAt(screenOf(home).first);
  w.world.Run(0.75f);
  engine::Bitmap half = w.Frame("controls/home-ring-half.png");
  EXPECT_NEAR(home->ring->fillAmount(), 0.5f, 0.03f);
  EXPECT_TRUE(ringYellow(At(half, centre + Vector2(onRing, 0)))) << "right: filled";
  EXPECT_TRUE(ringYellow(At(half, centre + Vector2(0, onRing)))) << "top: where it starts";
  EXPECT_FALSE(ringYellow(At(half, centre + Vector2(-onRing, 0)))) << "left: not yet";
  w.world.input.ReleaseAt(screenOf(home).first);
  w.world.Run(0.5f);

  auto* drag = engine::Camera::main()->GetComponent<CameraDrag>();
  for (int i = 0; i < 6; ++i) {
    w.Tap(screenOf(zoom->zoomIn.get()).first);
    w.world.Run(CameraDrag::kGlideSeconds + 0.1f);
  }
  ASSERT_NEAR(engine::Camera::main()->orthographicSize, drag->zoomOutMin, 1e-3);
  engine::Bitmap limit = w.Frame("controls/zoom-in-limit.png");
  // The icons' white strokes: the + faded into its disc, the - bright.
  Color plus = At(limit, screenOf(zoom->zoomInIcon.get()).first);
  Color minus = At(limit, screenOf(zoom->zoomOutIcon.get()).first);
  EXPECT_GT(Luma(minus), 0.95f) << Describe(minus);
  EXPECT_LT(Luma(plus), Luma(minus) - 0.15f) << Describe(plus);
}
