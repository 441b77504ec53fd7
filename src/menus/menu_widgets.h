#pragma once
// Small guards for the scene references the menus hold: a reference the scene left empty is
// skipped rather than crashing the menu.
#include <string>

#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "menus/menu_bar.h"
#include "menus/menu_label.h"

namespace fb::menu {

inline void Show(const Ref<Entity>& e, bool on) {
  if (e) e->SetActive(on);
}
inline bool Shown(const Ref<Entity>& e) { return e && e->ActiveSelf(); }

inline void SetLabel(const Ref<Entity>& e, const std::string& text) {
  if (!e) return;
  if (auto* l = e->GetComponent<MenuLabel>()) l->SetText(text);
}
inline std::string LabelText(const Ref<Entity>& e) {
  if (!e) return {};
  auto* l = e->GetComponent<MenuLabel>();
  return l ? l->Text() : std::string{};
}

inline MenuBar* Bar(const Ref<Entity>& e) { return e ? e->GetComponent<MenuBar>() : nullptr; }
inline void SetBarValue(const Ref<Entity>& e, float v) {
  if (auto* b = Bar(e)) b->SetValue(v);
}

}  // namespace fb::menu
