#pragma once
// A spawner of the idle or the arena mode as the session drives it: a follower of each player
// the session builds (session/player_follower.h), started when the round becomes Active, stopped when it ends, and told of the
// deaths that concern it. IdleSpawner and ArenaSpawner (spawning/) implement it; the session
// finds the one its idle or arena level carries.
#include "session/player_follower.h"

namespace fb {

class Entity;
class StickmanGeneralController;

class RoundSpawner : public PlayerFollower {
 public:
  virtual void StartSpawning() = 0;
  // The round is over: nothing more arrives behind its result panel.
  virtual void StopSpawning() = 0;
  // A fighter of the round died (the arena's spawner stops listing it).
  virtual void FighterDead(StickmanGeneralController* /*dead*/) {}
  // A snowball was cut or lost; true when it was still one of this spawner's own (the idle
  // spawner's snowballs pay at most once).
  virtual bool SnowballDead(Entity* /*snowball*/) { return false; }
};

}  // namespace fb
