/*
 * Turns stored integers into checked settings, and settings back into stored integers. Load passes
 * each key through Checked, which replaces a value outside the allowed list with a default. Save
 * writes all five keys and then calls Apply, which reads them back through Load, so what takes
 * effect is what the store returns and not the object's own fields.
 */
#include "Scripts/Managers/ParentSettings.h"

#include <algorithm>

#include "Scripts/Audio/GameAudioMixer.h"
#include "Scripts/Managers/SaveKey.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Motion.h"
#include "engine/core/Preferences.h"

using namespace engine;

namespace {
// A missing key gives the fallback silently; only a stored but unlisted value is logged. A hint
// delay of 45 warns and yields 30.
template <typename Allowed>
int Checked(const char* key, int fallback, const Allowed& allowed, const char* meaning) {
  if (!PlayerPrefs::HasKey(key)) return fallback;
  // A value of another type reads as this marker, which no setting uses.
  constexpr int kNotAnInt = -0x7fffffff;
  int v = PlayerPrefs::GetInt(key, kNotAnInt);
  if (std::find(allowed.begin(), allowed.end(), v) != allowed.end()) return v;
  Log::Warning(Format("Preferences: \"{0}\" holds {1}, not {2}; using {3}", key,
                      v == kNotAnInt ? std::string("something that is not a whole number") : std::to_string(v), meaning,
                      fallback));
  return fallback;
}
constexpr std::array<int, 2> kSwitch{0, 1};
}  // namespace

ParentSettings ParentSettings::Load() {
  ParentSettings s;
  if (!Engine::Current()) return s;
  s.reducedMotion = Checked(SaveKey::REDUCED_MOTION, 0, kSwitch, "0 or 1") == 1;
  s.leftHanded = Checked(SaveKey::LEFT_HANDED, 0, kSwitch, "0 or 1") == 1;
  // The stored flag means muted, so it is inverted here and again in Save.
  s.voicesOn = Checked(SaveKey::MUTE_VOICE_KEY, 0, kSwitch, "0 or 1") == 0;
  s.hintDelaySeconds = Checked(SaveKey::HINT_DELAY, kDefaultHintDelay, kHintDelays, "15, 30, 60 or 0 (never)");
  s.objectsPerLevel = Checked(SaveKey::OBJECTS_PER_LEVEL, 0, kObjectCounts, "3, 6 or 0 (all)");
  return s;
}

void ParentSettings::Save() const {
  PlayerPrefs::SetInt(SaveKey::REDUCED_MOTION, reducedMotion ? 1 : 0);
  PlayerPrefs::SetInt(SaveKey::LEFT_HANDED, leftHanded ? 1 : 0);
  PlayerPrefs::SetInt(SaveKey::MUTE_VOICE_KEY, voicesOn ? 0 : 1);
  PlayerPrefs::SetInt(SaveKey::HINT_DELAY, hintDelaySeconds);
  PlayerPrefs::SetInt(SaveKey::OBJECTS_PER_LEVEL, objectsPerLevel);
  Apply();
}

void ParentSettings::Apply() {
  ParentSettings s = Load();
  Motion::SetReduced(s.reducedMotion);
  // Without a mixer only the motion switch is set. The preference key doubles as the mixer's
  // parameter name, so renaming it affects both.
  if (AudioMixerPtr mixer = Varnock::Skelby::GameAudioMixer())
    mixer->SetFloat(SaveKey::MUTE_VOICE_KEY, s.voicesOn ? 0.0f : AudioMixer::kMinDecibels);
}

// Zero or less asks for all; a limit of 3 with 2 available gives 2.
int ParentSettings::ObjectivesAsked(int available, int objectsPerLevel) {
  if (objectsPerLevel <= 0) return available;
  return std::min(available, objectsPerLevel);
}
