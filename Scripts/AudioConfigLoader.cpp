#include "Scripts/AudioConfigLoader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "Scripts/AudioLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Varnock::Skelby {

namespace fs = std::filesystem;
using engine::Format;
using nlohmann::json;

namespace {

// One catalogue entry: each problem is reported with the file and the sound it belongs to.
class EntryReader {
 public:
  EntryReader(const std::string& file, const json& entry, std::string label)
      : file_(file), entry_(entry), label_(std::move(label)) {}

  void Warn(const std::string& what) const {
    engine::Log::Warning(Format("Sound catalogue {0}: {1}: {2}", file_, label_, what));
  }
  void Fail(const std::string& what) const {
    engine::Log::Error(Format("Sound catalogue {0}: {1}: {2}", file_, label_, what));
  }

  template <typename T, typename Check>
  void Field(const char* key, T& out, const char* expected, Check check) const {
    auto it = entry_.find(key);
    if (it == entry_.end() || it->is_null()) return;
    if (!check(*it)) {
      Warn(Format("\"{0}\" must be {1}; the default is kept", key, expected));
      return;
    }
    out = it->template get<T>();
  }
  void Bool(const char* key, bool& out) const {
    Field(key, out, "true or false", [](const json& j) { return j.is_boolean(); });
  }
  void Number(const char* key, float& out) const {
    Field(key, out, "a number", [](const json& j) { return j.is_number(); });
  }
  void Text(const char* key, std::string& out) const {
    Field(key, out, "a text", [](const json& j) { return j.is_string(); });
  }

  void Channel(AudioMixerChannels& out) const {
    auto it = entry_.find("channel");
    if (it == entry_.end() || it->is_null()) return;
    if (it->is_string()) {
      if (auto c = ParseAudioMixerChannel(it->get<std::string>())) {
        out = *c;
        return;
      }
    } else if (it->is_number_integer()) {
      int v = it->get<int>();
      if (v >= 0 && v <= 3) {
        out = static_cast<AudioMixerChannels>(v);
        return;
      }
    }
    Warn(Format("\"channel\" {0} is not All, Music, SFX or Voice; it plays on {1}", it->dump(), ToString(out)));
  }

 private:
  const std::string& file_;
  const json& entry_;
  std::string label_;
};

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

void AudioConfigLoader::LoadAudioFiles(const std::string& folderPath) {
  if (engine::Application::isPlaying()) return;
  std::error_code ec;
  if (!fs::is_directory(folderPath, ec)) return;
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(folderPath, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path().string());
  std::sort(files.begin(), files.end());
  for (const std::string& f : files) Append(f);
}

AudioConfigPtr AudioConfigLoader::GetAudioConfig(const std::string& fileName) const {
  AudioConfigPtr forEveryLanguage;
  for (const AudioConfigPtr& c : audioConfigs) {
    if (!c || !SameIgnoringCase(c->name, fileName)) continue;
    if (c->language.empty()) {
      if (language.empty()) return c;
      if (!forEveryLanguage) forEveryLanguage = c;
    } else if (c->language == language) {
      return c;
    }
  }
  if (forEveryLanguage) return forEveryLanguage;
  engine::Log::Warning("Archivo de audio no encontrado: " + fileName);
  return nullptr;
}

AudioConfigLoader AudioConfigLoader::Read(const std::string& catalogueFile) {
  AudioConfigLoader loader;
  loader.Append(catalogueFile);
  return loader;
}

void AudioConfigLoader::Append(const std::string& file) {
  std::string error;
  auto text = engine::files::ReadText(file, &error);
  if (!text) {
    engine::Log::Error(Format("Sound catalogue {0} cannot be read: {1}; no sounds from it", file, error));
    return;
  }
  json doc = json::parse(*text, nullptr, false);
  if (doc.is_object() && doc.contains("sounds")) {
    json sounds = std::move(doc["sounds"]);  // moved, not copied: the catalogue holds thousands of voices
    doc = std::move(sounds);
  }
  if (doc.is_discarded() || !doc.is_array()) {
    engine::Log::Error(Format("Sound catalogue {0} is not a JSON list of sounds; no sounds from it", file));
    return;
  }
  fs::path folder = fs::path(file).parent_path();
  size_t firstNew = audioConfigs.size();
  // Names already in the catalogue (letter case ignored), per language, and where they stand.
  auto keyOf = [](const AudioConfig& c) {
    std::string k = c.name;
    for (char& ch : k) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return k + '\n' + c.language;
  };
  std::unordered_map<std::string, size_t> seen;
  for (size_t j = 0; j < audioConfigs.size(); ++j)
    if (audioConfigs[j]) seen.emplace(keyOf(*audioConfigs[j]), j);
  for (size_t i = 0; i < doc.size(); ++i) {
    const json& entry = doc[i];
    std::string where = Format("entry {0}", i);
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
        entry["name"].get<std::string>().empty()) {
      EntryReader(file, entry, where).Fail("a sound needs an object with a \"name\" text; skipped");
      continue;
    }
    auto config = std::make_shared<AudioConfig>();
    config->name = entry["name"].get<std::string>();
    config->channel = AudioMixerChannels::SFX;
    config->volume = 1;
    EntryReader r(file, entry, Format("sound \"{0}\"", config->name));
    r.Channel(config->channel);
    r.Number("volume", config->volume);
    r.Bool("loop", config->loop);
    r.Bool("solapable", config->solapable);
    r.Number("delay", config->delay);
    r.Text("description", config->description);
    r.Bool("integrated", config->integrated);
    r.Text("language", config->language);
    if (!(config->volume >= 0 && config->volume <= 1)) {
      r.Warn(Format("\"volume\" {0} is outside 0..1; it is clamped", config->volume));
      config->volume = std::clamp(config->volume, 0.0f, 1.0f);
    }
    if (!(config->delay >= 0)) {
      r.Warn(Format("\"delay\" {0} is negative; it plays at once", config->delay));
      config->delay = 0;
    }
    std::string clipPath;
    r.Text("clip", clipPath);
    if (clipPath.empty()) {
      r.Fail("no \"clip\" file is given; it plays nothing");
    } else {
      fs::path p(clipPath);
      if (p.is_relative()) p = folder / p;
      std::string why;
      const bool mayArrive = voicesArriveLater && !config->language.empty();
      config->clip = engine::AudioClips::Load(p.lexically_normal().string(), &why, mayArrive);
      if (!config->clip) r.Fail(Format("clip file not found ({0}); it plays nothing", why));
    }
    if (auto [it, added] = seen.emplace(keyOf(*config), audioConfigs.size()); !added) {
      size_t j = it->second;
      r.Warn(Format("the name repeats \"{0}\" (letter case ignored); look-ups find the {1} one", audioConfigs[j]->name,
                    j < firstNew ? "earlier catalogue's" : "first"));
    }
    audioConfigs.push_back(std::move(config));
  }
}

}  // namespace Varnock::Skelby
