#pragma once
// Static access to the running engine's time, input and screen, so that game code reads as plainly
// as the rules it implements (the application's own services are in Application.h).
#include <vector>

#include "engine/platform/Platform.h"

namespace engine {

class Time {
 public:
  static float time();       // game time of this frame, seconds
  static float deltaTime();  // game time since the previous frame
  /// What decorative motion (a bob, a twinkle, a scrolling word) advances by: deltaTime, or 0
  /// while motion is reduced (engine/core/Motion.h), so that such motion holds still.
  static float motionDeltaTime();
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

}  // namespace engine
