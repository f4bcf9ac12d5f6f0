#pragma once
// The engine: owns the scenes, runs the frame and delivers the lifecycle hooks.
//
// One frame (Tick):
//   input -> scene loading -> Start of new behaviours -> Update -> routines and delayed calls
//   -> tweens -> LateUpdate -> deferred destruction -> layout -> draw
// Given the same inputs and clock steps, a frame is deterministic.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace engine {

/// Where in the frame a system runs (systems are engine modules: tweens, layout, drawing, audio).
/// Input runs right after the platform's input was read (a system may add to it, as a scripted
/// player does); EarlyUpdate after it (pointer events, audio).
enum class FramePhase { Input, EarlyUpdate, Tweens, Layout, Draw, EndOfFrame };

class Engine {
 public:
  explicit Engine(Platform platform);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine (one at a time).
  static Engine* Current();
  static Engine& Get();

  /// Runs one frame of `dt` seconds of game time (before the time scale).
  void Tick(float dt);
  /// Runs frames of `dt` until `seconds` of game time have passed (tests).
  void Advance(float seconds, float dt = 1.0f / 60.0f);

  Platform& platform() { return platform_; }
  SceneManager& scenes() { return *scenes_; }
  PreferenceStore& preferences() { return *preferences_; }
  const InputState& input() const { return input_; }
  InputState& mutableInput() { return input_; }

  // Time.
  double time() const { return time_; }
  float deltaTime() const { return deltaTime_; }
  double unscaledTime() const { return unscaledTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double realtimeSinceStartup() const;
  int64_t frameCount() const { return frameCount_; }
  float timeScale = 1.0f;
  /// Whether frames are drawn (a headless run draws only the frames it keeps).
  bool drawFrames = true;
  Color clearColor{0.2f, 0.6f, 0.9f, 1.0f};

  /// Adds a system callback at a phase; systems at one phase run in the order added.
  int AddSystem(FramePhase phase, std::function<void()> fn);
  void RemoveSystem(int id);

  /// Called once when the app quits (the preference store flushes after these).
  Event<> onQuit;
  /// Called when the app is paused (true) or resumed (false).
  Event<bool> onPause;
  void Quit();
  bool quitRequested() const { return quitRequested_; }

  // Scenes.
  Scene* activeScene() const { return active_; }
  Scene* persistentScene() const { return persistent_.get(); }
  Scene* templateStore() const { return templates_.get(); }
  /// Where a scene comes in the drawing and hit-test order: 0 the active scene, 1 the persistent
  /// one, 2 any other.
  int SceneRank(const Scene* scene) const { return scene == active_ ? 0 : scene == persistent_.get() ? 1 : 2; }
  /// Destroys every object of every scene (templates included); used at shutdown and by tests.
  void Clear();

  /// What a module or the game keeps for this engine alone: made on first use (as T(Engine&) when
  /// T has that constructor, otherwise as T()), destroyed with the engine after its scenes (so a
  /// component's teardown still finds it), the newest first.
  template <typename T>
  T& State();
  /// This engine's T if it was made; never makes one.
  template <typename T>
  T* FindState() const;

 private:
  // The object model reaches the engine through these; game code goes through the object model
  // (GameObject, Behaviour, Transform, the scene manager and the free functions beside them).
  friend class GameObject;
  friend class Behaviour;
  friend class Transform;
  friend class SceneManager;
  friend void detail::AdoptNewObject(GameObject* go, Transform* parent, bool templateRoot);
  friend GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays);
  friend void Destroy(Object* obj, float delay);
  friend void DestroyImmediate(Object* obj);
  friend void DontDestroyOnLoad(GameObject* obj);

  void AdoptNewObject(GameObject* go, Transform* parent, bool templateRoot);
  void OnComponentAdded(Component* c, const std::function<void(Component&)>& configure);
  void RefreshActive(GameObject* go);
  void SetBehaviourEnabled(Behaviour* b, bool value);
  void DestroyLater(Object* obj, float delay);
  void DestroyNow(Object* obj);
  void MoveToPersistent(GameObject* go);
  Scene* BeginBuildScene(const std::string& name);
  void EndBuildScene(Scene* scene);
  void UnloadScene(Scene* scene);
  GameObject* Clone(const GameObject* original, Transform* parent, bool worldPositionStays);
  void RemoveRoot(GameObject* go);
  void SetSceneRecursive(GameObject* go, Scene* scene);
  void AddRoot(Scene* scene, GameObject* go, int index = -1);

