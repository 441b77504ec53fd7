#pragma once
// The rules the whole campaign of numbered levels keeps, beyond what each level file checks on
// its own: sixty levels and sixteen challenges named as the menus name them, energy costs and
// rewards that never fall, fighters standing clear of the walls, of each other and of the
// player, camera positions the player can reach, every enemy kind met alone before it comes
// in company, and rewards that pay for each character offered before the next is offered.
// `--check-levels` and the level checker run it over the shipped catalog.
#include <string>
#include <vector>

#include "world/level_data.h"

namespace fb {

inline constexpr int CAMPAIGN_LEVELS = 60, CAMPAIGN_CHALLENGES = 16;
inline constexpr int CAMPAIGN_LENGTH = CAMPAIGN_LEVELS + CAMPAIGN_CHALLENGES;

// Clearances, in units on the ice between the fighters' feet: a fighter's body is 0.6 across.
inline constexpr float WALL_CLEARANCE = 0.4f;     // from a foot to the wall
inline constexpr float FIGHTER_SPACING = 1.0f;    // between two enemies
// An enemy may start beside the player, coming at it from the side, but a sword's length away:
// the round begins only with the player's own first swipe, which may go for it.
inline constexpr float PLAYER_CLEARANCE = 1.7f;   // from an enemy to the player's start

// One line per broken rule, each naming the level file and what is wrong; empty when the
// campaign keeps them all.
std::vector<std::string> CheckCampaign(const LevelCatalog& catalog);

// The gold a player has earned when character `c` (1-9) is offered, before the next offer, by
// winning each level once at the smallest reward; and the prices of the characters offered
// up to `c`. The economy holds when the first is at least the second for every offer.
struct OfferBudget {
  int character;
  int offeredAtLevel;    // index of the level whose win offers it
  int nextOfferLevel;    // index of the level whose win offers the next one (the catalog's end for the last)
  long long goldBefore;  // smallest gold from winning every level below nextOfferLevel
  long long pricesSoFar; // every character offered up to this one
};
std::vector<OfferBudget> OfferBudgets(const LevelCatalog& catalog);

}  // namespace fb
