#pragma once
// Keeps a snowball lively: a sideways kick at each landing, a throw up and back toward the
// middle at each bump against a wall or the player, a soft bump sound at every contact, a flat
// shadow under it while it is over the arena, and its removal some time after it falls off.
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "session/game_session.h"
#include "slash/snowball_body.h"

namespace fb {

class Entity;
class RigidBody;
class Collider;
class MeshRenderer;
class AudioPlayer;

class SnowballController : public Component, public SnowballBody {
 public:
  static constexpr float HORIZONTAL_BORDER = 9.0f;
  static constexpr float VERTICAL_BORDER = 11.5f;
  static constexpr float TRUE_VERTICAL_BORDER = -1.0f;
  static constexpr float SHADOW_HEIGHT = 0.6f;
  static constexpr float BUMP_VOLUME = 0.3f;
  static constexpr float COLLIDER_OFF_TO_REMOVAL = 3.0f;

  Ref<Entity> shadow;
  float verticalImpulse = 1.0f;
  float horizontalImpulse = 1.0f;
  float torque = 1.0f;
  float lifetimeAfterFallingOff = 10.0f;
  glm::vec3 mapCenter{0, 0, 0};

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnCollisionEnter(const Collision& collision) override;
  Routine LifetimeAfterFallingOff();

  RigidBody* Body() const override { return rigidBody.Get(); }
  MeshRenderer* ShadowRenderer() const { return shadowRenderer.Get(); }

  // The velocity change of a bump against a wall or the player (before the spin).
  static glm::vec3 BumpVelocityChange(glm::vec3 position, glm::vec3 mapCenter, float verticalImpulse,
                                      float horizontalImpulse);
  // Shadow visibility after a frame at (x, z): strictly inside the rectangle shows it,
  // strictly outside hides it, and on the border it stays as it was.
  static bool ShadowVisible(float x, float z, bool wasVisible);

 private:
  Ref<MeshRenderer> shadowRenderer;
  Ref<RigidBody> rigidBody;
  Ref<Collider> _collider;
  Ref<AudioPlayer> audioPlayer;
  Ref<GameSession> gameController;
  // A removal is under way. Every frame below the border would start another run, but the
  // first one started always finishes first and its removal ends the rest, so one run is
  // enough (and a fallen ball's frames allocate nothing).
  bool fallingOff_ = false;
};

}  // namespace fb
