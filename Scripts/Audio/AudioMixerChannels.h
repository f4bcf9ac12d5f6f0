#pragma once
// The mixer channels a sound can play through. A channel's name selects its mixer group and,
// followed by "_Volume", names the channel's exposed volume parameter.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Varnock::Skelby {

enum class AudioMixerChannels : int32_t { All = 0, Music = 1, SFX = 2, Voice = 3 };

/// "All", "Music", "SFX" or "Voice" (a value outside the enum prints as its number).
std::string ToString(AudioMixerChannels channel);
/// The channel of a name, exactly as ToString writes it; nothing for another text.
std::optional<AudioMixerChannels> ParseAudioMixerChannel(std::string_view name);
/// The channel's exposed mixer parameter: "Music_Volume", ...
std::string VolumeParameter(AudioMixerChannels channel);

}  // namespace Varnock::Skelby
