#pragma once
// A small immediate-mode GUI for components' OnGUI hooks (cheat panels, test buttons), drawn
// with Dear ImGui over everything else. Positions and sizes are screen pixels from the TOP-left
// corner of the window. Only valid inside OnGUI, while the engine's GUI frame is open (the UI
// module hosts it); calling it elsewhere is a programmer error.
//   DebugGui::SetFontSize(30);
//   DebugGui::BeginArea(20, 20, 300, 400);
//   if (DebugGui::Button("Add coins")) ...;
//   DebugGui::Label("Energy: 5");
//   DebugGui::EndArea();
#include <string_view>

namespace fb {

class DebugGui {
 public:
  // Opens a borderless area, on a dark backing if `backing`; the widgets that follow stack
  // downwards inside it.
  static void BeginArea(float x, float y, float width, float height, bool backing = false);
  static void EndArea();
  // A full-width button; true in the frame the pointer presses it (acts on press).
  static bool Button(std::string_view label);
  static void Label(std::string_view text);
  // Pixel height of the text of the labels and buttons that follow (this frame and later).
  static void SetFontSize(float px);
  static float FontSize();
  // The height of a button at that font size, and the gap between stacked widgets, in screen
  // pixels (usable outside OnGUI, for layouts that keep clear of an area).
  static float ButtonHeight(float fontSize);
  static float ItemSpacing();
};

}  // namespace fb
