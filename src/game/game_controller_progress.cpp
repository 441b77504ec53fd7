// GameController: the stored progress and settings, their setters and Save.
#include <algorithm>
#include <cfloat>

#include "fighter/stickman_general_controller.h"
#include "fx/audio_player.h"
#include "game/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/math_util.h"
#include "platform/store/settings_store.h"

namespace fb {

namespace {

// Moves the player's progress and settings between GameController's fields and the settings store.
// ReadStoredProgress fills the fields at start-up, pulling out-of-range indices back into range,
// and hands over to the record and accessibility readers. From then on the fields are the working
// copy: each setter changes its field and writes the matching key, and Save writes the whole set
// in one transaction. The setters do not rebuild the player or the level, so a new character or
// level shows once the matching Reset method runs.
std::string CharacterKey(const char* prefix, int index) { return prefix + std::to_string(index); }

}  // namespace

void GameController::ReadStoredProgress() {
  SettingsStore& s = GetEngine().Settings();
  // Character 0 is owned from the start whatever the store says, which is why the loop begins at 1
  // and why index 0 is a usable fallback for a bad character index.
  characterAvailableForSale[0] = false;
  characterSold[0] = true;
  for (int i = 1; i < NUMBER_OF_CHARACTERS; ++i) {
    characterAvailableForSale[i] = s.GetInt(CharacterKey(CHARACTER_AVAILABLE_FOR_SALE_PREF_KEY_PREFIX, i), 0) == 1;
    characterSold[i] = s.GetInt(CharacterKey(CHARACTER_SOLD_PREF_KEY_PREFIX, i), 0) == 1;
  }
  currentCharacterIndex = s.GetInt(CURRENT_CHARACTER_PREF_KEY, 0);
  currentLevelIndex = s.GetInt(CURRENT_LEVEL_PREF_KEY, 0);
  // Kept as a plain int so that the range test below looks at the stored number itself, not at an
  // enum value made from it.
  const int storedLevelType = s.GetInt(LEVEL_TYPE_SELECTED_PREF_KEY, 0);
  maxAvailableLevelIndex = s.GetInt(MAX_AVAILABLE_LEVEL_PREF_KEY, 0);
  slomoProbability = s.GetFloatInRange(SLOMO_PROBABILITY_PREF_KEY, DEFAULT_SLOMO_PROBABILITY, 0.0f, 1.0f);
  SlomoInProgress = false;
  swiperSilhuetteEnabled = s.GetInt(SWIPER_SILHUETTE_ENABLED_PREF_KEY, 0) != 0;
  // The arrow and the stamina display default to on and the silhouette to off, so a first run
  // without these keys shows the first two.
  swiperArrowEnabled = s.GetInt(SWIPER_ARROW_ENABLED_PREF_KEY, 1) != 0;
  swiperStaminaEnabled = s.GetInt(SWIPER_STAMINA_ENABLED_PREF_KEY, 1) != 0;
  gold = s.GetInt(GOLD_PREF_KEY, 0);
  cumulativeWinTime = s.GetFloatInRange(CUMULATIVE_WIN_TIME_PREF_KEY, 0.0f, 0.0f, FLT_MAX);
  cumulativeLoseTime = s.GetFloatInRange(CUMULATIVE_LOSE_TIME_PREF_KEY, 0.0f, 0.0f, FLT_MAX);
  cumulativeTimer = 0;

  // The game never stores these; a damaged or hand-edited store falls back to the default,
  // which the next Save writes back.
  if (currentCharacterIndex < 0 || currentCharacterIndex >= NUMBER_OF_CHARACTERS) {
    Log("stored %s %d is not a character; using 0", CURRENT_CHARACTER_PREF_KEY, currentCharacterIndex);
    currentCharacterIndex = 0;
  }
  // Taken after the correction above, so that the next Save writes back a valid index.
  storedCharacterIndex = currentCharacterIndex;
  levelTypeSelected = static_cast<LevelType>(storedLevelType);
  if (storedLevelType < static_cast<int>(LEVEL_TYPE_NORMAL) || storedLevelType > static_cast<int>(LEVEL_TYPE_ARENA)) {
    Log("stored %s %d is not a level type; using 0", LEVEL_TYPE_SELECTED_PREF_KEY, storedLevelType);
    levelTypeSelected = LEVEL_TYPE_NORMAL;
  }
  // A catalog that shrank since the progress was saved keeps as much of it as it can: the
  // highest level that still exists, and a current level no higher than that.
  const int levelCount = static_cast<int>(Levels.size());
  // With an empty catalog this is 0, not -1, which keeps the clamp bounds in order. Index 0 then
  // names no template, and BuildLevel logs that and builds nothing.
  const int lastLevel = std::max(0, levelCount - 1);
  if (maxAvailableLevelIndex < 0 || maxAvailableLevelIndex > lastLevel) {
    // With 12 levels the last index is 11: a stored 15 becomes 11 and a stored -3 becomes 0.
    const int clamped = std::clamp(maxAvailableLevelIndex, 0, lastLevel);
    Log("stored %s %d is not a level (there are %d); using %d", MAX_AVAILABLE_LEVEL_PREF_KEY, maxAvailableLevelIndex,
        levelCount, clamped);
    maxAvailableLevelIndex = clamped;
  }
  // Relies on maxAvailableLevelIndex having been corrected just above. If that went from 15 to 11,
  // a stored current level of 14 also ends at 11.
  if (currentLevelIndex < 0 || currentLevelIndex > maxAvailableLevelIndex) {
    const int clamped = std::clamp(currentLevelIndex, 0, maxAvailableLevelIndex);
    Log("stored %s %d is beyond the levels open to the player (up to %d); using %d", CURRENT_LEVEL_PREF_KEY,
        currentLevelIndex, maxAvailableLevelIndex, clamped);
    currentLevelIndex = clamped;
  }
  ReadStoredRecord();
  ReadStoredAccessibility();
}

void GameController::SetGold(int _gold) {
  gold = _gold;
  GetEngine().Settings().SetInt(GOLD_PREF_KEY, gold);
  SetLabel(goldUpperRightCorner, std::to_string(gold));
}

void GameController::SetEnergy(int _energy) {
  energy = _energy;
  GetEngine().Settings().SetInt(ENERGY_PREF_KEY, energy);
  SetLabel(energyUpperRightCorner, std::to_string(energy) + "/" + std::to_string(MAX_ENERGY));
}

// Takes whole seconds, while the field counts down in fractions of a second. The label is left
// alone; Update refreshes it while the menu is showing.
void GameController::SetEnergyTimer(int _energyTimer) {
  energyTimer = static_cast<float>(_energyTimer);
  GetEngine().Settings().SetFloat(ENERGY_TIMER_PREF_KEY, energyTimer);
}

void GameController::SetSwiperSilhuette(bool enabled) {
  swiperSilhuetteEnabled = enabled;
  GetEngine().Settings().SetInt(SWIPER_SILHUETTE_ENABLED_PREF_KEY, enabled ? 1 : 0);
}

void GameController::SetSwiperArrow(bool enabled) {
  swiperArrowEnabled = enabled;
  GetEngine().Settings().SetInt(SWIPER_ARROW_ENABLED_PREF_KEY, enabled ? 1 : 0);
}

// Besides storing the choice, this switches the canvas of the player now in the scene; with no
// player built, the choice is just stored.
void GameController::SetSwiperStamina(bool enabled) {
  swiperStaminaEnabled = enabled;
  GetEngine().Settings().SetInt(SWIPER_STAMINA_ENABLED_PREF_KEY, enabled ? 1 : 0);
  if (player && player->staminaCanvas) player->staminaCanvas->SetActive(enabled);
}

// The probability is not checked here; ReadStoredProgress asks the store for a value from 0 to 1.
void GameController::SetSlomo(float probability) {
  slomoProbability = probability;
  GetEngine().Settings().SetFloat(SLOMO_PROBABILITY_PREF_KEY, probability);
}

// Sets both indices: the one BuildPlayer uses and the one Save writes.
void GameController::SetCharacter(int index) {
  currentCharacterIndex = storedCharacterIndex = index;
  GetEngine().Settings().SetInt(CURRENT_CHARACTER_PREF_KEY, index);
}

// Leaves storedCharacterIndex alone. With character 2 stored and 5 passed here, BuildPlayer builds
// 5, but Save still writes 2 and the next start brings 2 back.
void GameController::PlayCharacterWithoutStoring(int index) { currentCharacterIndex = index; }

void GameController::SetLevel(int index) {
  currentLevelIndex = index;
  GetEngine().Settings().SetInt(CURRENT_LEVEL_PREF_KEY, index);
}

void GameController::SetLevelTypeSelected(LevelType type) {
  levelTypeSelected = type;
  GetEngine().Settings().SetInt(LEVEL_TYPE_SELECTED_PREF_KEY, static_cast<int>(type));
}

// Takes the index as given, even one below the current maximum, so a caller that means to unlock a
// level must compare first.
void GameController::SetMaxAbailableLevel(int index) {
  maxAvailableLevelIndex = index;
  GetEngine().Settings().SetInt(MAX_AVAILABLE_LEVEL_PREF_KEY, index);
}

void GameController::SetCharacterAvailableForSale(int index, bool available) {
  // Callers pass indices of the shop's ten slots; anything else would write past the array.
  FB_ASSERT(index >= 0 && index < NUMBER_OF_CHARACTERS, "character index out of range");
  characterAvailableForSale[index] = available;
  GetEngine().Settings().SetInt(CharacterKey(CHARACTER_AVAILABLE_FOR_SALE_PREF_KEY_PREFIX, index), available ? 1 : 0);
}

void GameController::SetCharacterSold(int index, bool sold) {
  FB_ASSERT(index >= 0 && index < NUMBER_OF_CHARACTERS, "character index out of range");
  characterSold[index] = sold;
  GetEngine().Settings().SetInt(CharacterKey(CHARACTER_SOLD_PREF_KEY_PREFIX, index), sold ? 1 : 0);
}

void GameController::Save() {
  SettingsStore& s = GetEngine().Settings();
  // All of it or none of it: a kill half-way must not leave, say, the gold of a round paid
  // without the level it unlocked.
  SettingsStore::Transaction all(s);
  // The time is stored as text because it is a 64-bit count, and CalculateEnergyAndSetTimer parses
  // it back as a decimal integer. It belongs with the energy and timer written next: the time away
  // is credited on top of those two values, so an older time beside newer values would credit the
  // same seconds twice.
  s.SetString(LAST_SAVE_TIME_PREF_KEY, std::to_string(Now()));
  s.SetFloat(ENERGY_TIMER_PREF_KEY, energyTimer);
  s.SetInt(ENERGY_PREF_KEY, energy);
  s.SetInt(GOLD_PREF_KEY, gold);
  // Not currentCharacterIndex, which may hold a character played without storing.
  s.SetInt(CURRENT_CHARACTER_PREF_KEY, storedCharacterIndex);
  s.SetInt(CURRENT_LEVEL_PREF_KEY, currentLevelIndex);
  s.SetInt(LEVEL_TYPE_SELECTED_PREF_KEY, static_cast<int>(levelTypeSelected));
  s.SetInt(MAX_AVAILABLE_LEVEL_PREF_KEY, maxAvailableLevelIndex);
  s.SetFloat(SLOMO_PROBABILITY_PREF_KEY, slomoProbability);
  s.SetInt(SWIPER_SILHUETTE_ENABLED_PREF_KEY, swiperSilhuetteEnabled ? 1 : 0);
  s.SetInt(SWIPER_ARROW_ENABLED_PREF_KEY, swiperArrowEnabled ? 1 : 0);
  s.SetInt(SWIPER_STAMINA_ENABLED_PREF_KEY, swiperStaminaEnabled ? 1 : 0);
  // Without a sound player in the scene the stored volumes are kept as they are.
  s.SetFloat(AudioPlayer::AUDIO_VOLUME_PREF_KEY,
             audioPlayer ? audioPlayer->AudioVolume() : s.GetFloat(AudioPlayer::AUDIO_VOLUME_PREF_KEY, 1.0f));
  s.SetFloat(AudioPlayer::MUSIC_VOLUME_PREF_KEY,
             audioPlayer ? audioPlayer->MusicVolume() : s.GetFloat(AudioPlayer::MUSIC_VOLUME_PREF_KEY, 1.0f));
  for (int i = 0; i < NUMBER_OF_CHARACTERS; ++i) {
    s.SetInt(CharacterKey(CHARACTER_SOLD_PREF_KEY_PREFIX, i), characterSold[i] ? 1 : 0);
    s.SetInt(CharacterKey(CHARACTER_AVAILABLE_FOR_SALE_PREF_KEY_PREFIX, i), characterAvailableForSale[i] ? 1 : 0);
  }
  s.SetFloat(CUMULATIVE_WIN_TIME_PREF_KEY, cumulativeWinTime);
  s.SetFloat(CUMULATIVE_LOSE_TIME_PREF_KEY, cumulativeLoseTime);
  // Opens a transaction of its own inside this one, so the record is written as part of the same
  // save.
  WriteRecord();
  s.Save();
}

}  // namespace fb
