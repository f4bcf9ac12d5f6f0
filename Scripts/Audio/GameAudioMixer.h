#pragma once
// The game's mixer: the master group "All" with "Music", "SFX" and "Voice" under it, each with
// its volume exposed as "<channel>_Volume" (0 dB at start); the music goes through one more group,
// "MusicDucking", whose volume "Music_Duck" lowers it under voices. One per running engine, shared
// by the audio manager and the settings menu, so both change the same volumes.
#include "engine/audio/AudioMixer.h"

namespace Varnock::Skelby {

/// The exposed volume that lowers the music while a voice speaks.
inline constexpr const char* kMusicDuckParameter = "Music_Duck";

/// The running engine's game mixer (made on first use); null with no engine.
engine::AudioMixerPtr GameAudioMixer();
/// A fresh mixer of the same shape, not shared.
engine::AudioMixerPtr CreateGameAudioMixer();

}  // namespace Varnock::Skelby
