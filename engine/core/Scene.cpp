#include "engine/core/Scene.h"

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void SceneManager::Register(const std::string& name, SceneDefinition def) {
  Engine::Get().scenes().definitions_[name] = std::move(def);
}

bool SceneManager::IsRegistered(const std::string& name) { return Engine::Get().scenes().definitions_.count(name) > 0; }

Scene* SceneManager::GetActiveScene() { return Engine::Get().activeScene(); }

bool SceneManager::IsLoading() { return !Engine::Get().scenes().loads_.empty(); }

void SceneManager::SetWaitsFollowWallClock(bool on) { Engine::Get().scenes().waitsFollowWallClock_ = on; }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  SceneManager& sm = Engine::Get().scenes();
  auto it = sm.definitions_.find(name);
  if (it == sm.definitions_.end()) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->name_ = name;
  if (it->second.preload) it->second.preload(op->context_);
  sm.loads_.push_back(op);
  return op;
}

bool SceneManager::LoadScene(const std::string& name) {
  auto op = LoadSceneAsync(name);
  if (!op) return false;
  SceneManager& sm = Engine::Get().scenes();
  for (auto& job : op->context_.jobs_) {
    if (job.run) job.run();
    if (job.ready)
      while (!job.ready()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  op->nextJob_ = op->context_.jobs_.size();
  std::erase(sm.loads_, op);
  sm.Activate(*op);
  return true;
}

void SceneManager::Activate(AsyncOperation& op) {
  const SceneDefinition& def = definitions_.at(op.name_);
  Scene* scene = engine_.BeginBuildScene(op.name_);
  if (def.build) {
    try {
      def.build();
    } catch (const std::exception& e) {
      Log::Error("Scene '" + op.name_ + "' failed to build: " + e.what());
    }
  }
  engine_.EndBuildScene(scene);
  if (def.activated) {
    try {
      def.activated();
    } catch (const std::exception& e) {
      Log::Error("Scene '" + op.name_ + "' failed after activation: " + e.what());
    }
  }
  op.progress_ = 1.0f;
  op.done_ = true;
  op.completed.Invoke();
}

void SceneManager::Step(double budgetSeconds) {
  if (loads_.empty()) return;
  std::shared_ptr<AsyncOperation> op = loads_.front();
  auto& jobs = op->context_.jobs_;
  auto start = std::chrono::steady_clock::now();
  bool ranOne = false;
  while (op->nextJob_ < jobs.size()) {
    const SceneLoadContext::Job& job = jobs[op->nextJob_];
    // Where frames do not follow the wall clock, a wait is never put off to another frame by the
    // budget (wall time), so that the frame it ends in does not depend on the machine's speed.
    const bool held = job.ready && !waitsFollowWallClock_;
    if (ranOne && !held &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > budgetSeconds)
      break;
    if (job.ready) {
      bool ready = true;
      try {
        ready = job.ready();
      } catch (const std::exception& e) {
        Log::Error("Loading scene '" + op->name_ + "': " + e.what());
      }
      if (!ready && waitsFollowWallClock_) break;  // asked again next frame
      if (!ready) {
        while (!job.ready()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        start = std::chrono::steady_clock::now();  // the jobs after it get the frame's budget
      }
      ++op->nextJob_;
      continue;
    }
    try {
      job.run();
    } catch (const std::exception& e) {
      Log::Error("Loading scene '" + op->name_ + "': " + e.what());
    }
    ++op->nextJob_;
    ranOne = true;
  }
  if (op->nextJob_ < jobs.size()) {
    op->progress_ = 0.9f * static_cast<float>(op->nextJob_) / static_cast<float>(jobs.size());
    return;
  }
  // Loaded: hold at 0.9 until activation is allowed. The frame that finishes loading only
  // reports 0.9, so a caller always sees the hold before the switch.
  if (op->progress_ < 0.9f || !op->allowSceneActivation) {
    op->progress_ = 0.9f;
    return;
  }
  loads_.erase(loads_.begin());
  Activate(*op);
}

}  // namespace engine
