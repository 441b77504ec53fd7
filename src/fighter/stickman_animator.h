#pragma once
// Poses a stickman's bones procedurally from the float parameters "x" and "y": the sword hand
// reaches the point (x, y) of the move plane in front of the fighter, the blade follows the
// direction the hand travels, the chest leans towards the hand and the legs stand. The bones
// are kinematic while the figure is alive, so posing their transforms moves their bodies.
// Disabled (ragdoll), it leaves the bones to the physics.
#include <array>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class Entity;

class StickmanAnimator : public Component {
 public:
  enum Bone { Pelvis, Spine, Chest, Head, UpperArmR, LowerArmR, UpperArmL, LowerArmL, UpperLegR, LowerLegR, UpperLegL, LowerLegL, BONE_COUNT };

  // Bone entities in the order of Bone; the template fills them.
  std::array<Ref<Entity>, BONE_COUNT> bones;
  // The sword's entity, held by the right hand (child of the lower right arm).
  Ref<Entity> swordHolder;
  // Lengths of the right arm's segments and the shoulder's place in the pelvis frame.
  float upperArmLength = 0.32f;
  float lowerArmLength = 0.3f;

  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key) const;

  // The hand target in the stickman's local frame for the plane point (x, y).
  static glm::vec3 HandTarget(float x, float y);
  // The blade's direction in the stickman's local frame for the plane point (x, y) and the
  // smoothed direction the hand travels in the plane.
  static glm::vec3 BladeDirection(float x, float y, glm::vec2 travel);
  // Two-bone reach: the elbow's position for a shoulder, a target, the segment lengths and a
  // bend hint; the target is pulled in to what the arm can reach.
  static glm::vec3 SolveElbow(glm::vec3 shoulder, glm::vec3 target, float upper, float lower, glm::vec3 bendHint);

  void Awake() override;
  void LateUpdate() override;
  // Poses at once (the physics step reads the bones before the next frame's LateUpdate).
  void ApplyPose();

 private:
  float x = 0, y = 0;
  float prevX = 0, prevY = 0;
  glm::vec2 bladeDirection{0, 1};
  std::array<glm::vec3, BONE_COUNT> restPositions{};
  std::array<glm::quat, BONE_COUNT> restRotations{};
  bool restTaken = false;
};

}  // namespace fb
