/*
 * Turns a finished round's numbers into text in two forms: display lines with units for the result
 * panel, and unitless name and value pairs for the record. Both walk the same list of bests and
 * take the standing best from Now(), so they agree on what holds after the round. Nothing here
 * decides whether a best was beaten; that must be set in the bests beforehand.
 */
#include "session/round_result.h"

namespace fb {

namespace {

const char* BestName(RoundResult::BestKind kind) {
  switch (kind) {
    // Both times share one name; the record's "mode" field tells them apart.
    case RoundResult::BestKind::LevelTime:
    case RoundResult::BestKind::ArenaTime: return "best_time";
    case RoundResult::BestKind::ArenaKills: return "best_kills";
    case RoundResult::BestKind::IdleGold: return "best_gold";
  }
  return "best";
}

bool IsTime(RoundResult::BestKind kind) {
  return kind == RoundResult::BestKind::LevelTime || kind == RoundResult::BestKind::ArenaTime;
}

}  // namespace

std::string RoundResult::TenthsText(int tenths) {
  const std::string sign = tenths < 0 ? "-" : "";
  // The sign is split off because -5 / 10 is 0 and would lose it: -5 gives "-0.5". Widening first
  // keeps negating INT_MIN from overflowing.
  const long long t = tenths < 0 ? -static_cast<long long>(tenths) : tenths;
  return sign + std::to_string(t / 10) + "." + std::to_string(t % 10);
}

std::vector<std::string> RoundResult::BestLines() const {
  std::vector<std::string> lines;
  for (const Best& b : bests) {
    auto text = [&](int v) {
      switch (b.kind) {
        case BestKind::LevelTime: return TenthsText(v) + " s";
        case BestKind::ArenaTime: return TenthsText(v) + " s SURVIVED";
        case BestKind::ArenaKills: return std::to_string(v) + (v == 1 ? " KILL" : " KILLS");
        case BestKind::IdleGold: return std::to_string(v) + " GOLD";
      }
      return std::to_string(v);
    };
    // A first count of nothing (no kill, no gold) is set, but is no feat to announce.
    const bool count = b.kind == BestKind::ArenaKills || b.kind == BestKind::IdleGold;
    // With an earlier best of 3 kills, a round of 0 still yields "BEST 3 KILLS".
    if (count && !b.previous && b.value == 0) continue;
    if (!b.improved) lines.push_back("BEST " + text(b.Now()));
    else if (!b.previous) lines.push_back("NEW BEST " + text(b.value));
    else lines.push_back("NEW BEST " + text(b.value) + " (was " + text(*b.previous) + ")");
  }
  return lines;
}

std::vector<std::pair<std::string, std::string>> RoundResult::RecordFields() const {
  std::vector<std::pair<std::string, std::string>> f;
  const char* mode = type == LevelType::Idle ? "idle" : type == LevelType::Arena ? "arena" : "level";
  f.emplace_back("mode", mode);
  if (type == LevelType::Normal) f.emplace_back("level", std::to_string(levelIndex));
  f.emplace_back("outcome", win ? "win" : "fail");
  f.emplace_back("gold", std::to_string(gold));
  f.emplace_back("time", TenthsText(timeTenths));
  if (type == LevelType::Idle) f.emplace_back("snowballs", std::to_string(snowballsCut));
  else f.emplace_back("kills", std::to_string(kills));
  if (type == LevelType::Normal) f.emplace_back("wins", std::to_string(levelWins));
  // Unlike the panel, the record keeps a first count of 0, as "0" with previous "none".
  for (const Best& b : bests) {
    auto text = [&](int v) { return IsTime(b.kind) ? TenthsText(v) : std::to_string(v); };
    f.emplace_back(BestName(b.kind), text(b.Now()));
    f.emplace_back(std::string("previous_") + BestName(b.kind), b.previous ? text(*b.previous) : "none");
  }
  return f;
}

}  // namespace fb
