#pragma once
// The fighter's doorway to the sound player, the effect pools and the camera rig. The stickman
// and its slash volume reach those through this one seam so that unit tests and benchmarks can
// install a fake (as an engine module); otherwise the scene's real singletons are reached by
// entity name. The session itself is reached as every component reaches it (GameSession).
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/engine_module.h"

namespace fb {

class Engine;
class Entity;
class Transform;

// The clip lists of the sound player that fighters use.
enum class FighterClipList { LowPitchSwooshes, MidPitchSwooshes, HighPitchSwooshes, WallBumps, Parries, WallHits, RagdollHits };

// The pooled effects that fighters take.
enum class FighterEffect { ParryClash, BodyClash, BloodSplash, SnowballSlice, ParrySpark, LandingChips };

// The blows that the whole picture feels: a short freeze of the world and a shake of the view.
enum class FighterImpact { Kill, Parry };

class FighterServices : public EngineModule {
 public:
  ~FighterServices() override = default;

  virtual void SetSlomoMode(bool enabled, Transform* toFollow, float duration) = 0;
  // The main camera's forward axis (the stamina bar faces along it).
  virtual glm::vec3 CameraForward() = 0;

  virtual void PlayRandomClip(FighterClipList list, float volume, float delayInSeconds, bool distanceDropoff,
                              float distance, float maxDistance) = 0;
  // The same for a sound made at `where` in the world, panned by where the main camera shows
  // it; a stand-in that does not pan plays it as PlayRandomClip.
  virtual void PlayRandomClipAt(FighterClipList list, float volume, float delayInSeconds, bool distanceDropoff,
                                float distance, float maxDistance, glm::vec3 where) {
    (void)where;
    PlayRandomClip(list, volume, delayInSeconds, distanceDropoff, distance, maxDistance);
  }

  // An active pooled effect entity, or null when there is no pool (then nothing is shown).
  virtual Entity* TakeEffect(FighterEffect effect) = 0;
  // Plays a pooled effect that has been placed; Stop ends it and returns it to its pool.
  virtual void PlayEffect(Entity& effect) = 0;
  virtual void StopEffect(Entity& effect) = 0;
  // A blow landed: the scene's services freeze the round for a moment (a hit-stop, in real
  // time, only while a round is on) and shake the camera when the player allows it. Quiet
  // services ignore it.
  virtual void Impact(FighterImpact) {}
};

// Where the main camera shows `where` across its view, -1 at the left edge to 1 at the right
// (clamped); 0 without a camera or behind it.
float ScreenPan(Engine& engine, glm::vec3 where);

// The installed FighterServices module, or (installed on first use) the one that reaches the
// scene's singletons by name.
FighterServices& GetFighterServices(Engine& engine);

// The services that reach the scene's singletons by name, not installed: a tool that watches
// a fight installs its own module and passes every call on to this one.
std::unique_ptr<FighterServices> MakeSceneFighterServices(Engine& engine);

}  // namespace fb
