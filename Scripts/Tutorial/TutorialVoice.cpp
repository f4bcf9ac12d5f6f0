#include "Scripts/Tutorial/TutorialVoice.h"

#include <algorithm>
#include <cctype>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/AudioConfigLoader.h"

using Varnock::Skelby::AudioManager;

namespace {
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

void TutorialVoice::OnEnable() {
  AudioManager* audio = AudioManager::Instance();
  if (!audio || key.empty() || !audio->_loader) return;
  // Looked up quietly first: the catalogue warns about every name it lacks, and a content built
  // without recordings of its tutorial lines simply stays silent.
  const auto& all = audio->_loader->audioConfigs;
  if (std::none_of(all.begin(), all.end(), [&](const auto& c) { return c && SameName(c->name, key); })) return;
  if (auto voice = audio->GetAudioConfig(key)) {
    // The line before is cut short: with every player busy, a second request under the same id
    // would otherwise be dropped and the new line never heard.
    audio->Stop(kSoundId);
    voice->Play(kSoundId);
  }
}
