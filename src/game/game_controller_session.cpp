// GameController: what the session offers the other components beyond the controller's own
// operations: the per-level tables and the character flags read by index, guarded.
#include <vector>

#include "game/game_controller.h"

namespace fb {

namespace {

int At(const std::vector<int>& table, int i) { return i >= 0 && i < static_cast<int>(table.size()) ? table[i] : 0; }
bool IsCharacter(int i) { return i >= 0 && i < GameController::NUMBER_OF_CHARACTERS; }

}  // namespace

bool GameController::CharacterAvailableForSale(int index) const {
  return IsCharacter(index) && characterAvailableForSale[index];
}

bool GameController::CharacterSold(int index) const { return IsCharacter(index) && characterSold[index]; }

int GameController::RoundEnergyCost(LevelType type, int levelIndex) const {
  switch (type) {
    case LevelType::Idle: return IdleLevelEnergyCost;
    case LevelType::Arena: return ArenaLevelEnergyCost;
    case LevelType::Normal: break;
  }
  return At(LevelEnergyCosts, levelIndex);
}

int GameController::LevelWinBase(int levelIndex) const { return At(LevelWinBases, levelIndex); }

int GameController::LevelWinVariation(int levelIndex) const { return At(LevelWinVariations, levelIndex); }

}  // namespace fb
