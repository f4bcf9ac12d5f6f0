/*
 * Reads JSON sound catalogues into a list of shared configs and finds them by name and language.
 * The full reader parses the whole file; a loader made for play first scans the text, parses the
 * entries it needs now and keeps the others as spans in pending_ until their language is looked
 * up. Both paths end in AddEntry, which checks the fields and appends the config. index_ maps name
 * and language to a place in audioConfigs, and indexed_ remembers the pointers seen there, so that
 * Reindex and Find can notice changes made to the public list from outside.
 */
#include "Scripts/AudioConfigLoader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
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

  // A missing or null key keeps the default without a word; a value of the wrong type keeps it
  // with a warning. So "loop": "yes" leaves loop false.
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

  // Takes a name or a whole number from 0 to 3, so "SFX" and 2 mean the same; with anything else
  // the channel set before stays.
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

// A quick pass over the catalogue's text that finds where each sound's entry stands without
// building it, so that voices of other languages cost a scan and not a parse. It understands only
// the catalogue's plain shape; anything else is left to the full reader.
class EntryScanner {
 public:
  explicit EntryScanner(std::string_view text) : t_(text) {}

  /// The entries of the list (alone, or the "sounds" member of an object); false when the text
  /// is not of that shape.
  bool Entries(std::vector<std::pair<size_t, size_t>>& out) {
    // Each span is an offset and a length: `[{}, {}]` gives (1, 2) and (5, 2). Offsets stay usable
    // when the text is moved elsewhere.
    Space();
    if (Peek() == '{') {
      ++i_;
      for (;;) {
        Space();
        std::string_view key;
        if (!String(key)) return false;
        Space();
        if (Peek() != ':') return false;
        ++i_;
        Space();
        // Members before the list are stepped over; an object that ends without one fails at the
        // comma check, which sends the caller to the full reader.
        if (key == "sounds" && Peek() == '[') break;
        if (!Skip()) return false;
        Space();
        if (Peek() != ',') return false;
        ++i_;
      }
    }
    if (Peek() != '[') return false;
    ++i_;
    Space();
    if (Peek() == ']') return true;
    for (;;) {
      Space();
      size_t begin = i_;
      if (!Skip()) return false;
      out.emplace_back(begin, i_ - begin);
      Space();
      if (Peek() == ']') return true;
      if (Peek() != ',') return false;
      ++i_;
    }
  }

  /// The text of an entry's "language" when it is a plain one (no escapes); empty otherwise.
  static std::string_view Language(std::string_view entry) {
    static constexpr std::string_view kKey = "\"language\"";
    for (size_t at = entry.find(kKey); at != std::string_view::npos; at = entry.find(kKey, at + 1)) {
      // A quote after a backslash belongs to text inside a string, not to a key.
      if (at > 0 && entry[at - 1] == '\\') continue;
      size_t j = at + kKey.size();
      while (j < entry.size() && IsSpace(entry[j])) ++j;
      if (j >= entry.size() || entry[j] != ':') continue;
      ++j;
      while (j < entry.size() && IsSpace(entry[j])) ++j;
      if (j >= entry.size() || entry[j] != '"') return {};
      size_t end = entry.find('"', j + 1);
      if (end == std::string_view::npos) return {};
      std::string_view value = entry.substr(j + 1, end - j - 1);
      // An empty answer makes AppendForPlay parse the entry at once, so a language this scan
      // cannot read costs time, not the sound.
      return value.find('\\') == std::string_view::npos ? value : std::string_view();
    }
    return {};
  }

 private:
  static bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
  // The end of the text reads as a null character, which matches none of the characters asked for,
  // so callers need no bounds check.
  char Peek() const { return i_ < t_.size() ? t_[i_] : '\0'; }
  void Space() {
    while (i_ < t_.size() && IsSpace(t_[i_])) ++i_;
  }
  bool String(std::string_view& out) {
    if (Peek() != '"') return false;
    // Gives the raw text between the quotes, escapes undecoded. A backslash steps over two
    // characters, so an escaped quote does not end the string; that step may pass the end of the
    // text, hence the >= check.
    size_t begin = ++i_;
    while (i_ < t_.size() && t_[i_] != '"') i_ += t_[i_] == '\\' ? 2 : 1;
    if (i_ >= t_.size()) return false;
    out = t_.substr(begin, i_ - begin);
    ++i_;
    return true;
  }
  // Steps over one value, minding strings and nesting; its validity is the parser's to judge.
  bool Skip() {
    std::string_view ignored;
    if (Peek() == '"') return String(ignored);
    if (Peek() == '{' || Peek() == '[') {
      // One counter serves braces and brackets: in `{"a": [1, 2]}` it goes 1, 2, 1, 0, and the
      // value ends there.
      int depth = 0;
      while (i_ < t_.size()) {
        char c = t_[i_];
        // Strings are stepped over whole, so a brace inside one does not change the depth.
        if (c == '"') {
          if (!String(ignored)) return false;
          continue;
        }
        ++i_;
        if (c == '{' || c == '[') ++depth;
        else if ((c == '}' || c == ']') && --depth == 0) return true;
      }
      return false;
    }
    size_t begin = i_;  // a number, true, false or null
    while (i_ < t_.size() && !IsSpace(t_[i_]) && t_[i_] != ',' && t_[i_] != ']' && t_[i_] != '}') ++i_;
    return i_ > begin;
  }

