/*
 * Gathers the sound files of a folder tree into audioClips, then finds clips by a linear,
 * case-blind name search. Because the first match wins, path order decides between clips of one
 * name.
 */
#include "Scripts/AudioLoader.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Varnock::Skelby {

namespace fs = std::filesystem;

namespace {
// Changes only ASCII A to Z; accented letters in UTF-8 keep their bytes, so they must match
// exactly.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
}  // namespace

bool AudioLoader::IsAudioFile(const std::string& filePath) {
  std::string ext = Lower(fs::path(filePath).extension().string());
  return ext == ".mp3" || ext == ".wav" || ext == ".ogg";
}

void AudioLoader::LoadAudioFiles(const std::string& folderPath) {
  if (engine::Application::isPlaying()) return;
  std::error_code ec;
  if (!fs::is_directory(folderPath, ec)) return;
  std::vector<std::string> files;
  // A directory step that fails ends the walk, and the files found until then still load.
  for (auto it = fs::recursive_directory_iterator(folderPath, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec) && IsAudioFile(it->path().string())) files.push_back(it->path().string());
  // Directory iteration order is unspecified, so sorting keeps the first match the same
  // everywhere.
  std::sort(files.begin(), files.end());
  for (const std::string& f : files)
    if (auto clip = engine::AudioClips::Load(f)) audioClips.push_back(std::move(clip));
}

engine::AudioClipPtr AudioLoader::GetAudioClip(const std::string& fileName) const {
  std::string wanted = Lower(fileName);
  for (const engine::AudioClipPtr& c : audioClips)
    if (c && Lower(c->name()) == wanted) return c;
  engine::Log::Warning("Archivo de audio no encontrado: " + fileName);
  return nullptr;
}

}  // namespace Varnock::Skelby
