#pragma once
// The in-app page view. On the desktop there is no embedded browser: the view is a frame over its
// reference rectangle telling that the page is open in the system browser, and loading a page
// hands the address to the system browser (never to a shell).
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class WebView : public engine::Behaviour {
  ENGINE_COMPONENT(WebView)
 public:
  enum class ContentInsetAdjustmentBehavior { Automatic, ScrollableAxes, Never, Always };

  /// The screen area the view covers.
  engine::Ref<engine::RectTransform> referenceRectTransform;
  ContentInsetAdjustmentBehavior contentInsetAdjustmentBehavior = ContentInsetAdjustmentBehavior::Automatic;
  /// Shows the address of the page in the frame.
  engine::Ref<engine::Text> addressText;
  /// The page last loaded.
  std::string url;

  /// Loads a page: only https addresses are opened; anything else is refused with a warning.
  bool Load(const std::string& pageUrl, bool skipEncoding = false, const std::string& readAccessUrl = "");
  /// Loads a page shipped with the content, by its path inside the content's pages folder.
  bool LoadContentPage(const std::string& path);
  void Show(bool fade, int edge, float duration, const std::function<void()>& completion);
  void Hide(bool fade, int edge, float duration, const std::function<void()>& completion);
  /// Places the view over its reference rectangle.
  void UpdateFrame();

  /// Whether an address may be opened: https, a host, and no blanks, quotes or control characters.
  static bool IsSafeUrl(const std::string& address);
};
