#pragma once
// The level menu: picks a numbered level, the idle mode or the arena mode. The arrows step
// once on press and, held, repeat after a short delay; the choose button hands the selection
// to the session controller.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "session/game_session.h"

namespace fb {

class Entity;
class MenuSounds;

class LevelMenuController : public Component {
 public:
  static constexpr float DELAY_BEFORE_PRESSING = 0.5f;
  static constexpr float CHANGE_LEVEL_WHILE_PRESSING_BUTTON_INTERVAL = 0.1f;

  Ref<GameSession> gameController;
  Ref<Entity> levelNumberText, levelCostText;
  // The browsed level's fastest win ("BEST 12.3 s"), empty before its first win.
  Ref<Entity> levelBestText;
  Ref<Entity> rightArrowButton, leftArrowButton;
  Ref<Entity> levelHighlight, idleHighlight, arenaHighlight;
  Ref<Entity> questPanel;
  Ref<Entity> questPanelBaseNumberText, questPanelVariationNumberText;
  Ref<Entity> chooseButton;
  Ref<Entity> idleLevelCost, arenaLevelCost;
  Ref<MenuSounds> audioPlayer;

  void OnEnable() override;
  void Start() override;
  void Update() override;

  void SetupLevelMenuLayout();
  void OnLevelButtonClicked();
  void OnIdleButtonClicked();
  void OnArenaButtonClicked();
  void OnNextPointerDown();
  void OnPreviousPointerDown();
  void OnNextPointerUp();
  void OnPreviousPointerUp();
  void SelectNextLevel();
  void SelectPreviousLevel();
  void OnChooseButtonClicked();

  LevelType LevelTypeSelected() const { return levelTypeSelected; }
  int LevelIndex() const { return levelIndex; }
  int MaxLevelIndex() const { return maxLevelIndex; }
  bool IsDelayingBeforePressing() const { return isDelayingBeforePressing; }
  bool IsRepeating() const { return isPressingNextButton || isPressingPreviousButton; }

 private:
  void PlayButtonSound();

  LevelType levelTypeSelected = LevelType::Normal;
  int levelIndex = 0;
  int maxLevelIndex = 0;
  bool isDelayingBeforePressing = false;
  float changeLevelTimer = 0;
  float delayTimer = 0;
  bool isTheDelayedButtonNext = false;
  bool isPressingNextButton = false, isPressingPreviousButton = false;
};

}  // namespace fb
