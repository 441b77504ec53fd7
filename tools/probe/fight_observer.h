#pragma once
// Watches a fight through the fighters' services. Every call goes on to the scene's own
// services unchanged; on the way the observer notes what it means for the probe: a kill with
// the point where the slash met the body (known by the blood placed on the struck bone), a
// parry with the point where the two slashes met, a body bouncing off a wall, a slash against
// a wall, a player's slash starting, a snowball cut (known by its burst). Times are
// the engine's scaled seconds; points are world space.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "fighter/fighter_services.h"

namespace fb {
class Collider;
class StickmanGeneralController;
}  // namespace fb

namespace fb::probe {

// Where a slash struck (a body or a sword) and whether that point lies in the band drawn for
// the slash at that moment.
struct StruckPoint {
  glm::vec3 point{0};
  float distance = 0;     // between the two fighters' feet, across the ice
  bool insideBand = false;
  float offBand = 0;      // how far the point lies outside the drawn band (0 inside)
  bool byPlayer = false;
  int64_t frame = 0;      // the engine's frame index when it happened
};

class FightObserver final : public FighterServices {
 public:
  explicit FightObserver(Engine& engine);

  // What the fight has done so far.
  std::vector<StruckPoint> kills, parries;
  std::vector<double> playerSlashStarts;
  int wallBounces = 0;    // bodies bouncing off a wall
  int slashWallHits = 0;  // slashes stopped by a wall
  int snowballsCut = 0;
  void Clear();
  // Called before each frame: a slow motion begun by a kill shortens the physics step at once,
  // but what the same step reports after that kill was found over the step's full length.
  void FrameStarts();

  void SetSlomoMode(bool enabled, Transform* toFollow, float duration) override {
    inner_->SetSlomoMode(enabled, toFollow, duration);
  }
  glm::vec3 CameraForward() override { return inner_->CameraForward(); }
  void PlayRandomClip(FighterClipList list, float volume, float delayInSeconds, bool distanceDropoff, float distance,
                      float maxDistance) override;
  Entity* TakeEffect(FighterEffect effect) override;
  void PlayEffect(Entity& effect) override;
  void StopEffect(Entity& effect) override { inner_->StopEffect(effect); }
  // Passed on, so that the probe's rounds freeze and shake as the game's do.
  void Impact(FighterImpact impact) override { inner_->Impact(impact); }

 private:
  double Now() const;
  float LastStep() const;
  void NoteKill(glm::vec3 bonePosition);
  void NoteParry();

  Engine& engine_;
  std::unique_ptr<FighterServices> inner_;
  FighterEffect lastTaken_ = FighterEffect::BodyClash;
  float frameStep_ = 0;
  double lastParryTime_ = -1;
  const StickmanGeneralController* lastParryEnemy_ = nullptr;
};

// The drawn band of a stickman's slash as a flat rectangle in world space, or nothing when no
// band is drawn.
struct Band {
  glm::vec3 centre{0}, axisU{0}, axisV{0}, normal{0};  // unit axes of the rectangle
  float halfU = 0, halfV = 0;
  // How far `p` lies outside the rectangle thickened by `halfThickness` (0 inside).
  float Outside(glm::vec3 p, float halfThickness) const;
};
bool DrawnBand(const StickmanGeneralController& s, Band* out);

// The slash collider of `s` that is switched on, or null.
Collider* ActiveSlashCollider(const StickmanGeneralController& s);

// A point shared by two touching colliders (or the nearest thing to one); `gap`, if given,
// is how far apart they are (0 when they overlap).
glm::vec3 MeetingPoint(const Collider& a, const Collider& b, float* gap);

// How far the band may stand off a struck point and still count as touching it: half the
// depth of the slash colliders, which is what cuts on either side of the drawn sheet.
inline constexpr float BAND_HALF_THICKNESS = 0.2f;

}  // namespace fb::probe
