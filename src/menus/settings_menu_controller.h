#pragma once
// The gameplay settings: the slow-motion probability and the three swipe aids. Shows the
// session controller's values on opening and passes every change back at once.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class Entity;
class GameSession;

class SettingsMenuController : public Component {
 public:
  Ref<GameSession> gameController;
  // The slider's entity (carries a MenuBar).
  Ref<Entity> slomoSlider;
  Ref<Entity> swiperSilhuetteToggleOn, swiperSilhuetteToggleOff;
  Ref<Entity> swiperArrowToggleOn, swiperArrowToggleOff;
  Ref<Entity> swiperStaminaToggleOn, swiperStaminaToggleOff;

  void OnEnable() override;

  void SetupSettingsMenuLayout();
  void OnSwiperSilhuetteButtonClicked();
  void OnSwiperArrowButtonClicked();
  void OnSwiperStaminaButtonClicked();
  void OnSlomoSliderValueChanged(float value);

  float SlomoProbability() const { return slomoProbability; }
  bool SwiperSilhuetteEnabled() const { return swiperSilhuetteEnabled; }
  bool SwiperArrowEnabled() const { return swiperArrowEnabled; }
  bool SwiperStaminaEnabled() const { return swiperStaminaEnabled; }

 private:
  float slomoProbability = 0;
  bool swiperSilhuetteEnabled = false, swiperArrowEnabled = false, swiperStaminaEnabled = false;
};

}  // namespace fb
