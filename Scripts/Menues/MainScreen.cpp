/*
 * Starts the game and opens the two pages for grown-ups. Both page requests pass through
 * AfterAgeGate, which keeps the opening step until the gate reports an age. The address then comes
 * from PageUrl, which asks Host for one of the content's hosts or falls back on the shipped pages.
 * Opening the more-apps page also pauses the sound and creates a web view, and CloseMoreApps
 * undoes both.
 */
#include "Scripts/Menues/MainScreen.h"

#include <algorithm>
#include <cctype>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Menues/AgePanel.h"
#include "Scripts/Menues/WebView.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using Varnock::Skelby::AudioManager;

std::string MainScreen::CleanHost(const std::string& host) {
  std::string h = host;
  while (!h.empty() && h.back() == '/') h.pop_back();
  // A host is an authority alone: no path, query or fragment of its own.
  const std::string scheme = "https://";
  if (h.rfind(scheme, 0) != 0) return {};
  // The search starts after the scheme, whose own slashes would otherwise match. An "@" is refused
  // because in a URL the host is what follows it, not what precedes it.
  if (h.find_first_of("/?#@", scheme.size()) != std::string::npos) return {};
  return WebView::IsSafeUrl(h) ? h : std::string();
}

namespace {
// Host names ignore case. The characters are taken as unsigned because std::tolower is undefined
// for negative values other than EOF.
bool SameHost(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}
}  // namespace

std::string MainScreen::Host() const {
  // A setting only chooses among the hosts the content names: it can never send a child's
  // grown-up to a page of anyone else's.
  if (ShippedPages()) {
    if (PlayerPrefs::HasKey(kHostPreference))
      Log::Warning("The stored web host \"" + PlayerPrefs::GetString(kHostPreference) +
                   "\" is not one of the content's web hosts (it names none); opening the pages shipped with the game");
    return {};
  }
  std::vector<std::string> named;
  for (const std::string& h : webHosts)
    if (std::string clean = CleanHost(h); !clean.empty()) named.push_back(clean);
  if (named.empty()) {
    Log::Warning("The content names no plain https web host; the web pages stay closed");
    return {};
  }
  if (PlayerPrefs::HasKey(kHostPreference)) {
    std::string stored = PlayerPrefs::GetString(kHostPreference);
    std::string clean = CleanHost(stored);
    // Returns the content's own spelling of the host, not the stored one, so the preference just
    // selects an entry.
    for (const std::string& h : named)
      if (!clean.empty() && SameHost(h, clean)) return h;
    Log::Warning("The stored web host \"" + stored + "\" is " +
                 (clean.empty() ? "not a plain https host" : "not one of the content's web hosts") + "; using " +
                 named.front());
  }
  return named.front();
}

std::string MainScreen::PageUrl(const char* page) const {
  // Asked either way: it reports a stored host it cannot use, whichever pages open.
  std::string host = Host();
  // When hosts are named but none is usable, the result is a "/" and the page with no scheme
  // before it; OpenPrivacyPolicy tests the address before opening it.
  return ShippedPages() ? std::string(page) : host + "/" + page;
}

void MainScreen::OnEnable() {
  playButtonIsActive = true;
  if (GameObject* p = moreAppsPanel.get()) p->SetActive(false);
}

void MainScreen::Play() {
  // One start per showing of the screen: the flag cleared below is set again by OnEnable.
  if (!playButtonIsActive) return;
  OnPlay.Invoke();
  playButtonIsActive = false;
}

void MainScreen::ShowPrivacyPolicy() {
  AfterAgeGate([](MainScreen& s) { s.OpenPrivacyPolicy(); });
}

void MainScreen::OpenPrivacyPolicy() {
  std::string url = PrivacyPolicyUrl();
  if (ShippedPages()) Application::OpenContentPage(url);
  else if (WebView::IsSafeUrl(url)) Application::OpenURL(url);
}

void MainScreen::ShowMoreApps() {
  AfterAgeGate([](MainScreen& s) { s.OpenMoreApps(); });
}

void MainScreen::AfterAgeGate(void (*open)(MainScreen&)) {
  AgePanel* gate = agePanel.get();
  if (!gate) return;
  gate->Open();
  Ref<MainScreen> self(this);
  // The answer comes later, so the screen and its gate are looked up again rather than kept as
  // pointers. A new request replaces the previous callback, and the last page asked for is the one
  // that opens.
  gate->OnComplete = [self, open](int age) {
    MainScreen* s = self.get();
    AgePanel* g = s ? s->agePanel.get() : nullptr;
    // The age must be above the limit, not equal to it: with a limit of 18, 18 is refused and 19
    // passes.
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
  // Set before the check for a view, so that closing lifts the pause even when no web view could
  // be made.
  audioPaused_ = true;
  WebView* view = webView.get();
  if (!view) return;
  view->referenceRectTransform = webViewRect;
  view->contentInsetAdjustmentBehavior = WebView::ContentInsetAdjustmentBehavior::Never;
  if (ShippedPages()) view->LoadContentPage(moreAppsUrl);
  else view->Load(moreAppsUrl);
  view->Show(false, 0, 0.4f, nullptr);
}

// Can be called with nothing open: each step checks its object first, and clearing the references
// makes a second call harmless to the view already destroyed.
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
