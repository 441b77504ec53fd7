/*
 * Pools the records of many rounds into one Summary and prints summaries as rows of Markdown.
 * Summarize gathers the samples of all rounds before taking a median, so a round with many kills
 * weighs more in the kill distance than a round with one. Counts become averages or shares by
 * dividing by the number of rounds, and the snowball counts become rates over the pooled minutes.
 * A negative median means there were no samples, and FightTable shows it as a dash.
 */
#include "probe/fight_summary.h"

#include <algorithm>
#include <cstdio>

namespace fb::probe {

namespace {

// The sign of the median decides: without samples lo and hi still hold their 0 defaults and must
// not be printed as a measured range. A full cell reads "2.00 (1.50–3.25)".
std::string Range(float median, float lo, float hi) {
  if (median < 0) return "–";
  char b[64];
  std::snprintf(b, sizeof b, "%.2f (%.2f–%.2f)", median, lo, hi);
  return b;
}

// Takes a fraction of 1: 0.25 gives "25 %".
std::string Share(float s) { return Fmt("%.0f %%", 100.0 * s); }

}  // namespace

// Both numbers are passed whatever the format says; printf ignores a surplus argument, so a format
// with one conversion works. The conversions must be floating-point ones, since a and b are
// doubles. Text beyond 95 characters is cut off.
std::string Fmt(const char* f, double a, double b) {
  char buf[96];
  std::snprintf(buf, sizeof buf, f, a, b);
  return buf;
}

// Sorts its own copy, so the caller's samples keep their order. An even count averages the middle
// pair: 1, 2, 4, 8 gives 3. The -1 for an empty list is a clear mark only while real samples are
// never negative.
float Median(std::vector<float> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5f * (v[n / 2 - 1] + v[n / 2]);
}

Summary Summarize(const std::vector<RoundRecord>& rounds) {
  Summary s;
  s.rounds = static_cast<int>(rounds.size());
  // Leaves the defaults in place, medians at -1, and keeps the divisions by n below from dividing
  // by zero.
  if (rounds.empty()) return s;
  std::vector<float> seconds, latencies, kills, parries, reach, fov;
  float totalSeconds = 0;
  int bumps = 0, fallen = 0, cut = 0, parryCount = 0, bounceCount = 0, playerKills = 0, slashWallHits = 0;
  for (const RoundRecord& r : rounds) {
    s.won += r.won;
    s.ended += r.ended;
    seconds.push_back(r.seconds);
    totalSeconds += r.seconds;
    latencies.insert(latencies.end(), r.latencies.begin(), r.latencies.end());
    for (const StruckPoint& k : r.kills) {
      kills.push_back(k.distance);
      // Kills by anyone enter the distances and the struck count; only the player's own go into
      // kills per round.
      playerKills += k.byPlayer;
      ++s.struck;
      s.struckInBand += k.insideBand;
    }
    for (const StruckPoint& p : r.parries) {
      parries.push_back(p.distance);
      ++s.struck;
      s.struckInBand += p.insideBand;
    }
    reach.insert(reach.end(), r.bandReach.begin(), r.bandReach.end());
    fov.insert(fov.end(), r.slomoPeakFov.begin(), r.slomoPeakFov.end());
    parryCount += static_cast<int>(r.parries.size());
    // Holds a count of rounds until the division by n below turns it into a share: 3 rounds of 4
    // end as 0.75.
    s.roundsWithParry += !r.parries.empty();
    bounceCount += r.wallBounces;
    slashWallHits += r.slashWallHits;
    // A round with five bounces adds one here but five to bounceCount.
    s.roundsWithWallBounce += r.wallBounces > 0;
    s.maxSnowballs = std::max(s.maxSnowballs, r.maxSnowballs);
    bumps += r.snowballBumps;
    fallen += r.snowballsFallen;
    cut += r.snowballsCut;
  }
  const float n = static_cast<float>(rounds.size());
  s.medianSeconds = Median(seconds);
  s.medianLatency = Median(latencies);
  s.medianKillDistance = Median(kills);
  // On an empty list min_element returns the end iterator, which must not be dereferenced.
  if (!kills.empty()) {
    s.minKillDistance = *std::min_element(kills.begin(), kills.end());
    s.maxKillDistance = *std::max_element(kills.begin(), kills.end());
  }
  s.medianParryDistance = Median(parries);
  if (!parries.empty()) {
    s.minParryDistance = *std::min_element(parries.begin(), parries.end());
    s.maxParryDistance = *std::max_element(parries.begin(), parries.end());
  }
  s.medianBandReach = Median(reach);
  s.parriesPerRound = static_cast<float>(parryCount) / n;
  s.roundsWithParry /= n;
  s.wallBouncesPerRound = static_cast<float>(bounceCount) / n;
  s.roundsWithWallBounce /= n;
  s.killsPerRound = static_cast<float>(playerKills) / n;
  s.slashWallHitsPerRound = static_cast<float>(slashWallHits) / n;
  s.slowMotions = static_cast<int>(fov.size());
  s.medianSlomoFov = Median(fov);
  if (!fov.empty()) s.maxSlomoFov = *std::max_element(fov.begin(), fov.end());
  s.minutes = totalSeconds / 60.0f;
  // Rates are total events over total time, not a mean of each round's rate: 30 bumps in rounds of
  // 60 and 120 seconds make 10 a minute.
  if (s.minutes > 0) {
    s.bumpsPerMinute = static_cast<float>(bumps) / s.minutes;
    s.fallenPerMinute = static_cast<float>(fallen) / s.minutes;
    s.cutPerMinute = static_cast<float>(cut) / s.minutes;
  }
  return s;
}

std::string FightTable(const Rows& rows) {
  std::string t =
      "| round | style | won | round s | swipe to cut s | kill distance | parry distance | band reach | struck in band "
      "| parries a round | rounds with a parry | wall bounces a round | rounds with a bounce | slashes on a wall a round "
      "| kills a round | slow-motion peak fov |\n"
      "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
  // The name fills the first two columns, because it carries a bar of its own between round and
  // style.
  for (const auto& [name, s] : rows) {
    t += "| " + name + " | " + std::to_string(s.won) + "/" + std::to_string(s.rounds) + " | " +
         Fmt("%.1f", s.medianSeconds) + " | " + (s.medianLatency < 0 ? "–" : Fmt("%.2f", s.medianLatency)) + " | " +
         Range(s.medianKillDistance, s.minKillDistance, s.maxKillDistance) + " | " +
         Range(s.medianParryDistance, s.minParryDistance, s.maxParryDistance) + " | " +
         (s.medianBandReach < 0 ? "–" : Fmt("%.2f", s.medianBandReach)) + " | " + std::to_string(s.struckInBand) + "/" +
         std::to_string(s.struck) + " | " + Fmt("%.2f", s.parriesPerRound) + " | " + Share(s.roundsWithParry) + " | " +
         Fmt("%.2f", s.wallBouncesPerRound) + " | " + Share(s.roundsWithWallBounce) + " | " +
         Fmt("%.2f", s.slashWallHitsPerRound) + " | " +
         Fmt("%.2f", s.killsPerRound) + " | " +
         (s.slowMotions ? Fmt("%.0f°", s.medianSlomoFov) + " / " + Fmt("%.0f°", s.maxSlomoFov) + " (" +
                              std::to_string(s.slowMotions) + ")"
                        : std::string("–")) +
         " |\n";
  }
  return t;
}

std::string IdleTable(const Rows& rows) {
  std::string t =
      "| round | style | minutes | most snowballs at once | bumps a minute | fallen off a minute | cut a minute |\n"
      "|---|---|---|---|---|---|---|\n";
  for (const auto& [name, s] : rows)
    t += "| " + name + " | " + Fmt("%.1f", s.minutes) + " | " + std::to_string(s.maxSnowballs) + " | " +
         Fmt("%.0f", s.bumpsPerMinute) + " | " + Fmt("%.1f", s.fallenPerMinute) + " | " + Fmt("%.1f", s.cutPerMinute) +
         " |\n";
  return t;
}

}  // namespace fb::probe
