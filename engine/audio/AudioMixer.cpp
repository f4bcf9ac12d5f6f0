/*
 * Keeps each group's volume in decibels and turns it into the linear factor that players multiply
 * into their own volume. The constructor puts the master first in groups_, so masterGroup can rely
 * on a first entry. SetFloat stores a volume and then has AudioSource push fresh gains to its
 * players.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

std::string AudioMixerGroup::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

// Multiplies up the parent chain: -20 dB under a parent at -20 dB gives 0.1 * 0.1 = 0.01. A silent
// group ends the walk, as nothing above it can change 0.
float AudioMixerGroup::gain() const {
  float g = AudioMixer::DecibelsToLinear(volumeDb_);
  for (const AudioMixerGroup* p = parent_.get(); p && g > 0; p = p->parent_.get())
    g *= AudioMixer::DecibelsToLinear(p->volumeDb_);
  return g;
}

AudioMixer::AudioMixer(std::string name, std::string masterName, std::string masterVolumeParameter)
    : name_(std::move(name)) {
  auto master = std::make_shared<AudioMixerGroup>(std::move(masterName), nullptr);
  master->volumeParameter_ = std::move(masterVolumeParameter);
  groups_.push_back(std::move(master));
}

AudioMixerGroupPtr AudioMixer::AddGroup(std::string name, AudioMixerGroupPtr parent, std::string volumeParameter) {
  if (!parent) parent = masterGroup();
  auto group = std::make_shared<AudioMixerGroup>(std::move(name), std::move(parent));
  group->volumeParameter_ = std::move(volumeParameter);
  groups_.push_back(group);
  return group;
}

std::vector<AudioMixerGroupPtr> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<AudioMixerGroupPtr> out;
  if (subPath.empty()) return out;
  for (const auto& g : groups_) {
    std::string path = g->path();
    // The '/' test keeps "Music" from finding "All/GameMusic". The size comparison comes first so
    // that the index cannot wrap below zero.
    bool tail = path.size() > subPath.size() && path.ends_with(subPath) &&
                path[path.size() - subPath.size() - 1] == '/';
    if (g->name() == subPath || path == subPath || tail) out.push_back(g);
  }
  return out;
}

// When two groups share a parameter name, the one added first answers. Unexposed groups are passed
// over, so an empty name finds nothing.
AudioMixerGroup* AudioMixer::FindParameter(std::string_view parameter) const {
  for (const auto& g : groups_)
    if (!g->volumeParameter_.empty() && g->volumeParameter_ == parameter) return g.get();
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  AudioMixerGroup* g = FindParameter(parameter);
  if (!g) {
    Log::Warning(Format("Audio mixer {0}: no exposed parameter named {1}", name_, parameter));
    return false;
  }
  // clamp would let NaN through, and it would spread into the gain of this group and those below
  // it.
  if (std::isnan(decibels)) decibels = 0;
  g->volumeDb_ = std::clamp(decibels, kMinDecibels, kMaxDecibels);
  AudioSource::RefreshAllVolumes();
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
  AudioMixerGroup* g = FindParameter(parameter);
  if (!g) return false;
  decibels = g->volumeDb_;
  return true;
}

float AudioMixer::DecibelsToLinear(float decibels) {
  if (decibels <= kMinDecibels) return 0.0f;
  return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

float AudioMixer::LinearToDecibels(float linear) {
  // 0.0001 is -80 dB, the floor; stopping here also keeps zero and negative values out of log10. A
  // linear 0.5 gives about -6 dB.
  if (linear <= 0.0001f) return kMinDecibels;
  return std::clamp(20.0f * std::log10(linear), kMinDecibels, kMaxDecibels);
}

}  // namespace engine
