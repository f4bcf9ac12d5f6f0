#pragma once
// The main screen: Play, and two web pages for grown-ups (privacy policy, more apps), both
// behind the age gate.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class RectTransform;
}
class AgePanel;
class WebView;

class MainScreen : public engine::Behaviour {
  ENGINE_COMPONENT(MainScreen)
 public:
  engine::Action OnPlay;
  engine::Ref<AgePanel> agePanel;
  bool playButtonIsActive = false;
  engine::Ref<engine::GameObject> moreAppsPanel;
  engine::Ref<WebView> webView;
  engine::Ref<engine::GameObject> objWebView;
  engine::Ref<engine::Transform> parentWebView;
  engine::Ref<engine::RectTransform> webViewRect;
  engine::Ref<engine::GameObject> obj;
  std::string moreAppsUrl;
  /// The publisher's web hosts, as the content names them (https only). The pages come from the
  /// first; the preference "publisherHost" may pick another of these, and nothing else.
  std::vector<std::string> webHosts{kDefaultHost};

  static constexpr const char* kDefaultHost = "https://www.example.org";
  static constexpr const char* kHostPreference = "publisherHost";
  static constexpr const char* kPrivacyPath = "/privacy-policy/";
  static constexpr const char* kMoreAppsPath = "/more-apps/googleplay.html";

  MainScreen() {
    OnPlay.AddListener([] {});
  }
  MainScreen(const MainScreen& other) = default;

  void Play();
  void ShowPrivacyPolicy();
  void ShowMoreApps();
  void CloseMoreApps();

  /// The host the pages come from: the stored preference when it names one of `webHosts`, else
  /// the first of them that is a plain https host (a stored value that is neither is reported,
  /// once per use, and ignored). Empty when there is none: then no page opens.
  std::string Host() const;
  std::string PrivacyPolicyUrl() const { return Host() + kPrivacyPath; }
  std::string MoreAppsUrl() const { return Host() + kMoreAppsPath; }
  /// A host as stored, without trailing slashes; empty when it is not a plain https host.
  static std::string CleanHost(const std::string& host);

 protected:
  void OnEnable() override;

 private:
  void OpenMoreApps();
  /// Opens the age gate; `open` runs when a player old enough confirms.
  void AfterAgeGate(void (*open)(MainScreen&));
  bool audioPaused_ = false;
};
