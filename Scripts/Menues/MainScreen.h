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
  /// The more-apps page while it is open: its address on the host, or the path of the shipped one.
  std::string moreAppsUrl;
  /// The publisher's web hosts, as the content names them (https only). The pages come from the
  /// first; the preference "publisherHost" may pick another of these, and nothing else. None:
  /// the pages shipped with the content open instead.
  std::vector<std::string> webHosts;

  static constexpr const char* kHostPreference = "publisherHost";
  /// The two pages, by the same path on a host and among the content's own pages.
  static constexpr const char* kPrivacyPage = "privacy-policy/";
  static constexpr const char* kMoreAppsPage = "more-apps/googleplay.html";

  MainScreen() {
    OnPlay.AddListener([] {});
  }
  MainScreen(const MainScreen& other) = default;

  void Play();
  void ShowPrivacyPolicy();
  void ShowMoreApps();
  void CloseMoreApps();

  /// Whether the pages are the ones shipped with the content: the content names no host.
  bool ShippedPages() const { return webHosts.empty(); }
  /// The host the pages come from: the stored preference when it names one of `webHosts`, else
  /// the first of them that is a plain https host (a stored value that is neither is reported,
  /// once per use, and ignored). Empty when there is none: then no page opens, unless the content
  /// names no host at all and the shipped pages open.
  std::string Host() const;
  /// A page's address on the host, or with the shipped pages its path among them.
  std::string PageUrl(const char* page) const;
  std::string PrivacyPolicyUrl() const { return PageUrl(kPrivacyPage); }
  std::string MoreAppsUrl() const { return PageUrl(kMoreAppsPage); }
  /// A host as stored, without trailing slashes; empty when it is not a plain https host.
  static std::string CleanHost(const std::string& host);

 protected:
  void OnEnable() override;

 private:
  void OpenPrivacyPolicy();
  void OpenMoreApps();
  /// Opens the age gate; `open` runs when a player old enough confirms.
  void AfterAgeGate(void (*open)(MainScreen&));
  bool audioPaused_ = false;
};
