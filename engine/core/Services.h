#pragma once
// Static access to the running engine's time, input, screen and application services, so that
// game code reads as plainly as the rules it implements.
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace engine {

class Time {
 public:
  static float time();               // game time of this frame, seconds
  static float deltaTime();          // game time since the previous frame
  static float unscaledDeltaTime();
  static float realtimeSinceStartup();
  static int frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);
};

class Input {
 public:
  /// Button 0 is the primary pointer (mouse left, or the first touch).
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  /// Pointer position in screen pixels, origin bottom-left, z = 0.
  static Vector3 mousePosition();
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static bool GetKeyDown(Key key);
  static float mouseScrollDelta();
};

class Screen {
 public:
  static int width();
  static int height();
  static float aspect();
};

class Application {
 public:
  static std::string persistentDataPath();
  /// False while another game holds the data folder: progress and settings are then not saved.
  static bool persistentDataWritable();
  /// The folder the game's content was loaded from.
  static std::string contentPath();
  static void SetContentPath(std::string path);
  static bool OpenURL(const std::string& url);
  static std::vector<std::string> PreferredLocales();
  static bool isPlaying();
  static void Quit();
};

}  // namespace engine
