#pragma once
// Development aid: the I key saves a picture of the screen into a folder, named by the time of
// day, so that authors can grab what they see while testing a scene.
#include <ctime>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/Platform.h"

class CaptureScreen : public engine::Behaviour {
  ENGINE_COMPONENT(CaptureScreen)
 public:
  /// Screenshots are taken only when set.
  bool active = false;
  /// Relative to the working directory; made (with its parents) when the first shot is written.
  std::string folder = "ScreenshotFolder";

  /// Saves the screen as it is drawn at the end of this frame.
  void ScreenShot();

  /// "<folder>/<hh-mm-ss> shot.png" with 12-hour hours: shots of one second, or twelve hours
  /// apart, share a name and the later one replaces the earlier.
  static std::string FileName(const std::string& folder, const std::tm& localTime);

  /// The local time of day used for names; tests replace it.
  static inline std::function<std::tm()> localTime;
  /// A renderer whose frame is gone once shown (a window) must be told before the frame is drawn
  /// that it will be read; the app sets this for such a renderer.
  static inline std::function<void(engine::IRenderer&)> prepareCapture;

 protected:
  void Update() override;
};
