/*
 * Drives the frame and moves objects and behaviours through activation, start, update and
 * destruction. Tick runs the steps in a fixed order; scene changes, new objects and enabling all
 * end in the same activation code, which first settles the flags of a tree and then calls hooks.
 * Hooks may create, disable or destroy objects, so the loops around them work on copied lists of
 * Ref handles, or on indices, and check again after a call. Deferred destruction goes through a
 * queue of object ids that RunDestroys empties once they are due.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
Engine* gCurrent = nullptr;
}  // namespace

Engine* Engine::Current() { return gCurrent; }
Engine& Engine::Get() {
  assert(gCurrent && "no engine is running");
  return *gCurrent;
}

Engine::Engine(Platform platform) : platform_(platform) {
  assert(!gCurrent && "only one engine at a time");
  // Set before the members are built, so that code they run can already reach the engine through
  // Current.
  gCurrent = this;
  scenes_.reset(new SceneManager(*this));
  std::string prefsPath;
  bool prefsWritable = true;
  if (platform_.system) {
    std::string dir = platform_.system->PersistentDataPath();
    if (!dir.empty()) prefsPath = dir + "/preferences.json";
    prefsWritable = platform_.system->PersistentDataWritable();
  }
  preferences_ = std::make_unique<PreferenceStore>(prefsPath, prefsWritable);
  persistent_ = std::make_unique<Scene>();
  persistent_->name_ = "DontDestroyOnLoad";
  persistent_->persistent_ = true;
  persistent_->running_ = true;
  templates_ = std::make_unique<Scene>();
  templates_->name_ = "Templates";
  templates_->templateStore_ = true;
  auto first = std::make_unique<Scene>();
  // The first scene runs from the start, so objects made before any scene is built wake at once.
  first->running_ = true;
  active_ = first.get();
  loaded_.push_back(std::move(first));
  startRealtime_ = platform_.clock ? platform_.clock->Now() : 0.0;
}

Engine::~Engine() {
  // Scenes are torn down before the states, and gCurrent is cleared last, so OnDestroy hooks and
  // state destructors can still call Engine::Get.
  Quit();
  Clear();
  for (auto& r : routines_) r.handle.destroy();
  routines_.clear();
  // One at a time, the newest first; a state being destroyed is no longer found.
  while (!states_.empty()) {
    StateEntry last = std::move(states_.back());
    states_.pop_back();
  }
  gCurrent = nullptr;
}

void* Engine::FindStateOf(const void* type) const {
  for (const StateEntry& s : states_)
    if (s.type == type) return s.value.get();
  return nullptr;
}

void Engine::Quit() {
  quitRequested_ = true;
  if (quitDelivered_) return;
  // Set before the event, so a handler that calls Quit again does not deliver it twice.
  quitDelivered_ = true;
  onQuit.Invoke();
  preferences_->Flush();
}

void Engine::Clear() {
  for (auto& s : loaded_) UnloadScene(s.get());
  UnloadScene(persistent_.get());
  UnloadScene(templates_.get());
  RunDestroys();
}

double Engine::realtimeSinceStartup() const {
  return platform_.clock ? platform_.clock->Now() - startRealtime_ : unscaledTime_;
}

int Engine::AddSystem(FramePhase phase, std::function<void()> fn) {
  int id = nextSystemId_++;
  systems_.push_back({id, phase, std::move(fn)});
  return id;
}
void Engine::RemoveSystem(int id) {
  std::erase_if(systems_, [id](const SystemEntry& s) { return s.id == id; });
}
void Engine::RunSystems(FramePhase phase) {
  // The size is read again each time round, so a system added during this pass for the same phase
  // runs in it too. The function is copied because adding one may reallocate systems_ while it
  // runs.
  for (size_t i = 0; i < systems_.size(); ++i)
    if (systems_[i].phase == phase) {
      auto fn = systems_[i].fn;  // a system may add or remove systems
      fn();
    }
}

void Engine::Tick(float dt) {
  if (dt < 0) dt = 0;
  unscaledDeltaTime_ = dt;
  // Scaled and unscaled time advance side by side: with dt 0.02 and timeScale 0.5, time_ grows by
  // 0.01 and unscaledTime_ by 0.02. Delayed destruction counts in the scaled one.
  deltaTime_ = dt * timeScale;
  time_ += deltaTime_;
  unscaledTime_ += dt;
  ++frameCount_;

  if (platform_.input) platform_.input->Poll(input_);
  RunSystems(FramePhase::Input);
  if (input_.paused) onPause.Invoke(true);
  if (input_.resumed) onPause.Invoke(false);
  if (input_.quitRequested) Quit();

  RunSystems(FramePhase::EarlyUpdate);
  scenes_->Step(0.008);
  RunStarts();
  RunUpdates(false);
  StepRoutines();
  RunSystems(FramePhase::Tweens);
  RunUpdates(true);
  // Runs after LateUpdate and before layout and drawing, so an object destroyed without delay
  // during the updates is gone before this frame is drawn.
  RunDestroys();
  RunSystems(FramePhase::Layout);
  if (platform_.renderer && drawFrames) {
    platform_.renderer->BeginFrame(clearColor);
    RunSystems(FramePhase::Draw);
    platform_.renderer->EndFrame();
  }
  RunSystems(FramePhase::EndOfFrame);
}

void Engine::Advance(float seconds, float dt) {
  // Stopping a little early keeps rounding from adding a frame: Advance(1, 0.25) at scale 1 aims
  // for 0.999999 and ends after four ticks. The loop watches scaled time, so dt and timeScale must
  // be above zero for it to end.
  double end = time_ + seconds - kTimeEpsilon;
  while (time_ < end) Tick(dt);
}

// ---------------------------------------------------------------------------------------------
// Scenes and object placement

bool Engine::SceneRunning(const GameObject* go) const { return go->scene_ && go->scene_->running_; }

void Engine::AddRoot(Scene* scene, GameObject* go, int index) {
  if (!scene) return;
  auto& v = scene->roots_;
  int n = static_cast<int>(v.size());
  if (index < 0 || index > n) index = n;
  v.insert(v.begin() + index, go);
}

void Engine::RemoveRoot(GameObject* go) {
  if (!go->scene_) return;
  auto& v = go->scene_->roots_;
  v.erase(std::remove(v.begin(), v.end(), go), v.end());
}

void Engine::SetSceneRecursive(GameObject* go, Scene* scene) {
  go->scene_ = scene;
  for (Transform* c : go->transform_->children_) SetSceneRecursive(c->gameObject(), scene);
}

void Engine::AdoptNewObject(GameObject* go, Transform* parent, bool templateRoot) {
  if (templateRoot) {
    // The template scene is never set running, so RefreshActive leaves a template root inactive
    // and no Awake is called on it. The entry in sceneTemplates_ lets UnloadScene find the
    // templates made for a scene.
    go->scene_ = templates_.get();
    AddRoot(go->scene_, go);
    if (building_) sceneTemplates_.emplace_back(building_, Ref<GameObject>(go));
  } else if (parent) {
    go->scene_ = parent->gameObject()->scene_;
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
    parent->OnChildrenChanged();
  } else {
    // A scene under construction is not running yet, so its objects stay inactive until
    // EndBuildScene refreshes them together.
    go->scene_ = building_ ? building_ : active_;
    AddRoot(go->scene_, go);
  }
  RefreshActive(go);
}

void Engine::MoveToPersistent(GameObject* go) {
  if (go->transform_->parent_) {
    Log::Warning("DontDestroyOnLoad only works for root objects; moving the root of " + go->name);
    go = go->transform_->root()->gameObject();
  }
  if (go->scene_ == persistent_.get() || go->isTemplate()) return;
  RemoveRoot(go);
  SetSceneRecursive(go, persistent_.get());
  AddRoot(persistent_.get(), go);
  // The persistent scene is running, so an object moved out of a scene still being built wakes
  // here.
  RefreshActive(go);
}

Scene* Engine::BeginBuildScene(const std::string& name) {
  auto s = std::make_unique<Scene>();
  s->name_ = name;
  Scene* raw = s.get();
  loaded_.push_back(std::move(s));
  building_ = raw;
  return raw;
}

void Engine::EndBuildScene(Scene* scene) {
  building_ = nullptr;
  // The old scenes go first (their objects get OnDisable and OnDestroy), then the new one starts.
  for (auto& s : loaded_)
    if (s.get() != scene) UnloadScene(s.get());
  RunDestroys();
  std::erase_if(loaded_, [scene](const std::unique_ptr<Scene>& s) { return s.get() != scene; });
  active_ = scene;
  scene->running_ = true;
  // Copied because Awake and OnEnable may add roots or move them to the persistent scene while the
  // loop runs.
  std::vector<GameObject*> roots = scene->roots_;
  for (GameObject* r : roots) RefreshActive(r);
}

void Engine::UnloadScene(Scene* scene) {
  std::vector<GameObject*> roots = scene->roots_;
  for (GameObject* r : roots) DestroyNow(r);
  scene->roots_.clear();
  // The handles are gathered before anything is destroyed, since a hook may change sceneTemplates_
  // or destroy another template of the list; such a handle then yields null.
  std::vector<Ref<GameObject>> owned;
  std::erase_if(sceneTemplates_, [&](auto& entry) {
    if (entry.first != scene) return false;
    owned.push_back(entry.second);
    return true;
  });
  for (Ref<GameObject>& t : owned)
    if (GameObject* go = t.get()) DestroyNow(go);
  if (!scene->persistent_ && !scene->templateStore_) scene->running_ = false;
}

// ---------------------------------------------------------------------------------------------
// Activation and lifecycle

void Engine::SetActiveRecursive(GameObject* go, bool parentActive, std::vector<GameObject*>& changed) {
  // Only flags change here; objects whose state flipped are listed parent first, and RefreshActive
  // calls their hooks once the whole tree is consistent.
  bool now = parentActive && go->activeSelf_;
  if (now != go->activeInHierarchy_) {
    go->activeInHierarchy_ = now;
    changed.push_back(go);
  }
  for (Transform* c : go->transform_->children_) SetActiveRecursive(c->gameObject(), now, changed);
}

void Engine::RefreshActive(GameObject* go) {
  if (go->destroyPending_) return;
  Transform* p = go->transform_->parent_;
  bool parentActive = p ? p->gameObject()->activeInHierarchy_ : SceneRunning(go);
  std::vector<GameObject*> changed;
  SetActiveRecursive(go, parentActive, changed);
  std::vector<Ref<GameObject>> refs(changed.begin(), changed.end());
  for (auto& r : refs) {
    GameObject* g = r.get();
    // Passes the flag as it is now, not as it was when listed: if a parent's Awake deactivated
    // this child meanwhile, the child does not wake.
    if (g) DeliverActivation(g, g->activeInHierarchy_);
  }
}

void Engine::DeliverActivation(GameObject* go, bool nowActive) {
  std::vector<Ref<Component>> comps;
  comps.reserve(go->components_.size());
  for (auto& c : go->components_) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.get();
    // Stops delivering once a hook has flipped the object's state, since that change made its own
    // delivery.
    if (!c || go->activeInHierarchy_ != nowActive) continue;
    auto* b = dynamic_cast<Behaviour*>(c);
    if (nowActive) {
      if (!c->awoken_) {
        // Set before the call, so Awake runs once even if it toggles its object, and SetEnabled
        // works from within it.
        c->awoken_ = true;
        c->Awake();
      }
      if (b && b->enabled_ && !b->liveEnabled_ && go->activeInHierarchy_) SetBehaviourEnabled(b, true);
    } else if (b && b->liveEnabled_) {
      b->liveEnabled_ = false;
      b->OnDisable();
      // Deactivating the object ends its routines; disabling just the behaviour, through
      // SetBehaviourEnabled, does not.
      StopRoutinesOf(b);
    }
  }
}

void Engine::SetBehaviourEnabled(Behaviour* b, bool value) {
  b->enabled_ = value;
  // The wish is stored in any case, but the behaviour goes live only on an active object and after
  // Awake. Enabling it on an inactive object thus calls nothing until DeliverActivation comes back
  // here.
  bool live = value && b->gameObject_ && b->gameObject_->activeInHierarchy_ && b->awoken_;
  if (live == b->liveEnabled_) return;
  b->liveEnabled_ = live;
  if (live) {
    // The flag stays set while disabled, so enabling again adds no second entry and keeps the old
    // place in the update order.
    if (!b->inUpdateList_) {
      b->inUpdateList_ = true;
      behaviours_.emplace_back(b);
    }
    if (!b->started_ && !b->startQueued_) {
      b->startQueued_ = true;
      pendingStart_.emplace_back(b);
    }
    b->OnEnable();
  } else {
    b->OnDisable();
  }
}

void Engine::OnComponentAdded(Component* c, const std::function<void(Component&)>& configure) {
  // Runs before Awake, so that Awake already sees the configured values.
  if (configure) configure(*c);
  GameObject* go = c->gameObject_;
  if (!go->activeInHierarchy_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  if (auto* b = dynamic_cast<Behaviour*>(c); b && b->enabled_ && go->activeInHierarchy_) SetBehaviourEnabled(b, true);
}

void Engine::RunStarts() {
  // Behaviours enabled during a Start get theirs in the same pass, before any Update.
  for (int guard = 0; guard < 64 && !pendingStart_.empty(); ++guard) {
    // Swapped out so that Start can queue more behaviours, which the next round takes. After 64
    // rounds the rest wait for the next frame, so a chain of Starts cannot hang this one.
    std::vector<Ref<Behaviour>> batch;
    batch.swap(pendingStart_);
    for (auto& ref : batch) {
      Behaviour* b = ref.get();
      if (!b) continue;
      b->startQueued_ = false;
      if (b->started_) continue;
      if (!b->liveEnabled_) continue;  // queued again when next enabled
      b->started_ = true;
      b->Start();
    }
  }
}

void Engine::RunUpdates(bool late) {
  // Fixed at the start: behaviours first enabled during this pass are appended beyond n and wait
  // for a later one. Indexing stays valid when the vector grows.
  size_t n = behaviours_.size();
  size_t dead = 0;
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i].get();
    if (!b) {
      ++dead;
      continue;
    }
    if (!b->liveEnabled_ || !b->started_) continue;
    if (late) b->LateUpdate();
    else b->Update();
  }
  // Dead entries are removed only when they are many and over a quarter of the list: 100 dead
  // among 300 are (400 > 300), 100 among 500 are not.
  if (dead > 64 && dead * 4 > behaviours_.size())
    std::erase_if(behaviours_, [](const Ref<Behaviour>& r) { return !r; });
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Engine::DestroyLater(Object* obj, float delay) {
  if (!obj) return;
  if (delay <= 0) {
    if (auto* g = dynamic_cast<GameObject*>(obj)) g->destroyPending_ = true;
    else if (auto* c = dynamic_cast<Component*>(obj)) c->destroyPending_ = true;
  }
  // The id is stored instead of the pointer, so an object that is destroyed sooner is simply not
  // found when its entry falls due. Only a call without delay marks it pending at once.
  destroys_.push_back({obj->id(), time_ + std::max(0.0f, delay)});
}

void Engine::RunDestroys() {
  if (destroys_.empty()) return;
  std::vector<DestroyEntry> due;
  std::vector<DestroyEntry> later;
  for (auto& d : destroys_) (d.at <= time_ + kTimeEpsilon ? due : later).push_back(d);
  // The queue is replaced before any hook runs, so a Destroy called from OnDestroy lands in the
  // new queue and waits for the next RunDestroys.
  destroys_ = std::move(later);
  for (auto& d : due)
    if (Object* o = Registry::Get(d.id)) DestroyNow(o);
}

void Engine::DestroyNow(Object* obj) {
  if (auto* g = dynamic_cast<GameObject*>(obj)) {
    DestroyTree(g);
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    DestroyComponentNow(c);
  }
}

void Engine::DestroyComponentNow(Component* c) {
  GameObject* go = c->gameObject_;
  if (c == go->transform_) {
    Log::Error("A transform cannot be destroyed on its own; destroy its object instead (" + go->name + ")");
    return;
  }
  // OnDisable or OnDestroy may destroy this very component, so the handle is checked before it is
  // touched again.
  Ref<Component> ref(c);
  if (auto* b = dynamic_cast<Behaviour*>(c); b && b->liveEnabled_) {
    b->liveEnabled_ = false;
    b->OnDisable();
  }
  if (ref && c->awoken_) {
    c->awoken_ = false;
    c->OnDestroy();
  }
  if (!ref) return;
  StopRoutinesOf(c);
  auto& v = go->components_;
  auto it = std::find_if(v.begin(), v.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  if (it != v.end()) v.erase(it);
}

void Engine::DestroyTree(GameObject* go) {
  if (go->destroying_) return;  // a hook destroyed part of a tree that is being torn down
  Ref<GameObject> self(go);
  std::vector<GameObject*> tree;
  auto collect = [&](auto&& rec, GameObject* g) -> void {
    tree.push_back(g);
    for (Transform* c : g->transform_->children_) rec(rec, c->gameObject());
  };
  collect(collect, go);
  // The whole tree is marked before the first hook, so a hook that destroys any part of it returns
  // at the top of this function.
  for (GameObject* g : tree) g->destroyPending_ = g->destroying_ = true;
  // OnDisable for the active part of the tree, then OnDestroy for everything that woke.
  std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
  for (auto& r : refs) {
    GameObject* g = r.get();
    if (!g || !g->activeInHierarchy_) continue;
    g->activeInHierarchy_ = false;
    for (auto& c : g->components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->liveEnabled_) {
        b->liveEnabled_ = false;
        b->OnDisable();
      }
  }
  for (auto& r : refs) {
    GameObject* g = r.get();
    if (!g) continue;
    // Indexed with a fresh size because OnDestroy may add components. Those do not wake, as their
    // object is already inactive.
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
      }
    }
  }
  if (!self) return;
  // Taken off its parent first, so that the parent keeps no pointer to a deleted child.
  go->transform_->DetachFromParent();
  delete go;
}

}  // namespace engine
