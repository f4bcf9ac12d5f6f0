#pragma once
// Static access to the application around the running engine: its data and content folders, the
// device's languages, web pages, quitting.
#include <string>
#include <vector>

namespace engine {

class Application {
 public:
  static std::string persistentDataPath();
  /// False while another game holds the data folder: progress and settings are then not saved.
  static bool persistentDataWritable();
  /// The folder the game's content was loaded from.
  static std::string contentPath();
  static void SetContentPath(std::string path);
  static bool OpenURL(const std::string& url);
  /// A page shipped with the content, by its path inside the content's pages folder.
  static bool OpenContentPage(const std::string& path);
  static std::vector<std::string> PreferredLocales();
  static bool isPlaying();
  static void Quit();
};

}  // namespace engine
