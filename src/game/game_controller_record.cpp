// GameController: the player's record (rounds, kills, parries, slow motions, snowballs, gold)
// and personal bests, kept in keys of the game's own, and the replays saved from the result
// panel. The record's counts live in fields read at start-up, grow where their events happen
// and are written at the end of every round and by Save; a best is written at the end of the
// round that set it, in one transaction with the rest of that round's end.
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "game/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/math_util.h"
#include "platform/core/replay_recorder.h"
#include "platform/store/settings_store.h"

namespace fb {

namespace {

// Keeps the player's statistics and personal bests and turns each finished round into a result.
// CountRoundStart clears the per-round counts, event methods such as SlashParried raise the totals
// in memory, and CountRoundEnd adds up the round, compares it with the bests and writes both to
// the store. It leaves the outcome in lastRoundResult, which SaveReplay needs to name its file.
// ReadStoredRecord has to run first, with the level catalog filled, because it sizes the per-level
// bests. Totals grow by saturating addition, so they stop at the limit instead of wrapping.
const char* TypeName(LevelType type) {
  switch (type) {
    case LevelType::Idle: return "Idle";
    case LevelType::Arena: return "Arena";
    case LevelType::Normal: break;
  }
  return "Level";
}

// ReadStoredRecord and WriteRecord loop over this list, so a level type left out would have its
// rounds neither loaded nor written.
constexpr LevelType ALL_TYPES[] = {LevelType::Normal, LevelType::Idle, LevelType::Arena};

// A count the game stores; a negative one (which it never writes) reads as 0.
int ReadCount(const SettingsStore& s, const std::string& key) {
  const int v = s.GetInt(key, 0);
  if (v >= 0) return v;
  Log("stored %s %d is not a count; using 0", key.c_str(), v);
  return 0;
}

// An absent key gives nothing rather than 0, so that the first round sets a best even with a value
// of 0.
std::optional<int> ReadBestCount(const SettingsStore& s, const std::string& key) {
  if (!s.HasKey(key)) return std::nullopt;
  return ReadCount(s, key);
}

// A best time in tenths, or nothing when absent or not a time the game writes.
std::optional<int> ReadBestTenths(const SettingsStore& s, const std::string& key) {
  if (!s.HasKey(key)) return std::nullopt;
  // The fallback of -1 lies outside the accepted range, so it marks a bad value without being
  // confused with a real time of 0.
  const float seconds = s.GetFloatInRange(key, -1.0f, 0.0f, GameController::MAX_BEST_SECONDS);
  if (seconds < 0) return std::nullopt;
  // Rounded, not truncated, because most tenths have no exact float: 0.7 is held as about
  // 0.69999999, which times ten would truncate to 6 instead of 7.
  return static_cast<int>(std::lround(static_cast<double>(seconds) * 10.0));
}

void WriteTenths(SettingsStore& s, const std::string& key, int tenths) {
  s.SetFloat(key, static_cast<float>(tenths) / 10.0f);
}

// A best that a higher (or, for a time to win, a lower) value beats.
RoundResult::Best Compete(RoundResult::BestKind kind, std::optional<int>& best, int value, bool lowerWins) {
  // Copies the previous best before it is replaced, so the result can show both. With a best of 95
  // tenths and a new time of 90 where lower wins, b keeps 95 and 90 and best becomes 90. An equal
  // value is not an improvement.
  RoundResult::Best b{kind, best, value, false};
  b.improved = !best || (lowerWins ? value < *best : value > *best);
  if (b.improved) best = value;
  return b;
}

}  // namespace

// The type's name is part of the stored key, for example "Stats_Arena_" followed by what, so
// changing a string in TypeName would cut players off from their saved counts.
std::string GameController::RoundsKey(LevelType type, const char* what) {
  return std::string(RECORD_PREF_KEY_PREFIX) + "Stats_" + TypeName(type) + "_" + what;
}

// Uses the index counted from 0, unlike the replay file names, which count levels from 1.
std::string GameController::BestLevelTimeKey(int levelIndex) {
  return std::string(RECORD_PREF_KEY_PREFIX) + "Best_Level_" + std::to_string(levelIndex) + "_Time";
}

std::string GameController::LevelWinsKey(int levelIndex) {
  return std::string(RECORD_PREF_KEY_PREFIX) + "Level_" + std::to_string(levelIndex) + "_Wins";
}

void GameController::ReadStoredRecord() {
  const SettingsStore& s = GetEngine().Settings();
  for (LevelType t : ALL_TYPES) {
    PlayerRecord::Rounds& r = record.Of(t);
    r.played = ReadCount(s, RoundsKey(t, ROUNDS_PLAYED));
    r.won = ReadCount(s, RoundsKey(t, ROUNDS_WON));
    r.lost = ReadCount(s, RoundsKey(t, ROUNDS_LOST));
    r.playSeconds = s.GetFloatInRange(RoundsKey(t, ROUNDS_PLAY_TIME), 0.0f, 0.0f, FLT_MAX);
  }
  record.kills = ReadCount(s, STATS_KILLS_PREF_KEY);
  record.parries = ReadCount(s, STATS_PARRIES_PREF_KEY);
  record.slowMotions = ReadCount(s, STATS_SLOW_MOTIONS_PREF_KEY);
  record.snowballsCut = ReadCount(s, STATS_SNOWBALLS_CUT_PREF_KEY);
  record.goldEarned = ReadCount(s, STATS_GOLD_EARNED_PREF_KEY);
  record.goldLost = ReadCount(s, STATS_GOLD_LOST_PREF_KEY);
  record.goldSpent = ReadCount(s, STATS_GOLD_SPENT_PREF_KEY);

  // One entry for each level in the catalog, all starting empty. Keys of levels beyond its end are
  // not read, and nothing here erases them.
  bests.levels.assign(Levels.size(), {});
  for (size_t i = 0; i < bests.levels.size(); ++i) {
    bests.levels[i].fastestWinTenths = ReadBestTenths(s, BestLevelTimeKey(static_cast<int>(i)));
    bests.levels[i].wins = ReadCount(s, LevelWinsKey(static_cast<int>(i)));
  }
  bests.arenaMostKills = ReadBestCount(s, BEST_ARENA_KILLS_PREF_KEY);
  bests.arenaLongestTenths = ReadBestTenths(s, BEST_ARENA_TIME_PREF_KEY);
  bests.idleMostGold = ReadBestCount(s, BEST_IDLE_GOLD_PREF_KEY);
  // Until another round ends there is no result, and SaveReplay refuses.
  lastRoundResult.reset();
  roundKills = roundSnowballs = 0;
}

// Covers the totals but not the personal bests, which CountRoundEnd writes when they are beaten.
void GameController::WriteRecord() {
  SettingsStore& s = GetEngine().Settings();
  SettingsStore::Transaction together(s);
  for (LevelType t : ALL_TYPES) {
    const PlayerRecord::Rounds& r = record.Of(t);
    s.SetInt(RoundsKey(t, ROUNDS_PLAYED), r.played);
    s.SetInt(RoundsKey(t, ROUNDS_WON), r.won);
    s.SetInt(RoundsKey(t, ROUNDS_LOST), r.lost);
    s.SetFloat(RoundsKey(t, ROUNDS_PLAY_TIME), r.playSeconds);
  }
  s.SetInt(STATS_KILLS_PREF_KEY, record.kills);
  s.SetInt(STATS_PARRIES_PREF_KEY, record.parries);
  s.SetInt(STATS_SLOW_MOTIONS_PREF_KEY, record.slowMotions);
  s.SetInt(STATS_SNOWBALLS_CUT_PREF_KEY, record.snowballsCut);
  s.SetInt(STATS_GOLD_EARNED_PREF_KEY, record.goldEarned);
  s.SetInt(STATS_GOLD_LOST_PREF_KEY, record.goldLost);
  s.SetInt(STATS_GOLD_SPENT_PREF_KEY, record.goldSpent);
}

bool GameController::RoundUnderWay() const {
  // End: the kill that wins a round may set off a slow motion after the state has changed.
  return (CurrentGameState == GameState::Active || CurrentGameState == GameState::End) && !playerDied;
}

// A round counts as played when it starts, so one that is abandoned adds to played but to neither
// won nor lost.
void GameController::CountRoundStart() {
  PlayerRecord::Rounds& r = record.Of(levelTypeSelected);
  r.played = SaturatingAdd(r.played, 1);
  GetEngine().Settings().SetInt(RoundsKey(levelTypeSelected, ROUNDS_PLAYED), r.played);
  roundKills = roundSnowballs = 0;
}

// Expects levelDuration, sessionGoldResult_prePanel and the round counts to be final for this
// round. The time is cut to whole tenths, not rounded: 12.37 seconds becomes 123.
void GameController::CountRoundEnd(bool win) {
  SettingsStore& s = GetEngine().Settings();
  RoundResult result;
  result.type = levelTypeSelected;
  result.levelIndex = currentLevelIndex;
  result.win = win;
  result.gold = sessionGoldResult_prePanel;
  // As "time_spent" counts it, to a tenth.
  result.timeTenths = std::max(0, SaturatingFloorToInt(levelDuration * 10.0f));
  result.kills = roundKills;
  result.snowballsCut = roundSnowballs;

  PlayerRecord::Rounds& rounds = record.Of(levelTypeSelected);
  if (win) rounds.won = SaturatingAdd(rounds.won, 1);
  else rounds.lost = SaturatingAdd(rounds.lost, 1);
  rounds.playSeconds = SaturatingAdd(rounds.playSeconds, levelDuration);

  using Kind = RoundResult::BestKind;
  switch (levelTypeSelected) {
    case LevelType::Normal: {
      const int i = currentLevelIndex;
      // An index outside the catalog has no entry to compete with, so the round still counts in
      // the totals but yields no best.
      if (i < 0 || i >= static_cast<int>(bests.levels.size())) break;
      PersonalBests::Level& level = bests.levels[i];
      // A time counts as a best only when the level was won, or a quick defeat would beat every
      // real win. The level's win count is reported either way.
      if (win) {
        level.wins = SaturatingAdd(level.wins, 1);
        s.SetInt(LevelWinsKey(i), level.wins);
        result.bests.push_back(Compete(Kind::LevelTime, level.fastestWinTenths, result.timeTenths, true));
        if (result.bests.back().improved) WriteTenths(s, BestLevelTimeKey(i), result.timeTenths);
      }
      result.levelWins = level.wins;
      break;
    }
    case LevelType::Arena:
      // Arena rounds compete whether won or lost, on kills and on time separately, so one round
      // may improve both, one or neither.
      result.bests.push_back(Compete(Kind::ArenaKills, bests.arenaMostKills, roundKills, false));
      if (result.bests.back().improved) s.SetInt(BEST_ARENA_KILLS_PREF_KEY, roundKills);
      result.bests.push_back(Compete(Kind::ArenaTime, bests.arenaLongestTenths, result.timeTenths, false));
      if (result.bests.back().improved) WriteTenths(s, BEST_ARENA_TIME_PREF_KEY, result.timeTenths);
      break;
    case LevelType::Idle:
      // Compares the gold result of the round, not the total the player owns.
      result.bests.push_back(Compete(Kind::IdleGold, bests.idleMostGold, result.gold, false));
      if (result.bests.back().improved) s.SetInt(BEST_IDLE_GOLD_PREF_KEY, result.gold);
      break;
  }
  WriteRecord();
  // Has to come before the move below, which empties result. A run without a recorder skips this
  // step.
  if (auto* recorder = GetEngine().GetModule<ReplayRecorder>()) recorder->RoundEnded(result.RecordFields());
  lastRoundResult = std::move(result);
}

void GameController::CountRoundPayment(int result) {
  // A result of 30 adds 30 to goldEarned, -20 adds 20 to goldLost and 0 changes nothing. The
  // saturating subtraction covers the lowest int, whose plain negation would overflow.
  if (result > 0) record.goldEarned = SaturatingAdd(record.goldEarned, result);
  else if (result < 0) record.goldLost = SaturatingAdd(record.goldLost, SaturatingSub(0, result));
}

// Raises the count in memory only; it reaches the store with the next WriteRecord, at the end of
// the round or in Save.
void GameController::SlashParried() {
  if (RoundUnderWay()) record.parries = SaturatingAdd(record.parries, 1);
}

void GameController::SlowMotionStarted() {
  if (RoundUnderWay()) record.slowMotions = SaturatingAdd(record.slowMotions, 1);
}

// Records the spending without taking the gold, which is SetGold's part. The total is written at
// once instead of waiting for a round to end.
void GameController::GoldSpent(int amount) {
  if (amount <= 0) return;
  record.goldSpent = SaturatingAdd(record.goldSpent, amount);
  GetEngine().Settings().SetInt(STATS_GOLD_SPENT_PREF_KEY, record.goldSpent);
}

bool GameController::SaveReplay(std::string* savedFile) {
  auto* recorder = GetEngine().GetModule<ReplayRecorder>();
  const std::filesystem::path& dataDir = GetEngine().Config().dataDir;
  if (!recorder || dataDir.empty() || !lastRoundResult) {
    Log("no replay to save: %s", !recorder ? "this run records nothing" : dataDir.empty() ? "no data directory"
                                                                                           : "no round has ended");
    return false;
  }
  const RoundResult& r = *lastRoundResult;
  // Winning the level with index 2 at time 1000 gives "replay-1000-level3-win". The time in
  // seconds keeps replays of similar rounds apart.
  std::string stem = "replay-" + std::to_string(Now()) + "-";
  stem += r.type == LevelType::Idle ? "idle" : r.type == LevelType::Arena ? "arena" : "level" + std::to_string(r.levelIndex + 1);
  stem += r.win ? "-win" : "-fail";
  std::filesystem::path written;
  std::string error;
  // On failure savedFile is left untouched, so callers should read it only after a true result;
  // they may also pass null.
  if (!recorder->SaveReplay(dataDir, stem, &written, &error)) {
    Log("cannot save the replay: %s", error.c_str());
    return false;
  }
  Log("replay saved to %s", written.c_str());
  if (savedFile) *savedFile = written.string();
  return true;
}

}  // namespace fb
