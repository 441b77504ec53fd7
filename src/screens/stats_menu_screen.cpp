// The STATS screen: the rounds by mode and the time played on one half, the counts of what
// happened in them on the other, a caption and a value per row.
#include <string>

#include "screens/menu_builder.h"
#include "screens/menu_palette.h"
#include "screens/menu_screen_context.h"
#include "screens/sub_menu.h"
#include "game/game_controller.h"
#include "platform/core/entity.h"
#include "menus/stats_menu_controller.h"

namespace fb {

Entity* BuildStatsMenu(MenuScreenContext& c) {
  MenuBuilder& ui = c.ui;
  // Nothing to press on either half but the header's back button.
  SubMenu sub = SubMenu::Build(c, "StatsMenu", "STATS", {{880, 760}, false}, {{880, 820}, false});
  auto* stats = sub.screen->AddComponent<StatsMenuController>();
  constexpr float ROW = 100, WIDTH = 860;
  // The captions only: the values are written when the screen opens.
  const std::vector<StatsMenuController::Row> rows = StatsMenuController::Rows(c.gc);
  for (int i = 0; i < StatsMenuController::ROW_COUNT; ++i) {
    const bool rounds = i < StatsMenuController::ROUND_ROWS;
    Entity* half = rounds ? sub.first : sub.second;
    const int inHalf = rounds ? i : i - StatsMenuController::ROUND_ROWS;
    const int rowsInHalf = rounds ? StatsMenuController::ROUND_ROWS
                                  : StatsMenuController::ROW_COUNT - StatsMenuController::ROUND_ROWS;
    // The rounds table has a heading row above its first three rows.
    const float top = rounds ? (rowsInHalf + 1) * ROW / 2 - ROW : rowsInHalf * ROW / 2;
    const float y = top - ROW / 2 - inHalf * ROW;
    const std::string name = "Stats" + std::to_string(i);
    Entity* band = ui.Panel(half, name, (inHalf % 2) ? palette::CARD : palette::CARD_LIGHT, {0.5f, 0.5f},
                            {WIDTH, ROW - 10}, {0, y}, 24);
    ui.Label(band, name + "Caption", rows[i].caption, 42, {0, 0.5f}, {480, ROW - 20}, {270, 0}, true, palette::TEXT,
             TextAlign::Left);
    stats->values[i] = ui.Label(band, name + "Value", "", 46, {1, 0.5f}, {360, ROW - 20}, {-200, 0}, true,
                                palette::GOLD, TextAlign::Right);
    if (i == 0)
      ui.Label(sub.first, "StatsRoundsHeading", "PLAYED / WON / LOST", 34, {0.5f, 0.5f}, {WIDTH - 40, ROW - 20},
               {0, top + ROW / 2}, false, palette::TEXT_DIM, TextAlign::Right);
  }
  return sub.screen;
}

}  // namespace fb
