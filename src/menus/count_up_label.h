#pragma once
// A figure of a result panel that counts up to the value it is given: its MenuLabel keeps the
// value itself at once (what rules and tests read), while the Text drawn runs from 0 to it over
// COUNT_SECONDS of real time, easing out, so the reward lands with a little ceremony. A text
// that is not a whole number is shown as it is. Optionally it names what the figure is by its
// sign on a caption beside it ("BONUS" for a gain, "PENALTY" for a loss).
//
// Lives on the label's entity; Attach hooks it between the MenuLabel and the Text.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class Entity;
class Text;

class CountUpLabel : public Component {
 public:
  static constexpr float COUNT_SECONDS = 0.9f;

  // The caption to name by the figure's sign (may stay empty), and its two wordings.
  Ref<Entity> signCaption;
  std::string gainCaption, lossCaption;

  // Adds the component to a label made by MenuBuilder::Label and routes its text through it.
  static CountUpLabel* Attach(Entity& label);

  void SetTarget(const std::string& value);
  void Update() override;
  // The figure drawn now.
  int64_t Shown() const { return shown_; }

 private:
  void Show(int64_t value);
  Ref<Text> text_;
  int64_t target_ = 0;
  int64_t shown_ = 0;
  float elapsed_ = 0;
  bool counting_ = false;
};

}  // namespace fb
