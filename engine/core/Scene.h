#pragma once
// Scenes, the scene registry and asynchronous scene loading.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameObject;
class Engine;

class Scene {
 public:
  const std::string& name() const { return name_; }
  /// Root objects in order.
  const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
  /// True once built and activated (objects get their lifecycle calls).
  bool isRunning() const { return running_; }
  bool isTemplateStore() const { return templateStore_; }
  bool isPersistent() const { return persistent_; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  std::string name_;
  std::vector<GameObject*> roots_;
  bool running_ = false;
  bool templateStore_ = false;
  bool persistent_ = false;
};

/// Work a scene does while it loads (reading textures, sounds, content), before it activates.
class SceneLoadContext {
 public:
  void Add(std::function<void()> job) { jobs_.push_back({std::move(job), {}}); }
  /// A step that waits for work done elsewhere (a worker thread); the jobs after it run only once
  /// it says it is ready. Where game time follows the wall clock (SetWaitsFollowWallClock) it is
  /// asked once a frame, so that no frame waits for it; otherwise, and in a scene loaded at once
  /// (LoadScene), the frame that reaches it waits.
  void AddWait(std::function<bool()> ready) { jobs_.push_back({{}, std::move(ready)}); }
  size_t size() const { return jobs_.size(); }

 private:
  friend class SceneManager;
  struct Job {
    std::function<void()> run;
    std::function<bool()> ready;
  };
  std::vector<Job> jobs_;
};

struct SceneDefinition {
  /// Queues the loading work; runs when the load starts. May be empty.
  std::function<void(SceneLoadContext&)> preload;
  /// Builds the scene's objects; runs at activation, then the scene starts running.
  std::function<void()> build;
  /// Runs once the scene has taken over and the scenes before it are gone (the moment to let go
  /// of what only they used). May be empty.
  std::function<void()> activated;
};

/// A scene load in progress. `progress` runs from 0 to 0.9 while loading, stays at 0.9 while
/// `allowSceneActivation` is false, and becomes 1 when the new scene has taken over.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return name_; }
  Event<> completed;

 private:
  friend class SceneManager;
  std::string name_;
  float progress_ = 0;
  bool done_ = false;
  size_t nextJob_ = 0;
  SceneLoadContext context_;
};

class SceneManager {
 public:
  static void Register(const std::string& name, SceneDefinition def);
  static bool IsRegistered(const std::string& name);
  /// Starts loading; the old scene stays until the new one activates. Unknown names log an error
  /// and return null.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  /// Loads and activates at once (used at start-up and by tests).
  static bool LoadScene(const std::string& name);
  static Scene* GetActiveScene();
  /// Whether a scene is loading (asked for and not yet taken over).
  static bool IsLoading();
  /// Whether game time follows the wall clock (a window's real-time frames): then a load's waits
  /// (SceneLoadContext::AddWait) are asked once a frame and no frame waits. Otherwise (headless
  /// runs, tests, recordings: a fixed frame time) the frame that reaches a wait waits, so that
  /// every frame shows the same on any machine, however fast its workers are.
  static void SetWaitsFollowWallClock(bool on);
  /// Runs pending loads for up to `budgetSeconds` of real time (at least one job per frame).
  void Step(double budgetSeconds);

 private:
  friend class Engine;
  explicit SceneManager(Engine& e) : engine_(e) {}
  void Activate(AsyncOperation& op);
  Engine& engine_;
  std::map<std::string, SceneDefinition> definitions_;
  std::vector<std::shared_ptr<AsyncOperation>> loads_;
  bool waitsFollowWallClock_ = false;
};

}  // namespace engine
