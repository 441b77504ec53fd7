#pragma once
// The fighter's rules with numbers, free of entities so they can be checked on their own:
// move timing and geometry, the arrow's turn, the intro ease, the enemies' strategy choices.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "fighter/stickman_general_controller.h"
#include "platform/core/color.h"

namespace fb::fighter_rules {

using Strategy = StickmanGeneralController::EnemyAttackStrategy;

// Seconds of a preparation from s to e: a path of length 2 takes slashPrepMaxTime.
float PreparationTime(float slashPrepMaxTime, glm::vec2 s, glm::vec2 e);
// A move direction (dx, dy) on the floor of the stickman's local frame: (dx, 0, -dy).
glm::vec3 GroundDirection(glm::vec2 d);
// Signed angle in degrees from (1, 0) to d, counter-clockwise positive; 0 for a zero d.
float PlaneAngleDegrees(glm::vec2 d);
// The direction a slash cuts along, a unit vector: the move's own, or for a move without one
// (a tap) the way the sword last travelled, or else the volume's own axis (1, 0), so that a
// cut always has a plane.
glm::vec2 CutDirection(glm::vec2 moveDirection, glm::vec2 swordTravel);
// Local Euler angles (z, x, y order) that lay the slash volume's y axis along the move.
glm::vec3 SlashVolumeEuler(float planeAngleDegrees);
// The unit vector of a swipe, or zero when it is shorter than 0.00001 pixels.
glm::vec2 SwipeUnit(glm::vec2 d);
// Signed angle in degrees from the screen's up (0, 1) to n, counter-clockwise positive.
float ArrowAngleDegrees(glm::vec2 n);
// Local Euler angles of the arrow for that angle.
glm::vec3 ArrowEuler(float arrowAngleDegrees);
// Quadratic ease-in-out of the intro legs (not clamped: past 1 it falls short of 1 again).
float IntroEase(float t);
// The trail colour at `timer` seconds into a slash (not clamped).
Color TrailColor(Color start, Color end, float timer, float slashTime);

// Signed angle in radians from `forward` to `toPlayer` about world up, positive to the right.
float AngleToPlayer(glm::vec3 forward, glm::vec3 toPlayer);
// The move direction of a strategy that aims at the player; nothing for strategies that make
// no move. `Random` is drawn by the caller.
std::optional<glm::vec2> AimedDirection(Strategy strategy, float theta, float dist, float threshold);
// The strategy of the first decision (RandomGlobal excluded: it is drawn).
Strategy FirstStrategy(Strategy global);
// The strategy after a paid decision (RandomGlobal excluded: it is drawn).
Strategy NextStrategy(Strategy global, Strategy current);
// The weighted pick of RandomGlobal for a draw r in [0, total].
Strategy PickWeighted(float r, const std::vector<float>& weights);
// Whether an overall behaviour backs away from the player (all or some of the time).
bool KeepsAway(Strategy global);
// The move an enemy that has given up keeping away makes instead of `current`: a retreat
// becomes the matching move towards the player; every other strategy stays.
Strategy WithoutRetreat(Strategy current);

}  // namespace fb::fighter_rules
