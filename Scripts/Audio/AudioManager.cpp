/*
 * Keeps one surviving manager that plays sounds on a growing pool of audio sources. A request goes
 * through PlaySound, directly or by way of a delay routine, to PlayStep, which picks or adds a
 * player, binds it to the id and routes it to its channel's group. Stop, Pause and Resume then
 * find players by that id, and inPause keeps a paused player from being taken for another sound.
 * Awake prepares the mixer and the catalogue and applies the stored switches before it starts the
 * theme. Apart from all this, each update moves the music's duck volume towards its target.
 */
#include "Scripts/Audio/AudioManager.h"

#include <algorithm>
#include <set>

#include "Scripts/Audio/GameAudioMixer.h"
#include "Scripts/Managers/SaveKey.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Services.h"

namespace Varnock::Skelby {

namespace {
const std::string kMusicId = "Music";
}

bool AudioManager::AudioSourceConfig::IsAvailable() const {
  engine::AudioSource* s = source();
  return s && !s->isPlaying() && !inPause;
}

void AudioManager::Awake() {
  // A second manager, such as one in a newly loaded scene, destroys its own object and sets
  // nothing up, so the pool and the music of the first carry on.
  if (AudioManager* existing = Instance(); existing && existing != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(gameObject());
  if (!_audioMixer) _audioMixer = GameAudioMixer();
  if (!_loader) LoadConfigs();
  ApplyStoredSwitches();
  PlayMusic(_mainTheme, false);
}

void AudioManager::ApplyStoredSwitches() {
  // The settings keep their switches in the store under the names of the mixer's volumes; a
  // switched-off channel must be silent from the first sound of a launch on, not only once the
  // settings have been opened again.
  for (const char* key : {SaveKey::MUTE_SOUND_KEY, SaveKey::MUTE_MUSIC_KEY, SaveKey::MUTE_VOICE_KEY})
    if (engine::PlayerPrefs::GetInt(key, 0) == 1 && _audioMixer)
      _audioMixer->SetFloat(key, engine::AudioMixer::kMinDecibels);
}

void AudioManager::Update() { DuckMusic(engine::Time::unscaledDeltaTime()); }

bool AudioManager::AVoiceSpeaks() const {
  // Voices switched off leave the music as it is.
  float voice = 0;
  if (_audioMixer && _audioMixer->GetFloat(VolumeParameter(AudioMixerChannels::Voice), voice) &&
      voice <= engine::AudioMixer::kMinDecibels)
    return false;
  for (const auto& [player, id] : _audioSources)
    if (player.channel == AudioMixerChannels::Voice)
      if (engine::AudioSource* s = player.source(); s && s->isPlaying()) return true;
  return false;
}

void AudioManager::DuckMusic(float dt) {
  float unused = 0;
  if (!_audioMixer || !_audioMixer->GetFloat(kMusicDuckParameter, unused)) return;
  // A sounding voice keeps this at 0; afterwards the time adds up, so the target stays at -14 dB
  // until more than 0.35 seconds have passed. The start value of 1e9 means no ducking before the
  // first voice.
  sinceVoice_ = AVoiceSpeaks() ? 0.0f : sinceVoice_ + dt;
  float target = sinceVoice_ <= kDuckHold ? kDuckDb : 0.0f;
  // The step is a share of the full 14 dB: with dt 0.02 the music falls by 0.02 * 14 / 0.08 = 3.5
  // dB an update and rises by about 0.47 dB. The max and min below stop it exactly on the target.
  float step = dt * -kDuckDb / (target < duckDb_ ? kDuckAttack : kDuckRelease);
  float next = target < duckDb_ ? std::max(target, duckDb_ - step) : std::min(target, duckDb_ + step);
  if (next == duckDb_) return;
  duckDb_ = next;
  _audioMixer->SetFloat(kMusicDuckParameter, duckDb_);
}

void AudioManager::PlaySound(const std::string& id, const AudioConfig* audioConfig) {
  if (!engine::Application::isPlaying() || !audioConfig) return;
  if (audioConfig->delay <= 0) {
    PlayStep(id, *audioConfig);
    return;
  }
  StartRoutine(PlayAfterDelay(id, *audioConfig));
}

// Both parameters are taken by value because the coroutine outlives the call; references could
// dangle by the time the wait ends.
engine::Routine AudioManager::PlayAfterDelay(std::string id, AudioConfig audioConfig) {
  co_await engine::WaitForSeconds{audioConfig.delay};
  PlayStep(id, audioConfig);
}

engine::AudioMixerGroupPtr AudioManager::GroupFor(AudioMixerChannels channel) const {
  if (!_audioMixer) return nullptr;
  auto groups = _audioMixer->FindMatchingGroups(ToString(channel));
  // A channel the mixer has no group for still sounds, under the master volume.
  return groups.empty() ? _audioMixer->masterGroup() : groups.front();
}

void AudioManager::PlayStep(const std::string& id, const AudioConfig& audioConfig) {
  // The clip's absence was reported when the catalogue was read.
  if (!audioConfig.clip) return;
  AudioSourceConfig* player = nullptr;
  // The first idle player is taken and rebound, so its former id no longer reaches it. The overlap
  // flag is not asked here, only when no player is idle.
  for (auto& [config, boundId] : _audioSources)
    if (config.IsAvailable()) {
      player = &config;
      boundId = id;
      break;
    }
  if (!player) {
    bool idInUse = std::any_of(_audioSources.begin(), _audioSources.end(),
                               [&](const auto& entry) { return entry.second == id; });
    // With the only player busy on "A", another "A" is dropped unless it may overlap, while "B"
    // gets a new player.
    if (idInUse && !audioConfig.solapable) return;
    auto* source = gameObject()->AddComponent<engine::AudioSource>(
        [](engine::AudioSource& s) { s.playOnAwake = false; });
    _audioSources.emplace_back(AudioSourceConfig(source), id);
    // The address is taken after emplace_back, which may move the vector's elements.
    player = &_audioSources.back().first;
  }
  player->channel = audioConfig.channel;
  engine::AudioSource* source = player->source();
  source->clip = audioConfig.clip;
  source->SetOutputAudioMixerGroup(GroupFor(audioConfig.channel));
  source->SetVolume(audioConfig.volume);
  source->loop = audioConfig.loop;
  source->Play();
  engine::Log::Info("Play: " + id);
}

void AudioManager::PlayMusic(const AudioConfig* music, bool forcePlay) {
  if (!music) return;
  // StopMusic leaves lastMusicName as it is, so restarting the same track after it takes
  // forcePlay.
  if (!forcePlay && lastMusicName == music->name) return;
  // The old track is stopped first, or it would go on sounding on its own player or, as a busy
  // holder of the id, keep the new one out.
  StopMusic();
  PlaySound(kMusicId, music);
  lastMusicName = music->name;
}

void AudioManager::StopMusic() { Stop(kMusicId); }

void AudioManager::Stop(const std::string& id) {
  for (auto& [config, boundId] : _audioSources)
    if (boundId == id) {
      if (engine::AudioSource* s = config.source()) s->Stop();
      config.inPause = false;
    }
}

void AudioManager::Pause(const std::string& id) {
  for (auto& [config, boundId] : _audioSources)
    if (boundId == id) {
      if (engine::AudioSource* s = config.source()) s->Pause();
      config.inPause = true;
    }
}

void AudioManager::Resume(const std::string& id) {
  for (auto& [config, boundId] : _audioSources)
    if (boundId == id && config.inPause) {
      if (engine::AudioSource* s = config.source()) s->UnPause();
      config.inPause = false;
    }
}

void AudioManager::StopAll() {
  for (auto& entry : _audioSources)
    if (engine::AudioSource* s = entry.first.source()) s->Stop();
}

// Resuming reaches each player, so it also ends pauses made earlier through Pause(id).
void AudioManager::PauseResumeAllSounds(bool pause) {
  for (auto& entry : _audioSources) {
    if (engine::AudioSource* s = entry.first.source()) pause ? s->Pause() : s->UnPause();
    entry.first.inPause = pause;
  }
}

void AudioManager::SetVolume(AudioMixerChannels channel, float volume) {
  if (_audioMixer) _audioMixer->SetFloat(VolumeParameter(channel), volume);
}

void AudioManager::SetChannelActive(bool active, AudioMixerChannels channel) {
  SetVolume(channel, active ? 0.0f : engine::AudioMixer::kMinDecibels);
}

bool AudioManager::GetChannelState(AudioMixerChannels channel) const {
  float value = 0;
  return _audioMixer && _audioMixer->GetFloat(VolumeParameter(channel), value) && value == 0.0f;
}

AudioConfigPtr AudioManager::GetAudioConfig(const std::string& id) const {
  if (_loader) return _loader->GetAudioConfig(id);
  return AudioConfigLoader().GetAudioConfig(id);
}

void AudioManager::ReleaseIdleClips() {
  // Clips are compared by address, so catalogue entries that share a clip are spared together
  // while one player still needs it.
  std::set<const engine::AudioClip*> busy;
  for (auto& [player, id] : _audioSources) {
    engine::AudioSource* src = player.source();
    if (src && src->clip && (player.inPause || src->isPlaying() || src->isPaused())) busy.insert(src->clip.get());
  }
  if (!_loader) return;
  for (const AudioConfigPtr& config : _loader->audioConfigs)
    if (config && config->clip && !busy.count(config->clip.get())) config->clip->Unload();
}

void AudioManager::LoadConfigs() { _loader = std::make_shared<AudioConfigLoader>(rootPath); }

}  // namespace Varnock::Skelby