  // Routines and delayed calls (EngineRoutines.cpp), reached through Behaviour.
  RoutineId StartRoutine(Behaviour* owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component* owner);
  void AddInvoke(Behaviour* owner, std::function<void()> fn, float delay);
  void CancelInvokes(const Behaviour* owner);
  bool HasInvokes(const Behaviour* owner) const;

  // Game time within this of a due time counts as due (float steps add up unevenly).
  static constexpr double kTimeEpsilon = 1e-6;

  struct RoutineEntry {
    uint64_t id;
    Ref<Behaviour> owner;
    Routine::Handle handle;
  };
  struct InvokeEntry {
    Ref<Behaviour> owner;
    double at;
    std::function<void()> fn;
    bool cancelled = false;
  };
  struct DestroyEntry {
    ObjectId id;
    double at;
  };
  struct SystemEntry {
    int id;
    FramePhase phase;
    std::function<void()> fn;
  };
  struct StateEntry {
    const void* type;
    std::unique_ptr<void, void (*)(void*)> value;
  };
  template <typename T>
  static const void* StateType() {
    static char tag;  // one address per type (writable, so never merged with another's)
    return &tag;
  }
  void* FindStateOf(const void* type) const;

  void RunSystems(FramePhase phase);
  void RunStarts();
  void RunUpdates(bool late);
  void StepRoutines();
  void StepRoutine(RoutineEntry& r);
  void RunDestroys();
  void SetActiveRecursive(GameObject* go, bool parentActive, std::vector<GameObject*>& changed);
  void DeliverActivation(GameObject* go, bool nowActive);
  void DestroyTree(GameObject* go);
  void DestroyComponentNow(Component* c);
  bool SceneRunning(const GameObject* go) const;

  Platform platform_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<PreferenceStore> preferences_;
  InputState input_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> templates_;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;
  // Templates made while a scene was built belong to it and go when it is unloaded.
  std::vector<std::pair<const Scene*, Ref<GameObject>>> sceneTemplates_;

  std::vector<Ref<Behaviour>> behaviours_;  // update order: order of first enabling
  std::vector<Ref<Behaviour>> pendingStart_;
  std::vector<RoutineEntry> routines_;
  std::vector<InvokeEntry> invokes_;
  std::vector<DestroyEntry> destroys_;
  std::vector<SystemEntry> systems_;
  std::vector<StateEntry> states_;  // in the order they were made
  uint64_t nextRoutineId_ = 1;
  int nextSystemId_ = 1;
  double time_ = 0, unscaledTime_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  double startRealtime_ = 0;
  int64_t frameCount_ = 0;
  bool quitRequested_ = false;
  bool quitDelivered_ = false;
  bool compactBehaviours_ = false;
};

template <typename T>
T& Engine::State() {
  if (T* found = FindState<T>()) return *found;
  // Made before it is stored: a state whose constructor asks for another one gets it first, and
  // so outlives it.
  T* made;
  if constexpr (std::is_constructible_v<T, Engine&>) made = new T(*this);
  else made = new T();
  states_.push_back({StateType<T>(), {made, [](void* p) { delete static_cast<T*>(p); }}});
  return *made;
}

template <typename T>
T* Engine::FindState() const {
  return static_cast<T*>(FindStateOf(StateType<T>()));
}

/// The running engine's T (made on first use), or null when no engine runs.
template <typename T>
T* RunningState() {
  Engine* e = Engine::Current();
  return e ? &e->State<T>() : nullptr;
}
/// The running engine's T if it was made; never makes one.
template <typename T>
T* FindRunningState() {
  Engine* e = Engine::Current();
  return e ? e->FindState<T>() : nullptr;
}

}  // namespace engine
