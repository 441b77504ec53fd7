#pragma once
// The main menu: shows the chosen round's name and energy cost, plays the menu music and
// starts the round from the start button.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class Entity;
class GameSession;
class MenuSounds;

class MenuController : public Component {
 public:
  Ref<GameSession> gameController;
  Ref<Entity> menuCanvas;
  Ref<Entity> swipeToAttackCanvas;
  Ref<MenuSounds> audioPlayer;
  Ref<Entity> levelName;
  Ref<Entity> levelCost;

  void OnEnable() override;
  void Start() override;

  void SetLevelNameAndCost();
  void OnBackFromLevelSettingsButtonClicked();
  void OnStartButtonClicked();
};

}  // namespace fb