  std::string_view t_;
  size_t i_ = 0;
};

std::string Lowered(const std::string& name) {
  std::string k = name;
  // The cast is needed because std::tolower is undefined for negative values, which bytes above
  // 127 become where char is signed.
  for (char& ch : k) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return k;
}

// Names (letter case ignored) are told apart per language: one voice per language may share a name.
std::string KeyOf(const std::string& name, const std::string& language) { return Lowered(name) + '\n' + language; }

}  // namespace

void AudioConfigLoader::LoadAudioFiles(const std::string& folderPath) {
  if (engine::Application::isPlaying()) return;
  std::error_code ec;
  if (!fs::is_directory(folderPath, ec)) return;
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(folderPath, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path().string());
  // Directory order is unspecified; sorting makes it the same each time which catalogue wins a
  // repeated name.
  std::sort(files.begin(), files.end());
  for (const std::string& f : files) Append(f);
}

AudioConfigPtr AudioConfigLoader::Find(const std::string& fileName) {
  // Entries set aside for this language must be in the list before it is searched.
  if (!language.empty() && pending_.count(language)) ReadLanguage(language);
  auto probe = [&](const std::string& lang) -> AudioConfigPtr {
    Reindex();
    std::string key = KeyOf(fileName, lang);
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    // Reindex compares only the count and the last element. If place 1 of 3 was replaced, both
    // still match, and the difference shows here.
    if (audioConfigs[it->second].get() != indexed_[it->second]) {
      // The list is public and was changed in place: it is indexed afresh.
      indexedCount_ = 0;
      Reindex();
      it = index_.find(key);
      if (it == index_.end()) return nullptr;
    }
    return audioConfigs[it->second];
  };
  // The current language wins over sounds meant for every language: with "es" set, a name is tried
  // under "es" first and then under the empty language.
  if (!language.empty())
    if (auto c = probe(language)) return c;
  return probe("");
}

AudioConfigPtr AudioConfigLoader::GetAudioConfig(const std::string& fileName) {
  if (auto c = Find(fileName)) return c;
  engine::Log::Warning("Archivo de audio no encontrado: " + fileName);
  return nullptr;
}

void AudioConfigLoader::Reindex() {
  // A grown list is indexed from where the last pass ended: with 10 known and 12 present, only
  // places 10 and 11 are added. A shorter list or a different last element starts over.
  if (indexedCount_ > audioConfigs.size() || indexed_.size() != indexedCount_ ||
      (indexedCount_ > 0 && audioConfigs[indexedCount_ - 1].get() != indexed_[indexedCount_ - 1])) {
    indexedCount_ = 0;
  }
  if (indexedCount_ == 0) {
    index_.clear();
    indexed_.clear();
  }
  for (size_t j = indexedCount_; j < audioConfigs.size(); ++j) {
    const AudioConfigPtr& c = audioConfigs[j];
    // Null elements are recorded too, so places in indexed_ match those in audioConfigs; emplace
    // below keeps the first holder of a key.
    indexed_.push_back(c.get());
    if (c) index_.emplace(KeyOf(c->name, c->language), j);
  }
  indexedCount_ = audioConfigs.size();
}

AudioConfigLoader AudioConfigLoader::Read(const std::string& catalogueFile) {
  AudioConfigLoader loader;
  loader.Append(catalogueFile);
  return loader;
}

AudioConfigLoader AudioConfigLoader::ReadForPlay(const std::string& catalogueFile) {
  AudioConfigLoader loader;
  // Set before Append, which reads it to choose the scan and the absolute folder.
  loader.forPlay_ = true;
  loader.Append(catalogueFile);
  return loader;
}

void AudioConfigLoader::ReadEveryLanguage() {
  while (!pending_.empty()) ReadLanguage(pending_.begin()->first);
}

void AudioConfigLoader::ReadLanguage(const std::string& lang) {
  // Taking the node out first keeps its entries from being read twice; it holds them, and with
  // them the catalogue text, until the function returns.
  auto node = pending_.extract(lang);
  if (node.empty()) return;
  Reindex();
  const size_t firstNew = audioConfigs.size();
  for (const PendingEntry& e : node.mapped()) {
    const PendingCatalogue& c = *e.catalogue;
    // The false argument makes a broken entry come back discarded instead of throwing, so the
    // others still load.
    json entry = json::parse(std::string_view(c.text).substr(e.span.first, e.span.second), nullptr, false);
    if (entry.is_discarded()) {
      engine::Log::Error(Format("Sound catalogue {0}: entry {1} is not valid JSON; skipped", c.file, e.position));
      continue;
    }
    AddEntry(c.file, c.folder, e.position, entry, firstNew);
  }
}

