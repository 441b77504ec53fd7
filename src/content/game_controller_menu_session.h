/*
 * Lets menu code written against MenuSession drive a GameController without including its header.
 * States and level types cross the interface as plain ints. The only data held is the reference to
 * the controller, so the session itself has nothing to save or keep in step.
 */
#pragma once
// The menus' view of the session controller: sits on the "GameController" entity beside
// GameController and passes every read and write straight through.
#include <string>

#include "platform/core/ref.h"
#include "ui/menu_session.h"

namespace fb {

class GameController;

class GameControllerMenuSession : public MenuSession {
 public:
  // Has to be set before the menus use the session: nearly all methods go straight through it
  // without a test.
  Ref<GameController> gc;

  int CurrentGameState() const override;
  void SetCurrentGameState(int state) override;
  int LevelTypeSelected() const override;
  int CurrentLevelIndex() const override;
  int MaxAvailableLevelIndex() const override;
  std::string GetLevelName(int index) const override;
  // This and the two win lookups below give 0 for an index outside their list.
  int LevelEnergyCost(int index) const override;
  int LevelWinBase(int index) const override;
  int LevelWinVariation(int index) const override;
  int IdleLevelEnergyCost() const override;
  int ArenaLevelEnergyCost() const override;
  void SetLevelTypeSelected(int type) override;
  void SetLevel(int index) override;
  void ResetLevelAndCharacter() override;
  int CurrentCharacterIndex() const override;
  // False for an index outside the character range, as is CharacterSold.
  bool CharacterAvailableForSale(int index) const override;
  bool CharacterSold(int index) const override;
  int Gold() const override;
  void SetGold(int gold) override;
  void SetCharacter(int index) override;
  void SetCharacterSold(int index, bool sold) override;
  void SetCharacterAvailableForSale(int index, bool available) override;
  void ReplacePlayerCharacter() override;
  float SlomoProbability() const override;
  bool SwiperSilhuetteEnabled() const override;
  bool SwiperArrowEnabled() const override;
  bool SwiperStaminaEnabled() const override;
  void SetSlomo(float probability) override;
  void SetSwiperSilhuette(bool enabled) override;
  void SetSwiperArrow(bool enabled) override;
  void SetSwiperStamina(bool enabled) override;
};

}  // namespace fb
