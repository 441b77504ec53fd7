#pragma once
// The STATS screen: the player's record as the session keeps it (rounds played, won and lost
// by mode, the time played, kills, parries, slow motions, snowballs, gold, characters owned),
// read afresh each time the screen opens. The screen's builder makes a caption and a value
// label per row of Rows(), in that order, and hands the values here.
#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class Entity;
class GameSession;

class StatsMenuController : public Component {
 public:
  struct Row {
    std::string caption, value;
  };
  // The rows of the rounds table (first) and of the counts (after), with their values.
  static constexpr int ROUND_ROWS = 6;
  static constexpr int ROW_COUNT = 14;
  static std::vector<Row> Rows(const GameSession& session);
  // "0:07", "12:05", "1:02:03" for whole seconds (negative reads as 0).
  static std::string DurationText(float seconds);

  Ref<GameSession> gameController;
  std::array<Ref<Entity>, ROW_COUNT> values;

  void OnEnable() override;
};

}  // namespace fb
