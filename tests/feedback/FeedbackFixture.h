#pragma once
// The real play scene on the null backend with named sounds in the audio catalogue, for the
// answers the game gives around taps and finds (header only). Each catalogued sound plays a short
// clip named after it, so what played is read from the null output by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/play/PlayFixture.h"

namespace feedback_test {

using namespace play_test;
using Varnock::Skelby::AudioConfig;
using Varnock::Skelby::AudioMixerChannels;

struct FeedbackWorld : PlayWorld {
  std::string dir;

  explicit FeedbackWorld(const std::string& scratch) : PlayWorld(scratch), dir(scratch) {}

  /// Adds `name` to the catalogue (before the scene that looks it up is built).
  void Catalogue(const std::string& name, AudioMixerChannels channel = AudioMixerChannels::SFX) {
    std::string clip = dir + "/" + name + ".ogg";
    std::filesystem::copy_file(std::string(PEEKFIND_TEST_DATA) + "/audio/tone.ogg", clip,
                               std::filesystem::copy_options::overwrite_existing);
    auto c = std::make_shared<AudioConfig>();
    c->name = name;
    c->Initialize(engine::AudioClips::Load(clip));
    c->channel = channel;
    c->loop = channel == AudioMixerChannels::Music;  // as the content's music
    audio->_loader->audioConfigs.push_back(c);
  }
  /// How often `clip` started, and how many voices sound it now.
  int Starts(const std::string& clip) const {
    const auto& played = world.null.audio.played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.clip == clip; }));
  }
  int Sounding(const std::string& clip) { return world.null.audio.PlayingCount(clip); }

  /// The content's item templates as the game reads them (besides the levels made in code):
  /// `templates` is the JSON list of items.json.
  void ContentTemplates(const std::string& templates) {
    std::string content = dir + "/content";
    std::ofstream(content + "/items.json") << R"({"templates": )" << templates << "}";
    std::vector<std::string> problems;
    GameContent::Instance().Load(content, &problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
  }

  /// A tap at a world point (the camera has not moved).
  void TapWorld(Vector2 at) { world.Tap(Screen(at)); }
  /// The screen point at the middle of an interface element.
  static Vector2 ScreenOf(engine::Component* element) {
    auto* rt = element ? dynamic_cast<engine::RectTransform*>(element->transform()) : nullptr;
    auto* canvas = element ? element->GetComponentInParent<engine::Canvas>(true) : nullptr;
    if (!rt || !canvas) return {};
    Vector2 c = rt->rect().center();
    return canvas->rootCanvas()->WorldToScreenPoint(rt->TransformPoint({c.x, c.y, 0}));
  }
  /// The final gain of the playing music (the fixture's music is the clip "tone"); -1 when none plays.
  float MusicGain() {
    auto& out = world.null.audio;
    for (int v = 0; v < out.voiceCount(); ++v)
      if (auto view = out.Voice(v); view.clip == "tone" && view.playing) return view.volume;
    return -1;
  }
};

}  // namespace feedback_test
