#pragma once
// The start-up scene's splash: a cover fades out to reveal the brand picture, fades back in, and
// then the menu scene loads behind the start-up scene's bar.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
}
class LoadBar;

class PreloadManager : public engine::Behaviour {
  ENGINE_COMPONENT(PreloadManager)
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  float delay = 2.5f;
  float duration = 1.0f;
  float prundelLogoDuration = 5.0f;
  engine::Ref<LoadBar> LoadingBar;
  /// The scene loaded when the splash ends.
  std::string nextScene = "MainScreen";

 protected:
  void Start() override;
};
