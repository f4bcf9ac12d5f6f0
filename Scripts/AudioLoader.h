#pragma once
// A list of raw audio clips found by name, of the same shape as the sound catalogue.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Varnock::Skelby {

class AudioLoader {
 public:
  std::vector<engine::AudioClipPtr> audioClips;

  AudioLoader() = default;
  /// A list for the folder; see LoadAudioFiles.
  explicit AudioLoader(const std::string& path) { LoadAudioFiles(path); }

  /// Authoring step: appends every sound file (.mp3, .wav, .ogg) under the folder, in path order.
  /// While the game runs it adds nothing.
  void LoadAudioFiles(const std::string& folderPath);
  /// The first clip whose name equals `fileName` with letter case ignored; otherwise null after
  /// the warning "Archivo de audio no encontrado: <fileName>".
  engine::AudioClipPtr GetAudioClip(const std::string& fileName) const;

 private:
  static bool IsAudioFile(const std::string& filePath);
};

}  // namespace Varnock::Skelby
