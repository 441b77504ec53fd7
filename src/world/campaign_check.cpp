#include "world/campaign_check.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "world/character_prices.h"
#include "world/stickman_templates.h"
#include "game/game_controller.h"

namespace fb {

namespace {

// Where a fighter's body can be: its capsule (radius 0.3, from the ice up to 1.8 above it)
// anywhere on the floor inside the walls.
constexpr float BODY_RADIUS = 0.3f, BODY_HEIGHT = 1.8f;

std::string FileName(const LevelData& d) { return std::filesystem::path(d.file).filename().string(); }

bool BodyCanEnter(const LevelData& d, const LevelCameraTriggerData& t) {
  const float floorTop = GameController::FLOOR_HEIGHT;
  const glm::vec3 lo = t.center - t.size * 0.5f, hi = t.center + t.size * 0.5f;
  return lo.x < d.halfWidth && hi.x > -d.halfWidth && lo.z < d.halfLength && hi.z > -d.halfLength &&
         lo.y < floorTop + BODY_HEIGHT && hi.y > floorTop;
}

// A crowd heaped on one spot would give a line for every pair: a few are shown, and a count.
constexpr int OVERLAPS_SHOWN = 3;

void CheckPlaces(const LevelData& d, std::vector<std::string>* out) {
  const std::string file = FileName(d);
  int overlaps = 0;
  for (size_t i = 0; i < d.enemies.size(); ++i) {
    const glm::vec2 p(d.enemies[i].position.x, d.enemies[i].position.z);
    const std::string who = file + ": enemies[" + std::to_string(i) + "] (" + d.enemies[i].kind + ")";
    if (std::abs(p.x) > d.halfWidth - BODY_RADIUS - WALL_CLEARANCE || std::abs(p.y) > d.halfLength - BODY_RADIUS - WALL_CLEARANCE)
      out->push_back(who + " stands against a wall");
    if (glm::length(p) < PLAYER_CLEARANCE) out->push_back(who + " stands too near the player's start");
    for (size_t k = 0; k < i; ++k) {
      const glm::vec2 q(d.enemies[k].position.x, d.enemies[k].position.z);
      if (glm::distance(p, q) < FIGHTER_SPACING && ++overlaps <= OVERLAPS_SHOWN)
        out->push_back(who + " stands on enemies[" + std::to_string(k) + "]");
    }
  }
  if (overlaps > OVERLAPS_SHOWN)
    out->push_back(file + ": " + std::to_string(overlaps) + " pairs of enemies stand on each other in all (" +
                   std::to_string(OVERLAPS_SHOWN) + " shown)");
}

// Leaving box i forward selects position i, leaving it backward position i - 1 (the last box
// forward and the first backward select nothing), and the start position is used from the
// first frame: a position none of these reaches is never seen.
void CheckCamera(const LevelData& d, std::vector<std::string>* out) {
  const std::string file = FileName(d);
  const size_t n = d.cameraTriggers.size();
  std::vector<bool> enterable(n);
  for (size_t i = 0; i < n; ++i) enterable[i] = BodyCanEnter(d, d.cameraTriggers[i]);
  for (size_t i = 0; i < n; ++i) {
    // The first box may hang out of reach: the close-up measures its distance to its position,
    // and leaving the second box backward selects that position.
    if (i > 0 && !enterable[i]) out->push_back(file + ": camera trigger " + std::to_string(i) + " lies where the player cannot go");
    // The last position is the one before it (the loader insists) unless the level starts there.
    const bool sameAsBefore = i > 0 && i + 1 == n && d.cameraTriggers[i].cameraPosition == d.cameraTriggers[i - 1].cameraPosition;
    const bool selected = sameAsBefore || static_cast<int>(i) == d.startCameraPositionIndex ||
                          (i + 1 < n && enterable[i]) || (i + 1 < n && enterable[i + 1]);
    if (!selected) out->push_back(file + ": the position of camera trigger " + std::to_string(i) + " can never be chosen");
  }
}

}  // namespace

std::vector<OfferBudget> OfferBudgets(const LevelCatalog& catalog) {
  std::vector<OfferBudget> budgets;
  const int n = static_cast<int>(catalog.levels.size());
  for (int level = 0; level < n; ++level) {
    const int c = GameController::CharacterOfferedForLevel(level);
    if (c <= 0) continue;
    OfferBudget b{c, level, n, 0, 0};
    for (int next = level + 1; next < n; ++next)
      if (GameController::CharacterOfferedForLevel(next) > 0) {
        b.nextOfferLevel = next;
        break;
      }
    for (int i = 0; i < b.nextOfferLevel; ++i) b.goldBefore += catalog.levels[i].winBase - catalog.levels[i].winVariation;
    for (const OfferBudget& earlier : budgets) b.pricesSoFar += CHARACTER_PRICES[earlier.character];
    b.pricesSoFar += CHARACTER_PRICES[c];
    budgets.push_back(b);
  }
  return budgets;
}

std::vector<std::string> CheckCampaign(const LevelCatalog& catalog) {
  std::vector<std::string> out;
  const auto& levels = catalog.levels;
  if (levels.size() != CAMPAIGN_LENGTH)
    out.push_back("index.json: " + std::to_string(levels.size()) + " numbered levels, expected " +
                  std::to_string(CAMPAIGN_LEVELS) + " levels and " + std::to_string(CAMPAIGN_CHALLENGES) + " challenges");
  std::map<std::string, size_t> firstSeen;
  std::set<std::string> inCompany;
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelEntry& e = levels[i];
    const std::string file = FileName(e.level);
    const std::string name = GameController::GetLevelName(static_cast<int>(i));
    if (e.name != name) out.push_back(file + ": named \"" + e.name + "\" in index.json, but the menus call it \"" + name + "\"");
    if (i > 0 && e.energyCost < levels[i - 1].energyCost) out.push_back(file + ": costs less energy than the level before it");
    if (i > 0 && e.winBase < levels[i - 1].winBase) out.push_back(file + ": pays less than the level before it");
    CheckPlaces(e.level, &out);
    CheckCamera(e.level, &out);
    // A kind is met where it is listed (it must die); it is in company wherever it fights
    // beside others, whether they must die or not.
    for (const LevelEnemyData& en : e.level.enemies) {
      if (en.listed && !firstSeen.count(en.kind)) {
        firstSeen[en.kind] = i;
        if (e.level.enemies.size() > 1) out.push_back(file + ": the " + en.kind + "s' first level; they fight alone there first");
      } else if (firstSeen.count(en.kind) && e.level.enemies.size() > 1) {
        inCompany.insert(en.kind);
      }
    }
  }
  for (const auto& [kind, at] : firstSeen)
    if (!inCompany.count(kind)) out.push_back(FileName(levels[at].level) + ": the " + kind + "s never fight in company after it");
  for (const OfferBudget& b : OfferBudgets(catalog))
    if (b.goldBefore < b.pricesSoFar)
      out.push_back("index.json: character " + std::to_string(b.character) + " is offered at " +
                    GameController::GetLevelName(b.offeredAtLevel) + ", but winning every level once pays " +
                    std::to_string(b.goldBefore) + " gold before the next offer, less than the " +
                    std::to_string(b.pricesSoFar) + " that the characters offered so far cost");
  return out;
}

}  // namespace fb
