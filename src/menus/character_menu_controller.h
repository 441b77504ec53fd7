#pragma once
// The character menu and shop: ten icons, a display stickman, six stat bars, and a choose
// and a buy button. Owned characters can be chosen, characters for sale bought, locked ones
// are shown as locks.
#include <array>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "session/game_session.h"

namespace fb {

class Entity;
class MenuSounds;
class CharacterShowcase;

class CharacterMenuController : public Component {
 public:
  using Floats = std::array<float, GameSession::NUMBER_OF_CHARACTERS>;
  using Entities = std::array<Ref<Entity>, GameSession::NUMBER_OF_CHARACTERS>;

  Ref<GameSession> gameController;
  Ref<CharacterShowcase> showStickman;
  // Stat bars (entities carrying a MenuBar).
  Ref<Entity> range, stability, moveSpeed, attackSpeed, stamina, areaImpulse;
  // Display values only: nothing but this menu reads them.
  Floats rangeValues{0.4f, 0.4f, 0.5f, 0.5f, 0.6f, 0.7f, 0.7f, 0.8f, 0.9f, 1.0f};
  Floats stabilityValues{0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.7f, 0.7f, 0.8f, 0.8f};
  Floats moveSpeedValues{0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f};
  Floats attackSpeedValues{0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.7f, 0.7f, 0.7f, 1.0f};
  Floats staminaValues{0.6f, 0.6f, 0.6f, 0.8f, 0.8f, 0.8f, 0.8f, 0.9f, 0.9f, 1.0f};
  Floats areaImpulseValues{0.4f, 0.6f, 0.6f, 0.6f, 0.7f, 0.7f, 0.8f, 0.8f, 0.9f, 1.0f};
  Ref<Entity> chooseButton, buyButton;
  Entities characterIcons, lockIcons, goldIcons;
  Entities goldPricesTexts;
  std::array<int, GameSession::NUMBER_OF_CHARACTERS> prices{};
  Ref<MenuSounds> audioPlayer;

  void OnEnable() override;

  void SetupCharacterMenuLayout();
  void OnCharacterIconClicked(int index);
  void OnChooseButtonClicked();
  void OnBuyButtonClicked();

  int CharacterIndex() const { return characterIndex; }

 private:
  void ShowCharacter(int index);

  int characterIndex = 0;
  std::array<bool, GameSession::NUMBER_OF_CHARACTERS> characterAvailableForSale{};
  std::array<bool, GameSession::NUMBER_OF_CHARACTERS> characterSold{};
};

}  // namespace fb
