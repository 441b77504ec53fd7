// The debug GUI on the UI module's ImGui frame, driven by scripted pointer events.
#include "platform/debug_gui/debug_gui.h"
#include "ui_fixture.h"

namespace fb::test {
namespace {

class CheatPanel : public Component {
 public:
  void OnGUI() override {
    DebugGui::SetFontSize(30);
    DebugGui::BeginArea(20, 20, 400, 300);
    DebugGui::Label("Coins: 100");
    if (DebugGui::Button("Add coins")) ++presses;
    DebugGui::EndArea();
  }
  int presses = 0;
};

// Pixels from the top-left, as the area is placed, to the engine's bottom-left frame.
glm::vec2 FromTop(float x, float y) { return {x, 2340 - y}; }

TEST(DebugGui, ScriptedClickOnAButtonIsReportedOnce) {
  // Label line then the button: the button's middle is about 70 px below the area's top.
  const glm::vec2 onButton = FromTop(200, 20 + 70), offButton = FromTop(600, 600);
  struct Case {
    const char* name;
    glm::vec2 at;
    int heldFrames;  // -1: press and release within one frame
    int presses;
  };
  const Case cases[] = {
      {"tap within one frame", onButton, -1, 1},
      {"press held over several frames", onButton, 4, 1},
      {"press beside the panel", offButton, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiEngine u;
    auto* panel = u.engine.CreateEntity("cheats")->AddComponent<CheatPanel>();
    for (int i = 0; i < 3; ++i) u.Frame();  // the area exists and the 30 px font is loaded
    u.Move(c.at);
    u.Frame();
    u.Down(c.at);
    if (c.heldFrames < 0) u.Up(c.at);
    u.Frame();
    for (int i = 0; i < c.heldFrames; ++i) u.Frame();
    if (c.heldFrames >= 0) u.Up(c.at);
    for (int i = 0; i < 3; ++i) u.Frame();
    EXPECT_EQ(panel->presses, c.presses);
  }
}

}  // namespace
}  // namespace fb::test
