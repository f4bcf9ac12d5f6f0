#pragma once
// The mixer: a tree of groups under one master group. Every player sends its sound through one
// group; a group's volume (in decibels, 0 dB normal, -80 dB silent) applies to it and to every
// group below it. Volumes are changed through named, exposed parameters, and a change reaches
// the sounds already playing at once.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
      : name_(std::move(name)), parent_(std::move(parent)) {}
  const std::string& name() const { return name_; }
  /// Names from the master down, joined by "/" ("All/Music").
  std::string path() const;
  const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }
  float volumeDb() const { return volumeDb_; }
  /// Linear gain of this group times that of every group above it.
  float gain() const;

 private:
  friend class AudioMixer;
  std::string name_;
  std::shared_ptr<AudioMixerGroup> parent_;
  std::string volumeParameter_;  // empty: not exposed
  float volumeDb_ = 0;
};

using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

class AudioMixer {
 public:
  static constexpr float kMinDecibels = -80.0f;  // silence
  static constexpr float kMaxDecibels = 20.0f;

  /// A mixer with only its master group; `masterVolumeParameter` exposes the master's volume.
  explicit AudioMixer(std::string name, std::string masterName = "Master", std::string masterVolumeParameter = "");

  const std::string& name() const { return name_; }
  const AudioMixerGroupPtr& masterGroup() const { return groups_.front(); }
  const std::vector<AudioMixerGroupPtr>& groups() const { return groups_; }

  /// Adds a group under `parent` (the master when null). A non-empty `volumeParameter` exposes
  /// the group's volume under that name.
  AudioMixerGroupPtr AddGroup(std::string name, AudioMixerGroupPtr parent = nullptr, std::string volumeParameter = "");
  /// Groups whose name or path is `subPath`, or whose path ends with "/" + `subPath`, in the
  /// order they were added.
  std::vector<AudioMixerGroupPtr> FindMatchingGroups(std::string_view subPath) const;

  /// Sets an exposed volume, clamped to -80..20 dB, and applies it to the playing sounds. False
  /// (with a warning) when no parameter has that name.
  bool SetFloat(std::string_view parameter, float decibels);
  /// Reads an exposed volume; false when no parameter has that name.
  bool GetFloat(std::string_view parameter, float& decibels) const;

  static float DecibelsToLinear(float decibels);
  static float LinearToDecibels(float linear);

 private:
  AudioMixerGroup* FindParameter(std::string_view parameter) const;
  std::string name_;
  std::vector<AudioMixerGroupPtr> groups_;
};

using AudioMixerPtr = std::shared_ptr<AudioMixer>;

}  // namespace engine
