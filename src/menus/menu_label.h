#pragma once
// A text the menus write. It keeps the text it was given, so rules can be checked without a
// renderer, and hands each change to the widget that draws it.
#include <functional>
#include <string>

#include "platform/core/component.h"

namespace fb {

class MenuLabel : public Component {
 public:
  std::function<void(const std::string&)> onTextChanged;

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text) {
    text_ = text;
    if (onTextChanged) onTextChanged(text_);
  }

 private:
  std::string text_;
};

}  // namespace fb
