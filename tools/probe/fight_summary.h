#pragma once
// The probe's tables: the rounds of one round choice and play style summed up in one row.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "probe/fight_round.h"

namespace fb::probe {

struct Summary {
  int rounds = 0, won = 0, ended = 0;
  float medianSeconds = 0;
  float medianLatency = -1;  // -1: no swipe cut
  float medianKillDistance = -1, minKillDistance = 0, maxKillDistance = 0;
  float medianParryDistance = -1, minParryDistance = 0, maxParryDistance = 0;
  float medianBandReach = -1;
  int struck = 0, struckInBand = 0;
  float parriesPerRound = 0, roundsWithParry = 0;            // share 0..1
  float wallBouncesPerRound = 0, roundsWithWallBounce = 0;   // share 0..1
  float killsPerRound = 0;                                   // by the player
  float slashWallHitsPerRound = 0;
  int slowMotions = 0;
  float medianSlomoFov = -1, maxSlomoFov = -1;
  // Idle mode.
  float minutes = 0;
  int maxSnowballs = 0;
  float bumpsPerMinute = 0, fallenPerMinute = 0, cutPerMinute = 0;
};

Summary Summarize(const std::vector<RoundRecord>& rounds);

float Median(std::vector<float> v);

// One or two numbers through a printf format, for the tables' cells.
std::string Fmt(const char* f, double a, double b = 0);

// Markdown tables, one row per (round, style) in the order given.
using Rows = std::vector<std::pair<std::string, Summary>>;  // "level 2 | aimed" and its summary
std::string FightTable(const Rows& rows);
std::string IdleTable(const Rows& rows);

}  // namespace fb::probe
