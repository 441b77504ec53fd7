// GameController: the energy clock. One unit every ENERGY_RESPAWN_TIME seconds up to
// MAX_ENERGY, also while the app is closed (credited from "LastSaveTime" at start-up).
#include <charconv>
#include <cmath>

#include "game/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/math_util.h"
#include "platform/store/settings_store.h"

namespace fb {

namespace {

// A signed decimal integer and nothing else.
bool ParseSeconds(const std::string& text, int64_t* out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, *out);
  return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

void GameController::CalculateEnergyAndSetTimer() {
  SettingsStore& s = GetEngine().Settings();
  energy = s.GetInt(ENERGY_PREF_KEY, MAX_ENERGY);
  SetLabel(energyUpperRightCorner, std::to_string(energy) + "/" + std::to_string(MAX_ENERGY));
  if (energy == MAX_ENERGY) {
    energyTimer = 0;
    ShowFormattedEnergyTimer();
    return;
  }
  const int64_t now = Now();
  int64_t last = now;
  if (s.HasKey(LAST_SAVE_TIME_PREF_KEY)) {
    const std::string text = s.GetString(LAST_SAVE_TIME_PREF_KEY, "");
    if (!ParseSeconds(text, &last)) {
      Log("stored %s '%s' is not a decimal integer; no time is credited", LAST_SAVE_TIME_PREF_KEY,
          EscapeForLog(text).c_str());
      last = now;
    }
  }
  // Both are in range of int64 but their difference may not be: clamp before subtracting.
  int64_t elapsed = 0;
  if (last < now) elapsed = (last < 0 && now > INT64_MAX + last) ? INT64_MAX : now - last;
  const int64_t gained = elapsed / ENERGY_RESPAWN_TIME;
  const int64_t remainder = elapsed - gained * ENERGY_RESPAWN_TIME;
  // The energy has no lower bound, so the cap on the credit is what brings it to full, not a
  // fixed number of units.
  const int64_t toFull = static_cast<int64_t>(MAX_ENERGY) - energy;
  const int64_t sum = static_cast<int64_t>(energy) + (gained > toFull ? toFull : gained);
  if (sum >= MAX_ENERGY) {
    energy = MAX_ENERGY;
    energyTimer = 0;
    ShowFormattedEnergyTimer();
    SetEnergy(MAX_ENERGY);
    return;
  }
  energy = static_cast<int>(sum);
  // The game only ever stores a timer within one period; anything else would stop the clock.
  const float storedTimer = s.GetFloatInRange(ENERGY_TIMER_PREF_KEY, 0.0f, 0.0f, static_cast<float>(ENERGY_RESPAWN_TIME));
  energyTimer = storedTimer - static_cast<float>(remainder);
  if (energyTimer < 0) {
    energy += 1;
    if (energy == MAX_ENERGY) {
      energyTimer = 0;
      ShowFormattedEnergyTimer();
    } else {
      // The unit just paid ended a period part-way through the time away; the next one has
      // run for the rest of it. Left below zero, the first frame would pay a second unit.
      energyTimer += static_cast<float>(ENERGY_RESPAWN_TIME);
    }
  }
  SetEnergy(energy);
}

void GameController::DeductEnergyOnStart() {
  SetEnergy(SaturatingSub(energy, RoundEnergyCost(levelTypeSelected, currentLevelIndex)));
}

std::string GameController::FormatEnergyTimer(float seconds) {
  // Any float gives some text: one outside the int range (a damaged store) must not reach a cast.
  // A countdown below zero (or not a number) has run out, so it shows as "00:00".
  if (!(seconds > 0.0f)) seconds = 0.0f;
  const int minutes = SaturatingFloorToInt(seconds / 60.0f);
  const int secs = std::isfinite(seconds) ? SaturatingFloorToInt(std::fmod(seconds, 60.0f)) : 0;
  auto two = [](int v) { return (v <= 9 ? "0" : "") + std::to_string(v); };
  return two(minutes) + ":" + two(secs);
}

void GameController::ShowFormattedEnergyTimer() { SetLabel(energyTimerText, FormatEnergyTimer(energyTimer)); }

}  // namespace fb
