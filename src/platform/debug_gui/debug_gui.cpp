/*
 * Maps each area to an ImGui window and keeps the state between calls in the current GuiHost's
 * debug record. BeginArea opens the window and applies the font, the widgets draw into it and log
 * their screen rectangles, and EndArea undoes the font and closes it. Areas do not nest, so
 * openAreas is only ever set to 0 or 1 here.
 */
#include "platform/debug_gui/debug_gui.h"

#include <algorithm>
#include <cstdio>

#include <imgui.h>
#include <imgui_internal.h>

#include "platform/core/log.h"
#include "platform/ui/font_cache.h"
#include "platform/ui/gui_host.h"

namespace fb {

namespace {
GuiHost& Host() {
  GuiHost* h = GuiHost::Current();
  FB_ASSERT(h && h->InFrame(), "DebugGui is usable only inside OnGUI, with the UI module installed");
  return *h;
}

void ApplyFont(GuiHost& h) {
  // Dropping the previous font first keeps at most one pushed, however often the size changes
  // within an area.
  if (h.debug.fontPushed) ImGui::PopFont();
  h.debug.fontPushed = false;
  if (ImFont* f = h.Fonts().Get(h.debug.fontSize, false)) {
    ImGui::PushFont(f);
    h.debug.fontPushed = true;
    // The font returned may have another size than the one asked for, and the scale makes up the
    // difference: 30 wanted from a 24 pixel font gives 1.25.
    ImGui::SetWindowFontScale(h.debug.fontSize / f->FontSize);
  }
}
}  // namespace

void DebugGui::BeginArea(float x, float y, float width, float height, bool backing) {
  GuiHost& h = Host();
  FB_ASSERT(h.debug.openAreas == 0, "DebugGui::BeginArea inside an open area");
  char name[32];
  // ImGui identifies windows by name, so the counter keeps separate areas from merging into one
  // window.
  std::snprintf(name, sizeof name, "##debug_area_%d", h.debug.areaCounter++);
  ImGui::SetNextWindowPos(ImVec2(x, y));
  // ImGui reads a size of 0 as a request to auto-fit, hence the minimum of 1.
  ImGui::SetNextWindowSize(ImVec2(std::max(1.0f, width), std::max(1.0f, height)));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 6.0f);
  // Dark and nearly opaque: its labels stay readable over snow and ice.
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.06f, 0.08f, 0.12f, 0.88f));
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                           ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoBringToFrontOnFocus |
                           ImGuiWindowFlags_NoNav;
  if (!backing) flags |= ImGuiWindowFlags_NoBackground;
  ImGui::Begin(name, nullptr, flags);
  // Begin has already used these styles; popping them now keeps them off the widgets. The count
  // must match the three pushes above.
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(3);
  h.debug.openAreas = 1;
  // Must follow Begin, because the font scale belongs to the current window.
  ApplyFont(h);
}

void DebugGui::EndArea() {
  GuiHost& h = Host();
  FB_ASSERT(h.debug.openAreas == 1, "DebugGui::EndArea without BeginArea");
  // The font was pushed inside this window, so it has to come off before End.
  if (h.debug.fontPushed) ImGui::PopFont();
  h.debug.fontPushed = false;
  ImGui::End();
  h.debug.openAreas = 0;
}

bool DebugGui::Button(std::string_view label) {
  GuiHost& h = Host();
  FB_ASSERT(h.debug.openAreas == 1, "DebugGui::Button outside an area");
  // ImGui wants a terminated label; labels are short.
  char buf[256];
  // Longer labels are cut to 255 bytes, leaving room for the terminator.
  const size_t n = std::min(label.size(), sizeof buf - 1);
  std::copy_n(label.data(), n, buf);
  buf[n] = 0;
  // The tiny negative width stretches the button to the right edge.
  const bool pressed = ImGui::ButtonEx(buf, ImVec2(-FLT_MIN, 0), ImGuiButtonFlags_PressedOnClick);
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  h.debug.buttons.push_back({{a.x, a.y}, {b.x, b.y}});
  h.debug.widgets.push_back(h.debug.buttons.back());
  return pressed;
}

void DebugGui::Label(std::string_view text) {
  GuiHost& h = Host();
  FB_ASSERT(h.debug.openAreas == 1, "DebugGui::Label outside an area");
  // A wrap position of 0 wraps at the right edge of the area.
  ImGui::PushTextWrapPos(0);
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopTextWrapPos();
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  h.debug.widgets.push_back({{a.x, a.y}, {b.x, b.y}});
}

void DebugGui::SetFontSize(float px) {
  GuiHost& h = Host();
  FB_ASSERT(px > 0, "DebugGui::SetFontSize needs a positive size");
  h.debug.fontSize = px;
  // Outside an area the size is only stored; the next BeginArea applies it.
  if (h.debug.openAreas == 1) ApplyFont(h);
}

float DebugGui::FontSize() { return Host().debug.fontSize; }

float DebugGui::ButtonHeight(float fontSize) { return fontSize + 2 * GuiHost::DEBUG_PADDING_Y; }

float DebugGui::ItemSpacing() { return GuiHost::DEBUG_ITEM_SPACING; }

}  // namespace fb
