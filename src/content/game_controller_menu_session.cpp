/*
 * Carries the menus' session calls over to GameController through gc. Most methods forward a call
 * or read a field; the rest convert game states to and from int, or check an index before reading
 * a list. Nothing is cached here, so a menu that reads after a write gets the controller's current
 * value. The static_asserts tie the two sets of constants together at compile time.
 */
#include "content/game_controller_menu_session.h"

#include <vector>

#include "game/game_controller.h"

namespace fb {

namespace {
// Returns 0 for an index outside the list, so a level without an entry reads as costing or winning
// nothing. With two entries, index 1 gives the second, while 2 and -1 give 0.
int At(const std::vector<int>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : 0; }
bool ValidCharacter(int i) { return i >= 0 && i < GameController::NUMBER_OF_CHARACTERS; }
}  // namespace

// The menus pass states and level types through as numbers: they must be the controller's own.
using GS = GameController::GameState;
// Renumbering a state on one side stops the build here, instead of letting the casts below turn
// one state into another.
static_assert(MenuSession::GAME_STATE_MENU == static_cast<int>(GS::Menu) &&
              MenuSession::GAME_STATE_INTRO == static_cast<int>(GS::Intro) &&
              MenuSession::GAME_STATE_ACTIVE == static_cast<int>(GS::Active) &&
              MenuSession::GAME_STATE_END == static_cast<int>(GS::End));
// Level types cross as bare ints with no conversion, so equal numbers are all that links the two
// sets.
static_assert(MenuSession::LEVEL_TYPE_NORMAL == GameController::LEVEL_TYPE_NORMAL &&
              MenuSession::LEVEL_TYPE_IDLE == GameController::LEVEL_TYPE_IDLE &&
              MenuSession::LEVEL_TYPE_ARENA == GameController::LEVEL_TYPE_ARENA);

int GameControllerMenuSession::CurrentGameState() const { return static_cast<int>(gc->CurrentGameState); }
// The cast accepts any int, so callers have to pass one of the GAME_STATE constants.
void GameControllerMenuSession::SetCurrentGameState(int s) {
  gc->CurrentGameState = static_cast<GameController::GameState>(s);
}
int GameControllerMenuSession::LevelTypeSelected() const { return gc->LevelTypeSelected(); }
int GameControllerMenuSession::CurrentLevelIndex() const { return gc->CurrentLevelIndex(); }
int GameControllerMenuSession::MaxAvailableLevelIndex() const { return gc->MaxAvailableLevelIndex(); }
// Asks the class, not the instance, so this works without gc.
std::string GameControllerMenuSession::GetLevelName(int i) const { return GameController::GetLevelName(i); }
int GameControllerMenuSession::LevelEnergyCost(int i) const { return At(gc->LevelEnergyCosts, i); }
int GameControllerMenuSession::LevelWinBase(int i) const { return At(gc->LevelWinBases, i); }
int GameControllerMenuSession::LevelWinVariation(int i) const { return At(gc->LevelWinVariations, i); }
int GameControllerMenuSession::IdleLevelEnergyCost() const { return gc->IdleLevelEnergyCost; }
int GameControllerMenuSession::ArenaLevelEnergyCost() const { return gc->ArenaLevelEnergyCost; }
void GameControllerMenuSession::SetLevelTypeSelected(int t) { gc->SetLevelTypeSelected(t); }
void GameControllerMenuSession::SetLevel(int i) { gc->SetLevel(i); }
void GameControllerMenuSession::ResetLevelAndCharacter() { gc->ResetLevelAndCharacter(); }
int GameControllerMenuSession::CurrentCharacterIndex() const { return gc->CurrentCharacterIndex(); }
// The range check comes first and short-circuits, so a bad index gives false and the list is not
// read.
bool GameControllerMenuSession::CharacterAvailableForSale(int i) const {
  return ValidCharacter(i) && gc->CharacterAvailableForSale()[i];
}
bool GameControllerMenuSession::CharacterSold(int i) const { return ValidCharacter(i) && gc->CharacterSold()[i]; }
int GameControllerMenuSession::Gold() const { return gc->Gold(); }
void GameControllerMenuSession::SetGold(int g) { gc->SetGold(g); }
void GameControllerMenuSession::SetCharacter(int i) { gc->SetCharacter(i); }
// Unlike the reads above, the setters hand the index on unchecked.
void GameControllerMenuSession::SetCharacterSold(int i, bool s) { gc->SetCharacterSold(i, s); }
void GameControllerMenuSession::SetCharacterAvailableForSale(int i, bool a) { gc->SetCharacterAvailableForSale(i, a); }
// Clearing has to come first: the other way round, the clear would act on the character just set
// up.
void GameControllerMenuSession::ReplacePlayerCharacter() {
  gc->ClearCharacter();
  gc->InitializeCharacter();
}
float GameControllerMenuSession::SlomoProbability() const { return gc->SlomoProbability(); }
bool GameControllerMenuSession::SwiperSilhuetteEnabled() const { return gc->SwiperSilhuetteEnabled(); }
bool GameControllerMenuSession::SwiperArrowEnabled() const { return gc->SwiperArrowEnabled(); }
bool GameControllerMenuSession::SwiperStaminaEnabled() const { return gc->SwiperStaminaEnabled(); }
void GameControllerMenuSession::SetSlomo(float p) { gc->SetSlomo(p); }
void GameControllerMenuSession::SetSwiperSilhuette(bool e) { gc->SetSwiperSilhuette(e); }
void GameControllerMenuSession::SetSwiperArrow(bool e) { gc->SetSwiperArrow(e); }
void GameControllerMenuSession::SetSwiperStamina(bool e) { gc->SetSwiperStamina(e); }

}  // namespace fb
