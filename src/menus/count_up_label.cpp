/*
 * Makes a label count up from zero to any whole number written to it. Attach hooks the label's
 * text-change callback to SetTarget, which parses the value and restarts the count; Update then
 * advances it each frame through Show until the target is reached.
 */
#include "menus/count_up_label.h"

#include <charconv>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/ui/text.h"
#include "menus/menu_label.h"

namespace fb {

CountUpLabel* CountUpLabel::Attach(Entity& label) {
  // Attaching twice reuses the component already there.
  auto* c = label.GetComponent<CountUpLabel>();
  if (!c) c = label.AddComponent<CountUpLabel>();
  c->text_ = label.GetComponent<Text>();
  if (auto* l = label.GetComponent<MenuLabel>()) {
    Ref<CountUpLabel> ref = c;
    l->onTextChanged = [ref](const std::string& s) {
      if (ref) ref->SetTarget(s);
    };
  }
  return c;
}

void CountUpLabel::SetTarget(const std::string& value) {
  int64_t v = 0;
  const char* end = value.data() + value.size();
  const auto [ptr, ec] = std::from_chars(value.data(), end, v);
  // The whole string must be a number that fits 64 bits. Text such as "12 %" leaves characters
  // over, so it is shown unchanged and any running count stops.
  if (value.empty() || ec != std::errc() || ptr != end) {
    counting_ = false;
    if (text_) text_->text = value;
    return;
  }
  target_ = v;
  elapsed_ = 0;
  counting_ = true;
  if (Text* caption = signCaption ? signCaption->GetComponent<Text>() : nullptr) {
    // Zero takes the gain wording, and an empty wording leaves the caption as it is.
    const std::string& wording = v < 0 ? lossCaption : gainCaption;
    if (!wording.empty()) caption->text = wording;
  }
  Show(0);
}

void CountUpLabel::Update() {
  if (!counting_) return;
  // Unscaled time keeps the count running while the time scale is 0.
  elapsed_ += GetEngine().GetTime().unscaledDeltaTime;
  const float t = std::min(1.0f, elapsed_ / COUNT_SECONDS);
  // Fast at first, then slowing: at t = 0.5 this gives 0.875, so a target of 200 already shows
  // 175.
  const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
  // The last step shows the stored integer itself, free of floating-point rounding.
  Show(t >= 1.0f ? target_ : static_cast<int64_t>(std::llround(static_cast<double>(target_) * eased)));
  if (t >= 1.0f) counting_ = false;
}

void CountUpLabel::Show(int64_t value) {
  shown_ = value;
  if (!text_) return;
  // Short enough to stay in the string's own buffer: counting allocates nothing.
  char buf[24];
  const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  text_->text.assign(buf, ec == std::errc() ? static_cast<size_t>(ptr - buf) : 0);
}

}  // namespace fb
