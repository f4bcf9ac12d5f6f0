/*
 * Checks page addresses, hands them to the application to open, and keeps a frame aligned with a
 * reference rectangle. Load and LoadContentPage record the page in url and in the label before
 * opening it; Show and Hide only switch the frame and do not load anything.
 */
#include "Scripts/Menues/WebView.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

bool WebView::IsSafeUrl(const std::string& address) {
  const std::string scheme = "https://";
  if (address.rfind(scheme, 0) != 0 || address.size() <= scheme.size()) return false;
  if (address[scheme.size()] == '/') return false;
  // With unsigned char, bytes from 0x80 up count as large values and pass; as negative values they
  // would fall under the 0x20 test.
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' || c == '>') return false;
  return true;
}

bool WebView::Load(const std::string& pageUrl, bool, const std::string&) {
  if (!IsSafeUrl(pageUrl)) {
    Log::Warning("The page address is not a plain https address; it is not opened: " + pageUrl);
    return false;
  }
  // Reached only after the check, so a refused address leaves the previous url and label in place.
  url = pageUrl;
  if (Text* t = addressText.get()) t->SetText(pageUrl);
  return Application::OpenURL(pageUrl);
}

bool WebView::LoadContentPage(const std::string& path) {
  url = path;
  if (Text* t = addressText.get()) t->SetText(path);
  return Application::OpenContentPage(path);
}

void WebView::UpdateFrame() {
  auto* own = dynamic_cast<RectTransform*>(transform());
  RectTransform* ref = referenceRectTransform.get();
  if (!own || !ref) return;
  // Same world corners as the reference rectangle, whatever the parents.
  Vector3 corners[4];
  ref->GetWorldCorners(corners);
  Transform* parent = own->parent();
  Vector3 a = parent ? parent->InverseTransformPoint(corners[0]) : corners[0];
  Vector3 b = parent ? parent->InverseTransformPoint(corners[2]) : corners[2];
  own->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  own->SetPivot({0.5f, 0.5f});
  auto* parentRect = dynamic_cast<RectTransform*>(parent);
  // The corners are in the parent's local space, but the anchored position counts from the
  // parent's centre. With a.x -100, b.x 300 and a centre at 50, the width is 400 and the position
  // 100 - 50 = 50.
  Vector2 centre = parentRect ? parentRect->rect().center() : Vector2{};
  own->SetSizeDelta({b.x - a.x, b.y - a.y});
  own->SetAnchoredPosition(Vector2{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f} - centre);
}

void WebView::Show(bool, int, float, const std::function<void()>& completion) {
  UpdateFrame();
  gameObject()->SetActive(true);
  // Runs before Show returns, as there is no transition to wait for.
  if (completion) completion();
}

void WebView::Hide(bool, int, float, const std::function<void()>& completion) {
  gameObject()->SetActive(false);
  if (completion) completion();
}
