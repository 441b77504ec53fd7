#pragma once
// The fighter's doorway to the session controller, the sound player, the effect pools and the
// camera rig. The stickman and its slash volume talk to those through this one seam so that
// unit tests can install a fake (as an engine module) and the scene's real singletons are
// reached by entity name otherwise.
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/engine_module.h"

namespace fb {

class Engine;
class Entity;
class Transform;
class StickmanGeneralController;

// The clip lists of the sound player that fighters use.
enum class FighterClipList { LowPitchSwooshes, MidPitchSwooshes, HighPitchSwooshes, WallBumps, Parries, WallHits, RagdollHits };

// The pooled effects that fighters take.
enum class FighterEffect { ParryClash, BodyClash, BloodSplash, SnowballSlice };

// Mirrors GameController's states by number: Menu 0, Intro 1, Active 2, End 3.
enum class FighterGameState { Menu = 0, Intro = 1, Active = 2, End = 3 };

class FighterServices : public EngineModule {
 public:
  ~FighterServices() override = default;

  virtual FighterGameState CurrentGameState() = 0;
  bool IsGameIntro() { return CurrentGameState() == FighterGameState::Intro; }
  bool IsGameActive() { return CurrentGameState() == FighterGameState::Active; }
  bool IsGameMenuOrIntro() {
    FighterGameState s = CurrentGameState();
    return s == FighterGameState::Menu || s == FighterGameState::Intro;
  }
  virtual void SetGameActive() = 0;
  virtual bool SwiperArrowEnabled() = 0;
  virtual bool SwiperStaminaEnabled() = 0;
  virtual void CharacterDead(StickmanGeneralController& stickman) = 0;
  virtual void SnowballDead(Entity& snowball, bool byPlayer) = 0;
  virtual float SlomoProbability() = 0;
  virtual bool SlomoInProgress() = 0;
  virtual void SetSlomoInProgress(bool on) = 0;

  virtual void SetSlomoMode(bool enabled, Transform* toFollow, float duration) = 0;
  // The main camera's forward axis (the stamina bar faces along it).
  virtual glm::vec3 CameraForward() = 0;

  virtual void PlayRandomClip(FighterClipList list, float volume, float delayInSeconds, bool distanceDropoff,
                              float distance, float maxDistance) = 0;

  // An active pooled effect entity, or null when there is no pool (then nothing is shown).
  virtual Entity* TakeEffect(FighterEffect effect) = 0;
  // Plays a pooled effect that has been placed; Stop ends it and returns it to its pool.
  virtual void PlayEffect(Entity& effect) = 0;
  virtual void StopEffect(Entity& effect) = 0;
};

// The installed FighterServices module, or (installed on first use) the one that reaches the
// scene's singletons by name.
FighterServices& GetFighterServices(Engine& engine);

// The services that reach the scene's singletons by name, not installed: a tool that watches
// a fight installs its own module and passes every call on to this one.
std::unique_ptr<FighterServices> MakeSceneFighterServices(Engine& engine);

}  // namespace fb
