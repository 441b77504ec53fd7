#include "fighter/stickman_animator.h"

#include <cmath>

#include "platform/core/entity.h"

namespace fb {

namespace {

// The shortest turn taking unit vector a onto unit vector b.
glm::quat FromTo(glm::vec3 a, glm::vec3 b) {
  a = glm::normalize(a);
  b = glm::normalize(b);
  const float c = glm::dot(a, b);
  if (c < -0.9999f) {
    glm::vec3 axis = glm::cross(a, glm::vec3(1, 0, 0));
    if (glm::length(axis) < 1e-4f) axis = glm::cross(a, glm::vec3(0, 0, 1));
    return glm::angleAxis(3.14159265f, glm::normalize(axis));
  }
  const glm::vec3 axis = glm::cross(a, b);
  return glm::normalize(glm::quat(1.0f + c, axis.x, axis.y, axis.z));
}

}  // namespace

void StickmanAnimator::SetFloat(std::string_view key, float value) {
  if (key == "x") x = value;
  else if (key == "y") y = value;
}

float StickmanAnimator::GetFloat(std::string_view key) const {
  if (key == "x") return x;
  if (key == "y") return y;
  return 0.0f;
}

glm::vec3 StickmanAnimator::HandTarget(float px, float py) {
  // The move plane stands in front of the chest: a unit of x is half a metre sideways, a unit
  // of y a third of a metre up or down around shoulder height.
  return {0.12f + 0.5f * px, 1.3f + 0.36f * py, 0.42f};
}

glm::vec3 StickmanAnimator::BladeDirection(float px, float py, glm::vec2 travel) {
  // The blade points out from the chest through the hand, opened up so that a move across the
  // plane swings it through a wide arc: up over the head at the top, down past the knees at
  // the bottom, out to either side at the edges, and up and forward in guard at the centre.
  // Its tip trails a little behind the way the hand travels, as a swung blade does.
  // Low down the blade reaches forward rather than down, so that even the longest blade stays
  // clear of the ice.
  const float low = std::max(0.0f, -py);
  const glm::vec3 radial(1.2f * px, (py > 0 ? 1.4f : 0.9f) * py + 0.35f, 0.55f + 0.45f * low);
  return glm::normalize(radial - 0.3f * glm::vec3(travel, 0.0f));
}

glm::vec3 StickmanAnimator::SolveElbow(glm::vec3 shoulder, glm::vec3 target, float upper, float lower, glm::vec3 bendHint) {
  glm::vec3 toTarget = target - shoulder;
  float dist = glm::length(toTarget);
  const float reach = upper + lower - 1e-3f;
  if (dist < 1e-4f) return shoulder + glm::normalize(bendHint) * upper;
  const glm::vec3 dir = toTarget / dist;
  dist = glm::clamp(dist, std::fabs(upper - lower) + 1e-3f, reach);
  // Law of cosines: distance along the shoulder-target line and height of the elbow off it.
  const float along = (upper * upper - lower * lower + dist * dist) / (2.0f * dist);
  const float h = std::sqrt(std::max(0.0f, upper * upper - along * along));
  glm::vec3 side = bendHint - dir * glm::dot(bendHint, dir);
  if (glm::length(side) < 1e-4f) side = glm::vec3(0, -1, 0) - dir * glm::dot(glm::vec3(0, -1, 0), dir);
  if (glm::length(side) < 1e-4f) side = glm::vec3(1, 0, 0);
  return shoulder + dir * along + glm::normalize(side) * h;
}

void StickmanAnimator::Awake() {
  for (int i = 0; i < BONE_COUNT; ++i) {
    if (Entity* b = bones[i].Get()) {
      restPositions[i] = b->GetTransform().LocalPosition();
      restRotations[i] = b->GetTransform().LocalRotation();
    }
  }
  restTaken = true;
}

void StickmanAnimator::LateUpdate() { ApplyPose(); }

void StickmanAnimator::ApplyPose() {
  if (!restTaken) return;
  Transform& root = GetTransform();
  const glm::quat rootRot = root.Rotation();

  // The blade leans the way the hand travels; at rest it points up and forward.
  const glm::vec2 travel(x - prevX, y - prevY);
  if (glm::length(travel) > 1e-4f) bladeDirection = glm::mix(bladeDirection, glm::normalize(travel), 0.35f);
  prevX = x;
  prevY = y;

  // Chest turns and leans towards the sword hand.
  if (Entity* chest = bones[Chest].Get()) {
    const glm::quat lean = glm::angleAxis(glm::radians(18.0f * x), glm::vec3(0, 1, 0)) *
                           glm::angleAxis(glm::radians(-8.0f * x), glm::vec3(0, 0, 1)) *
                           glm::angleAxis(glm::radians(-8.0f * y + 6.0f), glm::vec3(1, 0, 0));
    chest->GetTransform().SetLocalRotation(restRotations[Chest] * lean);
  }

  Entity* upper = bones[UpperArmR].Get();
  Entity* lower = bones[LowerArmR].Get();
  if (upper && lower) {
    const glm::vec3 shoulder = upper->GetTransform().Position();
    const glm::vec3 target = root.TransformPoint(HandTarget(x, y));
    const glm::vec3 bend = rootRot * glm::vec3(0.6f, -0.8f, -0.2f);
    const glm::vec3 elbow = SolveElbow(shoulder, target, upperArmLength, lowerArmLength, bend);
    // Arm bones hang along their own -y from their joint.
    upper->GetTransform().SetRotation(FromTo(glm::vec3(0, -1, 0), elbow - shoulder));
    lower->GetTransform().SetRotation(FromTo(glm::vec3(0, -1, 0), target - elbow));
    if (Entity* sword = swordHolder.Get()) {
      const glm::vec3 blade = rootRot * BladeDirection(x, y, bladeDirection);
      // The blade runs along the sword's own +y.
      sword->GetTransform().SetRotation(FromTo(glm::vec3(0, 1, 0), blade));
    }
  }

  // The free arm hangs out a little, the legs stand apart.
  if (Entity* ul = bones[UpperArmL].Get())
    ul->GetTransform().SetLocalRotation(restRotations[UpperArmL] * glm::angleAxis(glm::radians(-20.0f), glm::vec3(0, 0, 1)));
  // A fencer's stance: the sword side's leg forward, the other back, both knees a little bent;
  // a low cut steps further in.
  const float lunge = 6.0f * std::max(0.0f, -y);
  if (Entity* legR = bones[UpperLegR].Get())
    legR->GetTransform().SetLocalRotation(restRotations[UpperLegR] *
                                          glm::angleAxis(glm::radians(8.0f + 4.0f * x), glm::vec3(0, 0, 1)) *
                                          glm::angleAxis(glm::radians(-16.0f - lunge), glm::vec3(1, 0, 0)));
  if (Entity* legL = bones[UpperLegL].Get())
    legL->GetTransform().SetLocalRotation(restRotations[UpperLegL] *
                                          glm::angleAxis(glm::radians(-8.0f + 4.0f * x), glm::vec3(0, 0, 1)) *
                                          glm::angleAxis(glm::radians(10.0f + 0.5f * lunge), glm::vec3(1, 0, 0)));
  if (Entity* kneeR = bones[LowerLegR].Get())
    kneeR->GetTransform().SetLocalRotation(restRotations[LowerLegR] * glm::angleAxis(glm::radians(18.0f + lunge), glm::vec3(1, 0, 0)));
  if (Entity* kneeL = bones[LowerLegL].Get())
    kneeL->GetTransform().SetLocalRotation(restRotations[LowerLegL] * glm::angleAxis(glm::radians(6.0f), glm::vec3(1, 0, 0)));
}

}  // namespace fb
