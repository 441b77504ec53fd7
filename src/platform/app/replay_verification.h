#pragma once
// `frostblade --verify-replay FILE`: plays a replay recording headless from the stored values
// and the choices it began with, in a temporary data directory of its own (no store of the
// player's is opened), and compares the end of its last round with the end-of-round record the
// recording carries: every field (outcome, the round's gold, the personal-best fields) and the
// frame it ended on. Prints the replayed fields, and for each that differs what was recorded.
#include "platform/app/app_options.h"
#include "platform/app/app_runner.h"

namespace fb {

// Exit code: 0 the replay ends its last round as recorded; 1 it does not (or the game's content
// or a temporary store cannot be had); 2 the file cannot be verified: unreadable, not a
// recording, without an end-of-round record, or made by another version of the game.
int VerifyReplay(const AppOptions& options, const GameSetup& game);

}  // namespace fb
