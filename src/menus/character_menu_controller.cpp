/*
 * Runs the character shop on local copies of the sold and for-sale flags, taken from the session
 * each time the menu is enabled. Clicking an icon moves the selection, which the choose and buy
 * handlers then act on. A purchase updates the copies and the session together, and every change
 * ends in SetupCharacterMenuLayout, which derives all icons and buttons from the flags. Each
 * handler checks its conditions again instead of relying on a button being hidden.
 */
#include "menus/character_menu_controller.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/store/settings_store.h"
#include "session/game_session.h"
#include "menus/character_showcase.h"
#include "menus/menu_sounds.h"
#include "menus/menu_widgets.h"

namespace fb {

namespace {
bool ValidIndex(int i) { return i >= 0 && i < GameSession::NUMBER_OF_CHARACTERS; }
}  // namespace

void CharacterMenuController::OnEnable() {
  if (!gameController) gameController = FindGameSession(GetEngine());
  if (!gameController) return;
  // The menu opens on the character in use, so at first the choose button stays hidden.
  characterIndex = gameController->CurrentCharacterIndex();
  for (int i = 0; i < GameSession::NUMBER_OF_CHARACTERS; ++i) {
    characterAvailableForSale[i] = gameController->CharacterAvailableForSale(i);
    characterSold[i] = gameController->CharacterSold(i);
    menu::SetLabel(goldPricesTexts[i], std::to_string(prices[i]));
  }
  ShowCharacter(characterIndex);
  SetupCharacterMenuLayout();
}

// Only the figure and the bars change here; icons and buttons need SetupCharacterMenuLayout as
// well.
void CharacterMenuController::ShowCharacter(int index) {
  if (!ValidIndex(index)) return;
  if (showStickman) showStickman->SetCharacterForShow(index);
  menu::SetBarValue(range, rangeValues[index]);
  menu::SetBarValue(stability, stabilityValues[index]);
  menu::SetBarValue(moveSpeed, moveSpeedValues[index]);
  menu::SetBarValue(attackSpeed, attackSpeedValues[index]);
  menu::SetBarValue(stamina, staminaValues[index]);
  menu::SetBarValue(areaImpulse, areaImpulseValues[index]);
}

void CharacterMenuController::SetupCharacterMenuLayout() {
  for (int i = 0; i < GameSession::NUMBER_OF_CHARACTERS; ++i) {
    const bool sold = characterSold[i];
    // Sold takes precedence, so each slot is in exactly one state: sold shows the icon alone, for
    // sale adds the coin and the price, and anything else shows the lock.
    const bool forSale = !sold && characterAvailableForSale[i];
    menu::Show(characterIcons[i], sold || forSale);
    menu::Show(goldIcons[i], forSale);
    menu::Show(goldPricesTexts[i], forSale);
    menu::Show(lockIcons[i], !sold && !forSale);
  }
  const bool valid = ValidIndex(characterIndex);
  // Without a session, -1 equals no valid index, so no character counts as the one in use.
  const int current = gameController ? gameController->CurrentCharacterIndex() : -1;
  menu::Show(chooseButton, valid && characterSold[characterIndex] && characterIndex != current);
  // A sold character cannot be bought again, whatever its for-sale flag still says.
  menu::Show(buyButton, valid && !characterSold[characterIndex] && characterAvailableForSale[characterIndex]);
}

void CharacterMenuController::OnCharacterIconClicked(int index) {
  if (!ValidIndex(index)) return;
  // Locked characters cannot be selected, so their stats are never shown by a click.
  if (!characterSold[index] && !characterAvailableForSale[index]) return;
  characterIndex = index;
  ShowCharacter(index);
  SetupCharacterMenuLayout();
}

void CharacterMenuController::OnChooseButtonClicked() {
  if (!gameController || !ValidIndex(characterIndex) || !characterSold[characterIndex]) return;
  gameController->SetCharacter(characterIndex);
  gameController->ResetCharacter();
  // The layout is redone because the choose button depends on the session's current character,
  // which has just been set.
  SetupCharacterMenuLayout();
}

void CharacterMenuController::OnBuyButtonClicked() {
  if (!gameController || !ValidIndex(characterIndex)) return;
  if (characterSold[characterIndex] || !characterAvailableForSale[characterIndex]) return;
  const int price = prices[characterIndex];
  const int gold = gameController->Gold();
  // Gold equal to the price is enough: 500 gold buys a character costing 500 and leaves 0. Too
  // little gold plays the failure sound and changes nothing.
  if (gold < price) {
    if (audioPlayer) audioPlayer->PlayFailedAction();
    return;
  }
  {
    // Gold, owned and for-sale land together: a kill in between must not take the gold
    // without handing over the character.
    SettingsStore::Transaction purchase(GetEngine().Settings());
    // SetGold takes the new balance, while GoldSpent is told the price alone.
    gameController->SetGold(gold - price);
    gameController->GoldSpent(price);
    // The local copies change too, because the layout below reads them and not the session's
    // flags.
    characterSold[characterIndex] = true;
    characterAvailableForSale[characterIndex] = false;
    gameController->SetCharacterSold(characterIndex, true);
    gameController->SetCharacterAvailableForSale(characterIndex, false);
  }
  // Buying does not select the character for play: the buy button goes, and the choose button
  // appears unless the character is already in use.
  SetupCharacterMenuLayout();
  if (audioPlayer) audioPlayer->PlayCoinsSound();
}

}  // namespace fb
