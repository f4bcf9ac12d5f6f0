/*
 * Maps channels to the names that the mixer's groups and volume parameters go by, and back.
 */
#include "Scripts/Audio/AudioMixerChannels.h"

namespace Varnock::Skelby {

std::string ToString(AudioMixerChannels channel) {
  switch (channel) {
    case AudioMixerChannels::All: return "All";
    case AudioMixerChannels::Music: return "Music";
    case AudioMixerChannels::SFX: return "SFX";
    case AudioMixerChannels::Voice: return "Voice";
  }
  return std::to_string(static_cast<int32_t>(channel));
}

std::optional<AudioMixerChannels> ParseAudioMixerChannel(std::string_view name) {
  // Searching through ToString keeps both directions in step; letter case counts, so "music" finds
  // nothing.
  for (auto c :
       {AudioMixerChannels::All, AudioMixerChannels::Music, AudioMixerChannels::SFX, AudioMixerChannels::Voice})
    if (ToString(c) == name) return c;
  return std::nullopt;
}

std::string VolumeParameter(AudioMixerChannels channel) { return ToString(channel) + "_Volume"; }

}  // namespace Varnock::Skelby
