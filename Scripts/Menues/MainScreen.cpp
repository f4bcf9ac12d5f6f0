#include "Scripts/Menues/MainScreen.h"

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Menues/AgePanel.h"
#include "Scripts/Menues/WebView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Services.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using Varnock::Skelby::AudioManager;

std::string MainScreen::CleanHost(const std::string& host) {
  std::string h = host;
  while (!h.empty() && h.back() == '/') h.pop_back();
  // A host is an authority alone: no path, query or fragment of its own.
  const std::string scheme = "https://";
  if (h.rfind(scheme, 0) != 0) return {};
  if (h.find_first_of("/?#@", scheme.size()) != std::string::npos) return {};
  return WebView::IsSafeUrl(h) ? h : std::string();
}

std::string MainScreen::Host() const {
  if (PlayerPrefs::HasKey(kHostPreference)) {
    std::string stored = PlayerPrefs::GetString(kHostPreference);
    std::string clean = CleanHost(stored);
    if (!clean.empty()) return clean;
    Log::Warning("The stored web host \"" + stored + "\" is not a plain https host; using " + webHost);
  }
  std::string fallback = CleanHost(webHost);
  return fallback.empty() ? std::string(kDefaultHost) : fallback;
}

void MainScreen::OnEnable() {
  playButtonIsActive = true;
  if (GameObject* p = moreAppsPanel.get()) p->SetActive(false);
}

void MainScreen::Play() {
  if (!playButtonIsActive) return;
  OnPlay.Invoke();
  playButtonIsActive = false;
}

void MainScreen::ShowPrivacyPolicy() {
  AfterAgeGate([](MainScreen& s) {
    std::string url = s.PrivacyPolicyUrl();
    if (WebView::IsSafeUrl(url)) Application::OpenURL(url);
  });
}

void MainScreen::ShowMoreApps() {
  AfterAgeGate([](MainScreen& s) { s.OpenMoreApps(); });
}

void MainScreen::AfterAgeGate(void (*open)(MainScreen&)) {
  AgePanel* gate = agePanel.get();
  if (!gate) return;
  gate->Open();
  Ref<MainScreen> self(this);
  gate->OnComplete = [self, open](int age) {
    MainScreen* s = self.get();
    AgePanel* g = s ? s->agePanel.get() : nullptr;
    if (!s || !g || age <= g->policyPolityAge) return;
    open(*s);
  };
}

void MainScreen::OpenMoreApps() {
  moreAppsUrl = MoreAppsUrl();
  if (GameObject* p = moreAppsPanel.get()) p->SetActive(true);
  GameObject* made = objWebView ? Instantiate(objWebView.get(), parentWebView.get()) : nullptr;
  obj = made;
  webView = made ? made->GetComponent<WebView>() : nullptr;
  if (AudioManager* audio = AudioManager::Instance()) audio->PauseAll();
  audioPaused_ = true;
  WebView* view = webView.get();
  if (!view) return;
  view->referenceRectTransform = webViewRect;
  view->contentInsetAdjustmentBehavior = WebView::ContentInsetAdjustmentBehavior::Never;
  view->Load(moreAppsUrl);
  view->Show(false, 0, 0.4f, nullptr);
}

void MainScreen::CloseMoreApps() {
  // Only a pause of our own is lifted: sounds paused by others stay paused.
  if (AudioManager* audio = AudioManager::Instance(); audio && audioPaused_) audio->ResumeAll();
  audioPaused_ = false;
  if (WebView* view = webView.get()) view->Hide(false, 0, 0.4f, nullptr);
  if (GameObject* o = obj.get()) Destroy(o);
  obj = nullptr;
  webView = nullptr;
  if (GameObject* p = moreAppsPanel.get()) p->SetActive(false);
}
