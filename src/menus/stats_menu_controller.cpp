/*
 * Turns the session's record into caption and value rows, and on enable writes the values into the
 * labels. Rows and labels are matched by position alone, so the order in Rows must stay the order
 * in which the labels were made.
 */
#include "menus/stats_menu_controller.h"

#include <cmath>

#include "session/game_session.h"
#include "session/player_record.h"
#include "menus/menu_widgets.h"

namespace fb {

std::string StatsMenuController::DurationText(float seconds) {
  // NaN, infinite, zero and negative times give 0, and the cap keeps the cast within the range of
  // long long. Fractions are cut, so 59.9 reads 0:59.
  const long long total = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(std::fmin(seconds, 1e15f)) : 0;
  const long long h = total / 3600, m = total / 60 % 60, s = total % 60;
  auto two = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  // 3723 seconds split into 1, 2 and 3 and read 1:02:03; below an hour the minutes are not padded,
  // so 7 seconds read 0:07.
  return h > 0 ? std::to_string(h) + ":" + two(m) + ":" + two(s) : std::to_string(m) + ":" + two(s);
}

std::vector<StatsMenuController::Row> StatsMenuController::Rows(const GameSession& gs) {
  const PlayerRecord& r = gs.Record();
  auto rounds = [&](LevelType t) {
    const PlayerRecord::Rounds& x = r.Of(t);
    return std::to_string(x.played) + " / " + std::to_string(x.won) + " / " + std::to_string(x.lost);
  };
  float played = 0;
  // The total runs over the rounds of every mode in the record.
  for (const PlayerRecord::Rounds& x : r.rounds) played += x.playSeconds;
  int owned = 0;
  for (int i = 0; i < GameSession::NUMBER_OF_CHARACTERS; ++i) owned += gs.CharacterSold(i) ? 1 : 0;
  // The first ROUND_ROWS entries are the rounds table. A row added here needs ROW_COUNT raised
  // with it, or the last value finds no label.
  return {
      {"LEVELS", rounds(LevelType::Normal)},
      {"IDLE", rounds(LevelType::Idle)},
      {"ARENA", rounds(LevelType::Arena)},
      {"TIME PLAYED", DurationText(played)},
      {"IN ROUNDS WON", DurationText(gs.CumulativeWinTime())},
      {"IN ROUNDS LOST", DurationText(gs.CumulativeLoseTime())},
      {"KILLS", std::to_string(r.kills)},
      {"PARRIES", std::to_string(r.parries)},
      {"SLOW MOTIONS", std::to_string(r.slowMotions)},
      {"SNOWBALLS CUT", std::to_string(r.snowballsCut)},
      {"GOLD EARNED", std::to_string(r.goldEarned)},
      {"GOLD SPENT", std::to_string(r.goldSpent)},
      // A lost level's negative variation: earned - spent - lost is what the wallet holds.
      {"GOLD LOST", std::to_string(r.goldLost)},
      {"CHARACTERS", std::to_string(owned) + " / " + std::to_string(GameSession::NUMBER_OF_CHARACTERS)},
  };
}

void StatsMenuController::OnEnable() {
  if (!gameController) gameController = FindGameSession(GetEngine());
  if (!gameController) return;
  const std::vector<Row> rows = Rows(*gameController);
  // The shorter of the two lists ends the loop.
  for (size_t i = 0; i < values.size() && i < rows.size(); ++i) menu::SetLabel(values[i], rows[i].value);
}

}  // namespace fb
