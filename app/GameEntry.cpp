// Boots the game: reads the content, makes the objects that live for the whole run (game, audio,
// save and language managers, the loading bar), registers the scenes and picks the first one.
#include <iostream>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/AudioConfigLoader.h"
#include "Scripts/Autoplay.h"
#include "Scripts/CaptureScreen.h"
#include "Scripts/Content/ContentCheck.h"
#include "Scripts/Content/GameContent.h"
#include "Scripts/LoadBar.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/LanguageManager.h"
#include "Scripts/Managers/ParentSettings.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/PlaySession.h"
#include "Scripts/Scenes/Menus/MainScreenScene.h"
#include "Scripts/Scenes/Play/GameplayScene.h"
#include "Scripts/Scenes/Startup/StartupScene.h"
#include "Scripts/Scenes/UiBuild.h"
#include "Scripts/Scenes/UiSprites.h"
#include "Scripts/StartSettings.h"
#include "app/GameHooks.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/localization/Language.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"

using namespace engine;
using Varnock::Skelby::AudioManager;

namespace {

// Builds the canvas, a coloured backdrop, a rounded track and the green fill, then hangs LoadBar
// on the canvas object. The returned pointer is owned by that object, which lives under the given
// parent.
LoadBar* MakeLoadBar(Transform* parent) {
  GameObject* canvasGo = GameObject::Create<RectTransform>("LoadingCanvas", parent);
  canvasGo->AddComponent<Canvas>([](Canvas& c) { c.sortingOrder = 1000; });
  canvasGo->AddComponent<CanvasScaler>([](CanvasScaler& s) {
    s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {1920, 1080};
    s.matchWidthOrHeight = 1.0f;
  });
  auto* root = static_cast<RectTransform*>(canvasGo->transform());
  RectTransform* container = UiBuild::Fill("LoadingScreen", root);
  UiBuild::AddImage(container, nullptr, Color(0.99f, 0.86f, 0.45f, 1));
  RectTransform* track = UiBuild::Element("Track", container, {0.5f, 0.3f}, {0.5f, 0.3f}, {0.5f, 0.5f}, {0, 0},
                                          {900, 70});
  UiBuild::AddImage(track, UiSprites::RoundedRect(32), Color(1, 1, 1, 0.8f), true);
  RectTransform* fill = UiBuild::Fill("Fill", track, 10);
  Image* fillImage = UiBuild::AddImage(fill, UiSprites::White(), Color(0.36f, 0.72f, 0.34f, 1));
  // Progress is shown by the image's fill amount, not by resizing its rectangle. It starts at 0,
  // so the bar is empty when it is first shown.
  fillImage->type = Image::Type::Filled;
  fillImage->fillMethod = Image::FillMethod::Horizontal;
  fillImage->SetFillAmount(0);
  // Only the backdrop and its children are hidden. The canvas object that carries LoadBar stays
  // active and can bring them back through bar.container.
  container->gameObject()->SetActive(false);
  return canvasGo->AddComponent<LoadBar>([&](LoadBar& bar) {
    bar.container = container->gameObject();
    bar.maskImage = fillImage;
  });
}

// What the game needs of the command line.
StartSettings StartFrom(const app::Options& options) {
  // The values are matched by position, so their order must follow StartSettings.
  return {options.level, options.autoplay, options.autoplayFinds, options.autoplayPrintsTaps};
}

// Needs content that is already loaded, as the characters, sound folder and main theme are read
// from it here. The loading bar is made first because GameManager takes its pointer.
void MakeServices(const StartSettings& start, GameContent& content) {
  GameObject* game = GameObject::Create("Game");
  LoadBar* bar = MakeLoadBar(game->transform());
  game->AddComponent<GameManager>([&](GameManager& gm) {
    gm.CharacterLevels = content.characters();
    gm.loadBar = bar;
  });
  game->AddComponent<SaveManager>([](SaveManager& s) { s.fileName = "progress"; });
  game->AddComponent<LanguageManager>();

  GameObject* audioGo = GameObject::Create("AudioManager");
  // Shared ownership: AudioManager keeps the loader after this function ends, and the language
  // listener in RegisterGame reaches it through there.
  auto loader = std::make_shared<Varnock::Skelby::AudioConfigLoader>(
      Varnock::Skelby::AudioConfigLoader::ReadForPlay(content.folder() + "/sounds.json"));
  audioGo->AddComponent<AudioManager>([&](AudioManager& a) {
    a.rootPath = content.folder();
    a._loader = loader;
    a._mainTheme = loader->GetAudioConfig(content.mainTheme());
  });
  game->AddComponent<CaptureScreen>();  // the I key writes a screenshot (when switched on)
  ParentSettings::Apply();
  Autoplay::AddFor(game, start);
}

}  // namespace

