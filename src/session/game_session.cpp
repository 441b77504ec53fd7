/*
 * Names levels for display and finds the session by its entity's name.
 */
#include "session/game_session.h"

#include "platform/core/engine.h"
#include "platform/core/entity.h"

namespace fb {

std::string GameSession::GetLevelName(int index) {
  // Index 59 gives number 60; index 60 starts the challenges at 1.
  if (index < 60) return std::string(LEVEL_PREFIX) + std::to_string(index + 1);
  return std::string(CHALLENGE_PREFIX) + std::to_string(index - 59);
}

GameSession* FindGameSession(Engine& engine) {
  Entity* e = engine.Find(GameSession::GAME_CONTROLLER_OBJECT_NAME);
  return e ? e->GetComponent<GameSession>() : nullptr;
}

}  // namespace fb
