/*
 * Pure functions that turn swipes, distances and timers into angles, directions, colours and enemy
 * moves; nothing here keeps state between calls. Move directions share one convention: y is
 * negated on its way to the floor, so the move (0, -1) is a step forwards along local z. An
 * enemy's behaviour starts with FirstStrategy and goes on through NextStrategy, and AimedDirection
 * turns the chosen strategy and the angle from AngleToPlayer into a move. The caller has to
 * remember the current strategy and pass it back in.
 */
#include "fighter/fighter_rules.h"

#include <cmath>

namespace fb::fighter_rules {

namespace {
constexpr float HALF_PI_F = 1.5707964f;
constexpr float DEG = 57.29577951308232f;
}  // namespace

// Not clamped: half the longest usual path, (-1, 0) to (0, 0), takes half of slashPrepMaxTime, and
// a path longer than 2 takes more than all of it.
float PreparationTime(float slashPrepMaxTime, glm::vec2 s, glm::vec2 e) {
  return slashPrepMaxTime * (glm::length(e - s) * 0.5f);
}

glm::vec3 GroundDirection(glm::vec2 d) { return {d.x, 0.0f, -d.y}; }

float PlaneAngleDegrees(glm::vec2 d) {
  // A negative zero in d.x would come out of atan2 as 180 degrees, so zero vectors are caught
  // first.
  if (d.x == 0.0f && d.y == 0.0f) return 0.0f;
  return std::atan2(d.y, d.x) * DEG;
}

glm::vec2 CutDirection(glm::vec2 moveDirection, glm::vec2 swordTravel) {
  // Candidates in order of preference. The exact comparison with zero works because SwipeUnit
  // returns exactly (0, 0) for a vector too short to have a direction.
  for (glm::vec2 d : {moveDirection, swordTravel})
    if (glm::vec2 n = SwipeUnit(d); n != glm::vec2(0)) return n;
  return {1, 0};
}

glm::vec3 SlashVolumeEuler(float a) { return {-90.0f - a, 90.0f, 180.0f}; }

glm::vec2 SwipeUnit(glm::vec2 d) {
  float len = glm::length(d);
  if (len < 0.00001f) return glm::vec2(0);
  return d / len;
}

float ArrowAngleDegrees(glm::vec2 n) {
  if (n.x == 0.0f && n.y == 0.0f) return 0.0f;
  // From (0, 1) counter-clockwise: atan2 of the cross and dot products.
  return std::atan2(-n.x, n.y) * DEG;
}

glm::vec3 ArrowEuler(float b) { return {-90.0f - b, 90.0f, -90.0f}; }

// The halves meet at t = 0.5 with value 0.5 and mirror each other: 0.25 gives 0.125 and 0.75 gives
// 0.875.
float IntroEase(float t) {
  if (t < 0.5f) return 2.0f * t * t;
  float u = 2.0f - 2.0f * t;
  return 1.0f - u * u * 0.5f;
}

// The two weights add up to 1, so at a quarter of slashTime the colour is 0.75 start and 0.25 end.
// slashTime must not be zero, since both weights divide by it.
Color TrailColor(Color start, Color end, float timer, float slashTime) {
  float we = timer / slashTime;
  float ws = (slashTime - timer) / slashTime;
  return {end.r * we + start.r * ws, end.g * we + start.g * ws, end.b * we + start.b * ws, end.a * we + start.a * ws};
}

float AngleToPlayer(glm::vec3 forward, glm::vec3 toPlayer) {
  float lf = glm::length(forward), lt = glm::length(toPlayer);
  if (lf < 1e-6f || lt < 1e-6f) return 0.0f;
  // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN; the clamp
  // prevents that.
  float c = glm::clamp(glm::dot(forward, toPlayer) / (lf * lt), -1.0f, 1.0f);
  float unsignedDeg = std::acos(c) * DEG;
  // Positive to the right: with y up and z forward, right is where cross(forward, v).y > 0.
  float sign = glm::cross(forward, toPlayer).y < 0.0f ? -1.0f : 1.0f;
  return unsignedDeg * sign * StickmanGeneralController::TwoPiDividedByThreeSixty;
}

// theta is AngleToPlayer's result. Straight ahead (0) gives towards = (0, -1), and a player a
// quarter turn to the right gives about (1, 0); away is the exact opposite.
std::optional<glm::vec2> AimedDirection(Strategy strategy, float theta, float dist, float threshold) {
  float sgn = theta >= 0.0f ? 1.0f : -1.0f;
  glm::vec2 towards{std::sin(theta), -std::cos(theta)};
  glm::vec2 away{-std::sin(theta), std::cos(theta)};
  switch (strategy) {
    case Strategy::RotateTowards:
      // A player beside or behind gets a purely sideways move to its side; dead ahead counts as
      // right for sgn.
      return std::fabs(theta) < HALF_PI_F ? towards : glm::vec2(sgn, 0.0f);
    case Strategy::MoveTowards:
      return towards;
    case Strategy::MoveTowardsAdvanced:
      return dist <= threshold ? glm::vec2(sgn, 0.0f) : towards;
    case Strategy::Retreat:
      return away;
    case Strategy::RetreatAdvanced:
      return dist <= threshold ? glm::vec2(sgn, 0.0f) : away;
    default:
      return std::nullopt;
  }
}

Strategy FirstStrategy(Strategy global) {
  switch (global) {
    case Strategy::InterchangeMoveAndRotate:
      return Strategy::MoveTowards;
    case Strategy::InterchangeMoveAdvancedAndRotate:
    case Strategy::InterchangeMoveAdvancedAndRetreat:
    case Strategy::InterchangeMoveAdvancedAndRetreatAndRotate:
    case Strategy::InterchangeMoveAdvancedAndRetreatAdvancedAndRotate:
      return Strategy::MoveTowardsAdvanced;
    default:
      return global;
  }
}

// The two-step cycles send any unexpected current strategy back to their first step, while the
// three-step cycles leave it unchanged. A behaviour that is no cycle also keeps current.
Strategy NextStrategy(Strategy global, Strategy current) {
  switch (global) {
    case Strategy::InterchangeMoveAndRotate:
      return current == Strategy::MoveTowards ? Strategy::RotateTowards : Strategy::MoveTowards;
    case Strategy::InterchangeMoveAdvancedAndRotate:
      return current == Strategy::MoveTowardsAdvanced ? Strategy::RotateTowards : Strategy::MoveTowardsAdvanced;
    case Strategy::InterchangeMoveAdvancedAndRetreat:
      return current == Strategy::MoveTowardsAdvanced ? Strategy::Retreat : Strategy::MoveTowardsAdvanced;
    case Strategy::InterchangeMoveAdvancedAndRetreatAndRotate:
      if (current == Strategy::MoveTowardsAdvanced) return Strategy::Retreat;
      if (current == Strategy::Retreat) return Strategy::RotateTowards;
      if (current == Strategy::RotateTowards) return Strategy::MoveTowardsAdvanced;
      return current;
    case Strategy::InterchangeMoveAdvancedAndRetreatAdvancedAndRotate:
      if (current == Strategy::MoveTowardsAdvanced) return Strategy::RetreatAdvanced;
      if (current == Strategy::RetreatAdvanced) return Strategy::RotateTowards;
      if (current == Strategy::RotateTowards) return Strategy::MoveTowardsAdvanced;
      return current;
    default:
      return current;
  }
}

// Walks the running sums of the weights. With weights 1, 2, 3, 4 a draw of 2.5 is past 1 but below
// 3, so it picks RotateTowards. The fourth weight is not read: whatever lies at or past the first
// three sums goes to the last strategy, so r must be scaled to the total, not to 1.
Strategy PickWeighted(float r, const std::vector<float>& w) {
  FB_ASSERT(w.size() >= 3, "a weighted strategy pick needs at least three weights");
  if (r < w[0]) return Strategy::Random;
  if (r < w[0] + w[1]) return Strategy::RotateTowards;
  if (r < w[0] + w[1] + w[2]) return Strategy::MoveTowards;
  return Strategy::MoveTowardsAdvanced;
}

bool KeepsAway(Strategy global) {
  switch (global) {
    case Strategy::Retreat:
    case Strategy::RetreatAdvanced:
    case Strategy::InterchangeMoveAdvancedAndRetreat:
    case Strategy::InterchangeMoveAdvancedAndRetreatAndRotate:
    case Strategy::InterchangeMoveAdvancedAndRetreatAdvancedAndRotate:
      return true;
    default:
      return false;
  }
}

Strategy WithoutRetreat(Strategy current) {
  if (current == Strategy::Retreat) return Strategy::MoveTowards;
  if (current == Strategy::RetreatAdvanced) return Strategy::MoveTowardsAdvanced;
  return current;
}

}  // namespace fb::fighter_rules