// The order matters: content first, then the text table, whose fallback the content names, then
// the services built from both, and last the scenes. Throws std::runtime_error when --level names
// a level the content lacks.
app::GameHooks RegisterGame(const app::Options& options) {
  GameContent& content = GameContent::Instance();
  content.Load(Application::contentPath());
  auto& table = Localization::Instance();
  table.LoadFile(Application::contentPath() + "/localization.csv");
  // A fallback name that does not parse leaves the table's own fallback in place.
  if (auto fallback = ParseLanguage(content.fallbackLanguage())) table.SetFallbackLanguage(*fallback);

  const StartSettings start = StartFrom(options);
  MakeServices(start, content);
  // Voices and text shapes follow the player's language.
  auto follow = [](Language lang) {
    Text::defaultLanguage = std::string(LanguageTag(lang));
    // The manager is looked up on each call, so the listener holds no pointer to it. Without a
    // manager or loader, only the text language changes.
    if (auto* audio = AudioManager::Instance(); audio && audio->_loader) audio->_loader->language = LanguageName(lang);
  };
  // The listener hears later changes only, so the current language is applied by hand. This must
  // follow MakeServices, or there would be no loader to receive it.
  follow(table.selectedLanguage());
  table.onLanguageChanged.AddListener(follow);
  GameplayScene::Register();
  MainScreenScene::Register();
  StartupScene::Register(start);

  app::GameHooks hooks;
  hooks.firstScene = "Startup";
  hooks.summary = [](nlohmann::json& out) { PlaySession::Summary(out); };
  // Without --autoplay-levels the count stays -1 and hooks.finished stays empty, so it must be
  // tested before it is called. With 3, the run ends at the first check that finds three completed
  // levels. The number is captured by value, so the hook does not depend on options.
  if (options.autoplayLevels > 0) {
    size_t wanted = static_cast<size_t>(options.autoplayLevels);
    hooks.finished = [wanted] { return PlaySession::levelsCompleted().size() >= wanted; };
  }
  // An empty level means none was asked for. The message goes to stderr before the throw, so the
  // user is pointed to --list-levels.
  if (!options.level.empty() && !content.FindLevel(options.level)) {
    std::cerr << "peekfind: the content has no level '" << options.level << "' (see peekfind --list-levels)\n";
    throw std::runtime_error("unknown level " + options.level);
  }
  return hooks;
}

// Problems and the closing count go to stdout. Two problems in 40 levels print two lines, then
// "content has problems: 40 levels, 2 problems", and return 1.
int CheckContent(const std::string& contentDir, const ContentDecoders& decoders) {
  size_t levels = 0;
  std::vector<std::string> problems = CheckContentFolder(contentDir, decoders, &levels);
  for (const std::string& p : problems) std::cout << p << "\n";
  std::cout << (problems.empty() ? "content ok: " : "content has problems: ") << levels << " levels, "
            << problems.size() << " problems\n";
  return problems.empty() ? 0 : 1;
}

// Loads into the shared GameContent instance. Ids are printed even when loading reports problems;
// those show here only as exit code 1.
int ListLevels(const std::string& contentDir) {
  GameContent& content = GameContent::Instance();
  std::vector<std::string> problems;
  content.Load(contentDir, &problems);
  for (const std::string& id : content.LevelIds()) std::cout << id << "\n";
  return problems.empty() ? 0 : 1;
}
