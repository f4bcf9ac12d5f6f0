#pragma once
// Speaks a short recorded line each time its object appears (an arrow shown, a hand laid down),
// for players who cannot read the message yet. A line without a recording stays silent.
#include <string>

#include "engine/core/Component.h"

class TutorialVoice : public engine::Behaviour {
  ENGINE_COMPONENT(TutorialVoice)
 public:
  /// The sound name of the line; the tutorial names its voices after the message's text key.
  std::string key;

  /// One id for every tutorial line: a new line stops the previous one.
  static constexpr const char* kSoundId = "TutorialVoice";

 protected:
  void OnEnable() override;
};
