#pragma once
// What the menus and the swipe presentation read from and write to the session controller.
// The menus find it as a component on the entity named "GameController"; in the game an
// adapter over GameController sits there, in tests a small fake.
#include <string>

#include "platform/core/component.h"

namespace fb {

class MenuSession : public Component {
 public:
  static constexpr const char* GAME_CONTROLLER_OBJECT_NAME = "GameController";

  // The session's game states and level types, as plain numbers.
  static constexpr int GAME_STATE_MENU = 0, GAME_STATE_INTRO = 1, GAME_STATE_ACTIVE = 2, GAME_STATE_END = 3;
  static constexpr int LEVEL_TYPE_NORMAL = 0, LEVEL_TYPE_IDLE = 1, LEVEL_TYPE_ARENA = 2;

  virtual int CurrentGameState() const = 0;
  virtual void SetCurrentGameState(int state) = 0;

  // Levels and modes.
  virtual int LevelTypeSelected() const = 0;
  virtual int CurrentLevelIndex() const = 0;
  virtual int MaxAvailableLevelIndex() const = 0;
  virtual std::string GetLevelName(int index) const = 0;
  // The per-level tables; out-of-range indices read as 0.
  virtual int LevelEnergyCost(int index) const = 0;
  virtual int LevelWinBase(int index) const = 0;
  virtual int LevelWinVariation(int index) const = 0;
  virtual int IdleLevelEnergyCost() const = 0;
  virtual int ArenaLevelEnergyCost() const = 0;
  virtual void SetLevelTypeSelected(int type) = 0;
  virtual void SetLevel(int index) = 0;
  virtual void ResetLevelAndCharacter() = 0;

  // Characters and gold.
  virtual int CurrentCharacterIndex() const = 0;
  virtual bool CharacterAvailableForSale(int index) const = 0;
  virtual bool CharacterSold(int index) const = 0;
  virtual int Gold() const = 0;
  virtual void SetGold(int gold) = 0;
  virtual void SetCharacter(int index) = 0;
  virtual void SetCharacterSold(int index, bool sold) = 0;
  virtual void SetCharacterAvailableForSale(int index, bool available) = 0;
  // Destroys the present player and builds the current character in its place.
  virtual void ReplacePlayerCharacter() = 0;

  // Settings.
  virtual float SlomoProbability() const = 0;
  virtual bool SwiperSilhuetteEnabled() const = 0;
  virtual bool SwiperArrowEnabled() const = 0;
  virtual bool SwiperStaminaEnabled() const = 0;
  virtual void SetSlomo(float probability) = 0;
  virtual void SetSwiperSilhuette(bool enabled) = 0;
  virtual void SetSwiperArrow(bool enabled) = 0;
  virtual void SetSwiperStamina(bool enabled) = 0;
};

}  // namespace fb
