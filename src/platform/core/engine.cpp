/*
 * Runs the game's frame and the lifetimes of its entities, components and scenes. An enabled
 * component waits in the start queue; the next start phase starts it and enters it in the list of
 * each per-frame hook it overrides, and the frame then walks those lists. Destruction comes in two
 * halves: a request only sets flags, which the walks check, and the flush at the end of the frame
 * runs the last hooks and frees the memory. The lists hold plain pointers into what the entity
 * list owns, so the flush must empty them of dead components before it frees any.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"

namespace fb {

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  time_.fixedDeltaTime = config_.fixedDeltaTime;
  if (config_.seed) random_.Seed(*config_.seed);
  // Gives Settings() a store to dereference until SetSettings replaces it.
  settings_ = SettingsStore::OpenInMemory();
  update_.reserve(256);
  lateUpdate_.reserve(64);
  fixedUpdate_.reserve(256);
}

Engine::~Engine() {
  for (auto& e : entities_)
    if (!e->parent_) MarkDestroyed(e.get());
  // Runs the last hooks while entities and modules still exist; the order of the two clears below
  // matters for the same reason.
  FlushDestruction();
  entities_.clear();
  modules_.clear();
}

void Engine::SetSettings(std::unique_ptr<SettingsStore> store) {
  FB_ASSERT(store != nullptr, "SetSettings needs a store");
  // Frees the previous store, so a reference taken from Settings() earlier must not be used after
  // this.
  settings_ = std::move(store);
}

// ---------------------------------------------------------------- entities

Entity* Engine::CreateEntity(std::string name, Entity* parent) {
  entities_.push_back(std::make_unique<Entity>(*this, std::move(name)));
  Entity* e = entities_.back().get();
  if (parent) {
    FB_ASSERT(!parent->destroyRequested_, "CreateEntity under a destroyed parent");
    e->parent_ = parent;
    parent->children_.push_back(e);
  }
  return e;
}

Entity* Engine::Instantiate(const EntityTemplate& t, glm::vec3 position, glm::quat rotation, Entity* parent) {
  BeginConstruction();
  Entity* root = CreateEntity(t.name, parent);
  if (t.build) t.build(*root);
  // Placed after the build and before the wake, so this pose replaces one the build gave the root,
  // and Awake already sees it. Inside an outer construction scope the root is returned still
  // asleep and wakes when that scope closes.
  root->GetTransform().SetPositionAndRotation(position, rotation);
  pendingWake_.push_back(root);
  EndConstruction();
  return root;
}

void Engine::BeginConstruction() { constructionDepth_++; }

void Engine::EndConstruction() {
  FB_ASSERT(constructionDepth_ > 0, "EndConstruction without BeginConstruction");
  if (--constructionDepth_ > 0) return;
  std::vector<Entity*> wake;
  // Taken out first because an Awake may call Instantiate, which opens a new outermost scope and
  // fills pendingWake_ while this batch is being walked.
  wake.swap(pendingWake_);
  for (Entity* e : wake) WakeTree(e);
}

void Engine::WakeTree(Entity* e) {
  // An Awake earlier in the batch may have destroyed or deactivated this entity.
  if (e->IsAlive() && e->ActiveInHierarchy()) e->PropagateActivation();
}

void Engine::ComponentEnabled(Component* c) {
  // Set before the call, so that a ComponentDisabled reached from inside OnEnable still runs
  // OnDisable.
  c->enabledCalled_ = true;
  c->OnEnable();
  // Toggling a component before its start phase queues it once. A started one is not queued again:
  // it stays in the hook lists, and RunHook passes over it while it is disabled.
  if (!c->started_ && !c->startQueued_ && !c->destroyRequested_) {
    c->startQueued_ = true;
    startQueue_.push_back(c);
  }
}

void Engine::ComponentDisabled(Component* c) {
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  c->OnDisable();
}

void Engine::Destroy(Entity* e) {
  if (!e || e->destroyRequested_) return;
  MarkDestroyed(e);
}

// Flags the whole subtree without running any component hook. The request counter rises once per
// entity, not per component: a parent with two live children adds 3.
void Engine::MarkDestroyed(Entity* e) {
  e->destroyRequested_ = true;
  e->MarkDead();
  for (auto& c : e->components_) {
    routines_.StopAllFor(c.get());
    if (!c->destroyRequested_) {
      c->destroyRequested_ = true;
      c->MarkDead();
    }
  }
  for (Entity* ch : e->children_)
    if (!ch->destroyRequested_) MarkDestroyed(ch);
  destructionPending_ = true;
  destroyRequests_++;
}

void Engine::Destroy(Component* c) {
  if (!c || c->destroyRequested_) return;
  routines_.StopAllFor(c);
  c->destroyRequested_ = true;
  c->MarkDead();
  destructionPending_ = true;
  destroyRequests_++;
}

void Engine::TearDown(Component* c) {
  // Each hook runs once: the flags are cleared before the call.
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  if (c->awake_) {
    c->awake_ = false;
    c->OnDestroy();
  }
}

void Engine::DestroyNow(Entity* e) {
  for (size_t i = 0; i < e->components_.size(); ++i) TearDown(e->components_[i].get());
  for (size_t i = 0; i < e->children_.size(); ++i) DestroyNow(e->children_[i]);
}

void Engine::FlushDestruction() {
  // OnDestroy may request further destruction; repeat until nothing is pending.
  while (destructionPending_) {
    destructionPending_ = false;
    // Components destroyed on their own, on entities that live on.
    for (size_t i = 0; i < entities_.size(); ++i) {
      Entity* e = entities_[i].get();
      if (e->destroyRequested_) continue;
      for (size_t j = 0; j < e->components_.size(); ++j) {
        Component* c = e->components_[j].get();
        if (c->destroyRequested_) TearDown(c);
      }
    }
    // Whole subtrees.
    for (size_t i = 0; i < entities_.size(); ++i) {
      Entity* e = entities_[i].get();
      // Begins only at the top of each doomed subtree; DestroyNow reaches the descendants, parents
      // before children.
      if (e->destroyRequested_ && (!e->parent_ || !e->parent_->destroyRequested_)) DestroyNow(e);
    }
    auto gone = [](Component* c) { return c->destroyRequested_; };
    std::erase_if(update_, gone);
    std::erase_if(lateUpdate_, gone);
    std::erase_if(fixedUpdate_, gone);
    std::erase_if(gui_, gone);
    std::erase_if(startQueue_, gone);
    for (auto& e : entities_) {
      if (e->destroyRequested_) {
        // Only a surviving parent needs its child pointer removed; a doomed one is freed in the
        // same round.
        if (e->parent_ && !e->parent_->destroyRequested_) std::erase(e->parent_->children_, e.get());
      } else {
        std::erase_if(e->components_, [](const std::unique_ptr<Component>& c) { return c->destroyRequested_; });
      }
    }
    std::erase_if(entities_, [](const std::unique_ptr<Entity>& e) { return e->destroyRequested_; });
  }
}

Entity* Engine::Find(const std::string& name) const {
  for (auto& e : entities_)
    if (!e->destroyRequested_ && e->name_ == name && e->ActiveInHierarchy()) return e.get();
  return nullptr;
}

Entity* Engine::FindWithTag(const std::string& tag) const {
  for (auto& e : entities_)
    if (!e->destroyRequested_ && e->tag_ == tag && e->ActiveInHierarchy()) return e.get();
  return nullptr;
}

std::vector<Entity*> Engine::FindAllWithTag(const std::string& tag) const {
  std::vector<Entity*> out;
  for (auto& e : entities_)
    if (!e->destroyRequested_ && e->tag_ == tag && e->ActiveInHierarchy()) out.push_back(e.get());
  return out;
}

int Engine::CountWithTag(const std::string& tag) const {
  int n = 0;
  for (auto& e : entities_)
    if (!e->destroyRequested_ && e->tag_ == tag && e->ActiveInHierarchy()) n++;
  return n;
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(const std::string& name, std::function<void(Engine&)> build) { scenes_[name] = std::move(build); }

// Holds one name, so the last request in a frame wins. The name is looked up only when the load
// happens.
void Engine::LoadScene(const std::string& name) { pendingScene_ = name; }

void Engine::UnloadScene() {
  // The keep flag counts on roots only: a flagged child goes with its root, and a kept root keeps
  // its whole tree.
  for (auto& e : entities_)
    if (!e->parent_ && !e->dontDestroyOnLoad_ && !e->destroyRequested_) MarkDestroyed(e.get());
  FlushDestruction();
}

void Engine::LoadSceneNow(const std::string& name) {
  auto it = scenes_.find(name);
  // Checked before the unload, so an unknown name leaves the present scene intact.
  if (it == scenes_.end()) {
    Log("scene '%s' is not registered; staying in '%s'", name.c_str(), currentScene_.c_str());
    return;
  }
  UnloadScene();
  currentScene_ = name;
  ++sceneLoads_;
  BeginConstruction();
  it->second(*this);
  for (auto& e : entities_)
    if (!e->parent_ && !e->dontDestroyOnLoad_) pendingWake_.push_back(e.get());
  EndConstruction();
}

// ---------------------------------------------------------------- frame

template <class Fn>
void Engine::RunHook(std::vector<Component*>& list, Fn&& fn) {
  // Fixed at entry, so a pass never runs past the entries it began with.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    // A crowd's components and entities lie all over the heap: those a few places ahead are
    // asked for while this one runs, so the checks below rarely wait on memory.
    if (i + 4 < n) __builtin_prefetch(list[i + 4]);
    // Reads entity_ from a component requested two turns earlier: turn 0 asks for list[4], and
    // turn 2 follows its entity_.
    if (i + 2 < n) __builtin_prefetch(list[i + 2]->entity_);
    Component* c = list[i];
    if (c->destroyRequested_ || !c->enabled_ || !c->entity_->ActiveInHierarchy()) continue;
    fn(c);
  }
}

template <class Fn>
void Engine::ForEachLiveComponent(uint32_t bit, Fn&& fn) {
  for (size_t i = 0; i < entities_.size(); ++i) {
    Entity* e = entities_[i].get();
    for (size_t j = 0; j < e->components_.size(); ++j) {
      Component* c = e->components_[j].get();
      // Tests awake_ rather than started_, so an app event can reach a component before its Start.
      if ((c->hooks_ & bit) && c->awake_ && c->IsActiveAndEnabled()) fn(c);
    }
  }
}

void Engine::StartPhase() {
  // Components woken by a Start below land in the emptied queue and wait for the next frame.
  startSnapshot_.swap(startQueue_);
  for (size_t i = 0; i < startSnapshot_.size(); ++i) {
    Component* c = startSnapshot_[i];
    // Cleared before the check, so that a component skipped here can be queued again.
    c->startQueued_ = false;
    if (c->started_ || !c->IsActiveAndEnabled()) continue;  // requeued when enabled again
    c->started_ = true;
    if (c->hooks_ & HOOK_START) c->Start();
    if (c->hooks_ & HOOK_UPDATE) update_.push_back(c);
    if (c->hooks_ & HOOK_LATE_UPDATE) lateUpdate_.push_back(c);
    if (c->hooks_ & HOOK_FIXED_UPDATE) fixedUpdate_.push_back(c);
    if (c->hooks_ & HOOK_GUI) gui_.push_back(c);
  }
  startSnapshot_.clear();
}

void Engine::Tick(float realDeltaSeconds) {
  time_.frameCount++;
  time_.unscaledDeltaTime = timeHeld ? 0.0f : std::clamp(realDeltaSeconds, 0.0f, time_.maximumDeltaTime);
  // A negative time scale counts as 0, so game time never runs backwards.
  time_.deltaTime = time_.unscaledDeltaTime * std::max(0.0f, time_.timeScale);
  time_.time += time_.deltaTime;
  time_.unscaledTime += time_.unscaledDeltaTime;

  input_.BeginFrame();
  // The module hooks walk the list by index: a hook may add a module (a service made on first
  // use, as a fighter's first collision does), and the list may move as it grows.
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnFrameBegin();

  StartPhase();

  accumulator_ += time_.deltaTime;
  time_.stepsThisFrame = 0;
  // The step length may change inside a step (slow motion); each step uses the length in
  // force when the world is stepped.
  while (time_.fixedDeltaTime > 0 && accumulator_ + 1e-7 >= time_.fixedDeltaTime) {
    time_.inFixedStep = true;
    RunHook(fixedUpdate_, [](Component* c) { c->FixedUpdate(); });
    const float h = time_.fixedDeltaTime;
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnPhysicsStep(h);
    time_.inFixedStep = false;
    time_.fixedTime += h;
    // May go below zero if a FixedUpdate lengthened the step: 0.01 accumulated minus 0.02 leaves
    // -0.01, which later frames make up before stepping again.
    accumulator_ -= h;
    time_.stepsThisFrame++;
  }

  RunHook(update_, [](Component* c) { c->Update(); });
  routines_.ResumeDue();
  RunHook(lateUpdate_, [](Component* c) { c->LateUpdate(); });

  if (renderFrame)
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnRender();

  EngineModule* gui = nullptr;
  for (auto& m : modules_)
    if (m->HostsGui()) gui = m.get();
  // Without a host module no OnGUI hook runs; with several, the last one added hosts.
  if (gui && renderFrame) {
    gui->OnGuiBegin();
    RunHook(gui_, [](Component* c) { c->OnGUI(); });
    gui->OnGuiEnd();
  }

  FlushDestruction();
  if (pendingScene_) {
    std::string name = *pendingScene_;
    // Reset before the load, so that a LoadScene called while the new scene wakes is kept for the
    // next frame's end.
    pendingScene_.reset();
    LoadSceneNow(name);
  }
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnFrameEnd();
}

void Engine::SendAppPause(bool paused) {
  ForEachLiveComponent(HOOK_APP_PAUSE, [&](Component* c) { c->OnApplicationPause(paused); });
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnAppPause(paused);
}

void Engine::SendAppFocus(bool focused) {
  // Modules have no focus hook, so only components are told.
  ForEachLiveComponent(HOOK_APP_FOCUS, [&](Component* c) { c->OnApplicationFocus(focused); });
}

void Engine::SendAppQuit() {
  ForEachLiveComponent(HOOK_APP_QUIT, [](Component* c) { c->OnApplicationQuit(); });
}

}  // namespace fb
