#pragma once
// One round of the game played headless by a scripted player of a chosen style, and what the
// probe measured in it. The round is the program's own: the same scene, the same options
// (level, mode, character, seed), the swipes fed in as pointer input at 120 frames a second.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "probe/fight_observer.h"

namespace fb::probe {

enum class PlayStyle {
  Aimed,        // swipes at the nearest enemy (or snowball) whenever the sword is free: it reads
                // the game's own state (facings, the sword's moves), which no player can
  ScreenAimed,  // swipes at the nearest enemy it sees on the screen, at a steady pace: it knows
                // only the pixels where the fighters are drawn (see ScreenView)
  Rhythm,       // swipes at the nearest enemy at a fixed rhythm, free sword or not
  BlindRhythm,  // swipes at a fixed rhythm round the eight directions, looking at nothing
  OneTrick,     // the same swipe (one of eight directions) at a fixed rhythm, looking at nothing
  BlindRandom,  // swipes in random directions at random moments
  Wall,         // swipes towards the nearest side wall whenever the sword is free
  Still,        // one tap to start the round, then nothing
};
inline constexpr PlayStyle ALL_STYLES[] = {PlayStyle::Aimed,       PlayStyle::ScreenAimed, PlayStyle::Rhythm,
                                           PlayStyle::BlindRhythm, PlayStyle::OneTrick,    PlayStyle::BlindRandom,
                                           PlayStyle::Wall,        PlayStyle::Still};
// The one-trick player's eight swipes: direction d is 45·d degrees anticlockwise from straight
// down the screen (0 down, 2 right, 4 up, 6 left).
inline constexpr int SWIPE_DIRECTIONS = 8;
glm::vec2 OneTrickSwipe(int direction);
const char* StyleName(PlayStyle s);
bool StyleNamed(const std::string& name, PlayStyle* out);

// Which round: a numbered level (0-based), the idle mode or the arena mode.
struct RoundChoice {
  enum Kind { Level, Idle, Arena } kind = Level;
  int level = 0;
  std::string Name() const;  // "level 1", "idle", "arena"
};

struct RoundSetup {
  RoundChoice round;
  PlayStyle style = PlayStyle::Aimed;
  int character = 0;        // shop index
  uint32_t seed = 1;
  float maxSeconds = 90;    // of play, scaled time; the round is cut off after it
  float rhythm = 0.7f;      // seconds between the rhythm and one-trick players' swipes
  int direction = 0;        // the one-trick player's swipe (see OneTrickSwipe)
  std::filesystem::path dataDir;  // where the round's analytics log goes (the store is in memory)
  bool keepScript = false;  // keep the round's input as a script the program can replay
};

struct RoundRecord {
  bool ended = false;  // the round ended before the cut-off
  bool won = false;    // a numbered level won
  float seconds = 0;   // of play
  int swipes = 0;
  std::vector<float> latencies;  // from each accepted release to the first cut of its move
  std::vector<StruckPoint> kills, parries;
  std::vector<float> bandReach;  // per player slash, how far ahead of the feet the band got
  std::vector<float> slomoPeakFov;
  int wallBounces = 0, slashWallHits = 0;
  // Seconds of play when the hint to go after an enemy first showed on the screen; -1: never.
  float hintAt = -1;
  // Idle mode.
  int maxSnowballs = 0;  // on the arena at once
  int snowballBumps = 0, snowballsFallen = 0, snowballsCut = 0;
  // With keepScript: the round's input in the program's script format (its seed, frame time
  // and pointer events), closed by comments naming the frames of its kills, parries, slow
  // motions and the hint to go after the enemy. Not carried by Serialize.
  std::string script;
};

RoundRecord PlayRound(const RoundSetup& setup);

// A record as one line of text and back, for rounds played in child processes.
std::string Serialize(const RoundRecord& r);
bool Deserialize(const std::string& line, RoundRecord* out);

}  // namespace fb::probe