void AudioConfigLoader::Append(const std::string& file) {
  std::string error;
  auto text = engine::files::ReadText(file, &error);
  if (!text) {
    engine::Log::Error(Format("Sound catalogue {0} cannot be read: {1}; no sounds from it", file, error));
    return;
  }
  fs::path folder = fs::path(file).parent_path();
  // An absolute folder spares each clip a look for its file under the content folder.
  if (forPlay_) folder = fs::absolute(folder);
  Reindex();
  const size_t firstNew = audioConfigs.size();
  // When this returns false the text is still whole and nothing has been added, so the full reader
  // can start from the beginning.
  if (forPlay_ && AppendForPlay(file, folder, *text, firstNew)) return;

  json doc = json::parse(*text, nullptr, false);
  if (doc.is_object() && doc.contains("sounds")) {
    json sounds = std::move(doc["sounds"]);  // moved, not copied: the catalogue holds thousands of voices
    doc = std::move(sounds);
  }
  if (doc.is_discarded() || !doc.is_array()) {
    engine::Log::Error(Format("Sound catalogue {0} is not a JSON list of sounds; no sounds from it", file));
    return;
  }
  for (size_t i = 0; i < doc.size(); ++i) AddEntry(file, folder, i, doc[i], firstNew);
}

bool AudioConfigLoader::AppendForPlay(const std::string& file, const fs::path& folder, std::string& text,
                                      size_t firstNew) {
  std::vector<std::pair<size_t, size_t>> spans;
  if (!EntryScanner(text).Entries(spans)) return false;
  // Every entry read now must parse, or the full reader tells what is wrong with the file.
  std::vector<json> now(spans.size());
  std::vector<bool> later(spans.size(), false);
  for (size_t i = 0; i < spans.size(); ++i) {
    std::string_view entry = std::string_view(text).substr(spans[i].first, spans[i].second);
    std::string_view lang = EntryScanner::Language(entry);
    if (!lang.empty() && lang != language) {
      later[i] = true;
      continue;
    }
    now[i] = json::parse(entry, nullptr, false);
    if (now[i].is_discarded()) return false;
  }
  // The text may move only here, past the last `return false`, since Append parses it after a
  // failure. The waiting entries share it, so it is freed once the last of their languages has
  // been read.
  auto catalogue = std::make_shared<const PendingCatalogue>(PendingCatalogue{file, folder, std::move(text)});
  for (size_t i = 0; i < spans.size(); ++i) {
    if (!later[i]) {
      AddEntry(file, folder, i, now[i], firstNew);
      continue;
    }
    std::string_view entry = std::string_view(catalogue->text).substr(spans[i].first, spans[i].second);
    pending_[std::string(EntryScanner::Language(entry))].push_back({catalogue, i, spans[i]});
  }
  return true;
}

void AudioConfigLoader::AddEntry(const std::string& file, const fs::path& folder, size_t position, const json& entry,
                                 size_t firstNew) {
  std::string where = Format("entry {0}", position);
  if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
      entry["name"].get<std::string>().empty()) {
    EntryReader(file, entry, where).Fail("a sound needs an object with a \"name\" text; skipped");
    return;
  }
  auto config = std::make_shared<AudioConfig>();
  config->name = entry["name"].get<std::string>();
  // An entry that gives no channel or volume plays on SFX at full volume, unlike a bare
  // AudioConfig with All and 0.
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
  // The config is added even without a clip: look-ups find it, and the audio manager then plays
  // nothing.
  if (clipPath.empty()) {
    r.Fail("no \"clip\" file is given; it plays nothing");
  } else {
    fs::path p(clipPath);
    if (p.is_relative()) p = folder / p;
    std::string why;
    // While playing, a file is looked for when the sound is first played (and a missing one is
    // reported then, once); the content check looks for every file now.
    const bool mayArrive = forPlay_ || (voicesArriveLater && !config->language.empty());
    // Normalising works on the path's text alone: "voices/../a.ogg" in the folder "/snd" becomes
    // "/snd/a.ogg".
    config->clip = engine::AudioClips::Load(p.lexically_normal().string(), &why, mayArrive);
    if (!config->clip) r.Fail(Format("clip file not found ({0}); it plays nothing", why));
  }
  Reindex();
  // The new config's place is the list's current size, so the key goes in before push_back. A
  // repeated key keeps the older place; the repeat still joins the list but is not found by name.
  if (auto [it, added] = index_.emplace(KeyOf(config->name, config->language), audioConfigs.size()); !added) {
    size_t j = it->second;
    r.Warn(Format("the name repeats \"{0}\" (letter case ignored); look-ups find the {1} one", audioConfigs[j]->name,
                  j < firstNew ? "earlier catalogue's" : "first"));
  }
  audioConfigs.push_back(std::move(config));
  // Recording the addition here leaves the next Reindex with nothing to do.
  indexed_.push_back(audioConfigs.back().get());
  indexedCount_ = audioConfigs.size();
}

}  // namespace Varnock::Skelby
