#pragma once
// The Engine owns one running game: the scene's entities, the clock, the random generator,
// input, the timed-routine scheduler, the stored settings and the modules (physics,
// rendering, sound, UI). Tests create as many engines as they like, also on several threads
// at once (each engine on one thread).
//
// Process-wide state. Everything above belongs to one engine. What the whole process shares,
// because the library underneath has one of it or because it is built once for everyone:
//   - the log and its captures, behind a mutex (core/log.cpp);
//   - Bullet's friction and restitution combiners, global function pointers that every
//     PhysicsWorld needs set to the same functions; set once (physics/physics_world.cpp);
//   - SDL_mixer's one output device: a second MixerAudioDevice is refused while one is open
//     (audio/mixer_audio_device.cpp);
//   - ImGui's current context, one pointer per process: every GuiHost holds one lock around
//     any use of its context (ui/gui_host.cpp);
//   - the built-in primitive meshes, built on first use and shared under a lock, and the ids
//     of meshes and textures, drawn from atomic counters (render/mesh.cpp, render/texture.cpp).
//
// The frame order is documented in component.h. Creation is immediate (Awake and OnEnable run
// before CreateEntity/AddComponent/Instantiate return); destruction and scene loads are
// deferred to the end of the frame.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine_module.h"
#include "platform/core/entity.h"
#include "platform/core/entity_template.h"
#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"

namespace fb {

class SettingsStore;

struct EngineConfig {
  // Where settings.db lives; empty keeps the store in memory.
  std::filesystem::path dataDir;
  std::optional<uint32_t> seed;
  float fixedDeltaTime = 0.02f;
  bool headless = true;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineConfig& Config() const { return config_; }
  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  Random& GetRandom() { return random_; }
  Input& GetInput() { return input_; }
  RoutineScheduler& Routines() { return routines_; }
  SettingsStore& Settings() { return *settings_; }
  // Replaces the stored settings (the program opens the file store after parsing options).
  void SetSettings(std::unique_ptr<SettingsStore> store);

  // Modules ----------------------------------------------------------------
  template <class T, class... Args>
  T* AddModule(Args&&... args) {
    auto m = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = m.get();
    modules_.push_back(std::move(m));
    return raw;
  }
  template <class T>
  T* GetModule() const {
    for (auto& m : modules_)
      if (auto* t = dynamic_cast<T*>(m.get())) return t;
    return nullptr;
  }

  // Entities ---------------------------------------------------------------
  Entity* CreateEntity(std::string name, Entity* parent = nullptr);
  // Builds the template's tree, places its root and wakes it before returning.
  Entity* Instantiate(const EntityTemplate& t, glm::vec3 position, glm::quat rotation, Entity* parent = nullptr);
  Entity* Instantiate(const TemplateRef& t, glm::vec3 position = glm::vec3(0),
                      glm::quat rotation = glm::quat(1, 0, 0, 0), Entity* parent = nullptr) {
    return Instantiate(*t, position, rotation, parent);
  }
  // Deferred to the end of the frame; the object counts as gone at once.
  void Destroy(Entity* e);
  void Destroy(Component* c);

  // How many destructions have been requested since the engine started; a system that must
  // notice destroyed objects before their OnDisable checks them only when this has moved.
  uint64_t DestroyRequestCount() const { return destroyRequests_; }
  // Likewise for entities moved to another layer.
  uint64_t LayerChangeCount() const { return layerChanges_; }

  // First active entity with that name or tag, in creation order.
  Entity* Find(const std::string& name) const;
  Entity* FindWithTag(const std::string& tag) const;
  std::vector<Entity*> FindAllWithTag(const std::string& tag) const;
  int CountWithTag(const std::string& tag) const;
  size_t EntityCount() const { return entities_.size(); }
  const std::vector<std::unique_ptr<Entity>>& Entities() const { return entities_; }

  // While a construction scope is open, components added to active entities are not woken;
  // closing the outermost scope wakes them, depth-first in creation order.
  void BeginConstruction();
  void EndConstruction();

  // Scenes -----------------------------------------------------------------
  void RegisterScene(const std::string& name, std::function<void(Engine&)> build);
  bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }
  // Deferred to the end of the frame.
  void LoadScene(const std::string& name);
  // Unloads the present scene and builds `name` now (start-up, outside a frame).
  void LoadSceneNow(const std::string& name);
  const std::string& CurrentSceneName() const { return currentScene_; }
  // How many scenes have been built since the engine started (a reload counts).
  int SceneLoadCount() const { return sceneLoads_; }

  // Frames -----------------------------------------------------------------
  // Runs one frame that took `realDeltaSeconds` of real time.
  void Tick(float realDeltaSeconds);
  void SendAppPause(bool paused);
  void SendAppFocus(bool focused);
  void SendAppQuit();
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // The frame rate the game asks for (-1: as fast as the display allows).
  int targetFrameRate = -1;
  // A window's frames wait for the display's refresh (never faster than targetFrameRate);
  // off, the run loop alone paces them to targetFrameRate.
  bool vsync = true;
  // While true (the window hidden or out of focus) every frame takes no time, scaled or real:
  // the round stands still, and a recording of it keeps frames of no time.
  bool timeHeld = false;
  // False while no one would see the frame (the window is minimised): Tick runs the game but
  // skips the render modules and the GUI pass.
  bool renderFrame = true;
  // The drawable size in pixels (the window's, or the headless run's virtual screen).
  glm::ivec2 screenSize{540, 1170};

 private:
  friend class Entity;
  friend class Component;
  void WakeTree(Entity* e);
  void ComponentEnabled(Component* c);
  void ComponentDisabled(Component* c);
  void MarkDestroyed(Entity* e);
  void FlushDestruction();
  void DestroyNow(Entity* e);
  void TearDown(Component* c);
  void UnloadScene();
  void StartPhase();
  template <class Fn>
  void RunHook(std::vector<Component*>& list, Fn&& fn);
  template <class Fn>
  void ForEachLiveComponent(uint32_t bit, Fn&& fn);

  EngineConfig config_;
  Time time_;
  Random random_;
  Input input_;
  RoutineScheduler routines_{time_};
  std::unique_ptr<SettingsStore> settings_;
  std::vector<std::unique_ptr<EngineModule>> modules_;

  std::vector<std::unique_ptr<Entity>> entities_;
  std::vector<Component*> startQueue_, startSnapshot_;
  std::vector<Component*> update_, lateUpdate_, fixedUpdate_, gui_;
  std::vector<Entity*> pendingWake_;
  int constructionDepth_ = 0;
  bool destructionPending_ = false;
  uint64_t destroyRequests_ = 0;
  uint64_t layerChanges_ = 0;
  double accumulator_ = 0;

  std::map<std::string, std::function<void(Engine&)>> scenes_;
  std::string currentScene_;
  int sceneLoads_ = 0;
  std::optional<std::string> pendingScene_;
  bool quitRequested_ = false;
};

}  // namespace fb
