/*
 * Answers static queries about time, input, screen and platform by asking the engine at the moment
 * of the call, so no copies are kept here that could go stale. Pointer, touch and key queries all
 * read the engine's one input state. Where the platform has no renderer or system object, a fixed
 * fallback comes back instead. The content path is the exception: it is stored here and needs no
 * engine.
 */
#include "engine/core/Services.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Motion.h"

namespace engine {

namespace {
// Built on first use and independent of the engine, so the path can be set before an engine
// exists.
std::string& ContentPath() {
  static std::string path;
  return path;
}
const InputState& In() { return Engine::Get().input(); }
}  // namespace

float Time::time() { return static_cast<float>(Engine::Get().time()); }
float Time::deltaTime() { return Engine::Get().deltaTime(); }
float Time::motionDeltaTime() { return Motion::Reduced() ? 0.0f : Engine::Get().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::Get().unscaledDeltaTime(); }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Get().realtimeSinceStartup()); }
int Time::frameCount() { return static_cast<int>(Engine::Get().frameCount()); }
float Time::timeScale() { return Engine::Get().timeScale; }
// Negative scales are clamped: -2 is stored as 0.
void Time::SetTimeScale(float s) { Engine::Get().timeScale = std::max(0.0f, s); }

bool Input::GetMouseButtonDown(int b) { return b == 0 && In().pointerDown; }
bool Input::GetMouseButton(int b) { return b == 0 && In().pointerHeld; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && In().pointerUp; }
Vector3 Input::mousePosition() { return Vector3(In().pointerPosition); }
int Input::touchCount() { return static_cast<int>(In().touches.size()); }
Touch Input::GetTouch(int i) {
  const auto& t = In().touches;
  // The range is checked before the cast, since -1 as a size_t would become a huge index. Outside
  // the range the caller gets a default Touch.
  return i >= 0 && i < static_cast<int>(t.size()) ? t[static_cast<size_t>(i)] : Touch{};
}
const std::vector<Touch>& Input::touches() { return In().touches; }
bool Input::GetKeyDown(Key k) {
  const auto& keys = In().keysDown;
  return std::find(keys.begin(), keys.end(), k) != keys.end();
}
float Input::mouseScrollDelta() { return In().scrollDelta; }

int Screen::width() {
  IRenderer* r = Engine::Get().platform().renderer;
  return r ? r->width() : 1920;
}
int Screen::height() {
  IRenderer* r = Engine::Get().platform().renderer;
  return r ? r->height() : 1080;
}
// A height of 0 gives 1 instead of a division by zero; the 1920 by 1080 fallback gives about 1.78.
float Screen::aspect() { return height() > 0 ? static_cast<float>(width()) / static_cast<float>(height()) : 1.0f; }

std::string Application::persistentDataPath() {
  ISystem* s = Engine::Get().platform().system;
  return s ? s->PersistentDataPath() : std::string();
}
bool Application::persistentDataWritable() {
  ISystem* s = Engine::Get().platform().system;
  // With no system the answer is true, whereas the open calls below return false.
  return !s || s->PersistentDataWritable();
}
std::string Application::contentPath() { return ContentPath(); }
void Application::SetContentPath(std::string path) { ContentPath() = std::move(path); }
bool Application::OpenURL(const std::string& url) {
  ISystem* s = Engine::Get().platform().system;
  return s && s->OpenURL(url);
}
bool Application::OpenContentPage(const std::string& path) {
  ISystem* s = Engine::Get().platform().system;
  return s && s->OpenContentPage(path);
}
std::vector<std::string> Application::PreferredLocales() {
  ISystem* s = Engine::Get().platform().system;
  return s ? s->PreferredLocales() : std::vector<std::string>{};
}
bool Application::isPlaying() { return Engine::Current() != nullptr; }
void Application::Quit() { Engine::Get().Quit(); }

}  // namespace engine
