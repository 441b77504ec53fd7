#pragma once
// The round's own screens, built with the menus' builder and palette: the overlay of the idle
// and arena rounds and the result panels that end every round. Each builder hands its
// canvas, labels and buttons to the session controller, which shows and fills them.
#include <string>

namespace fb {

class Entity;
class GameController;
class MenuBuilder;

// "IdleAndArenaOverlayCanvas": the round's gold, the pause button and the overlay's menu
// layer (resume, back to the main menu). Hidden until an idle or arena round becomes active.
void BuildRoundOverlay(MenuBuilder& ui, GameController& gc);

// "StandoffHintCanvas": the prompt to go after an enemy that keeps away and the marker over
// it, shown by the controller after a long stand-off in a numbered round.
void BuildStandoffHint(MenuBuilder& ui, GameController& gc);

// "EndgameCanvas" with the numbered level's result panel and the idle-and-arena one, both
// hidden until a round ends.
void BuildResultPanels(MenuBuilder& ui, GameController& gc);

// The icon that flashes on `parent`'s upper left corner when the ads service cannot be reached.
Entity* BuildNoConnectionIcon(MenuBuilder& ui, Entity* parent, const std::string& name);

}  // namespace fb
