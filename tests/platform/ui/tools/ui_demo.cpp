// Renders a sample UI screen offscreen and writes it to a PNG, to look at the drawing.
#include <cstdio>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/debug_gui/debug_gui.h"
#include "platform/render/camera.h"
#include "platform/render/image_io.h"
#include "platform/render/render_module.h"
#include "platform/render/texture.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_module.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_module.h"
#include "platform/window/window_module.h"

using namespace fb;

namespace {

// Builds a sample screen in a hidden window, runs eight frames and saves the last one as a PNG for
// checking by eye. Rect and Label are small builders that main uses to lay out a settings panel, a
// coin counter, a faded group and a bar placed in the world, while this panel adds the debug GUI
// on top. Modules are installed and the window is opened before any entity is created. Halfway
// through, a scripted press on the volume slider puts it in its pressed state for the picture. The
// exit code is 1 if the window cannot be opened or the image cannot be written.
class DebugPanel : public Component {
 public:
  void OnGUI() override {
    DebugGui::SetFontSize(30);
    DebugGui::BeginArea(10, 150, 260, 200);
    // The widgets are declared afresh on every call, and Button both draws itself and returns
    // whether it was pressed.
    DebugGui::Label("debug: 60 fps");
    if (DebugGui::Button("Add coins")) Log("pressed");
    DebugGui::EndArea();
  }
};

// Where the anchors span the parent, `size` is a difference from that span and may be negative;
// where they coincide, it is the size itself.
Entity* Rect(Engine& e, Entity* parent, const char* name, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pivot,
             glm::vec2 size, glm::vec2 pos) {
  Entity* x = e.CreateEntity(name, parent);
  auto* rt = x->AddComponent<RectTransform>();
  rt->anchorMin = aMin;
  rt->anchorMax = aMax;
  rt->pivot = pivot;
  rt->sizeDelta = size;
  rt->anchoredPosition = pos;
  return x;
}

// Puts the text on a child entity stretched over `parent`, so the parent's rectangle decides where
// the text sits and `a` aligns it within that. The Text is returned so that callers can set the
// colour or wrapping afterwards.
Text* Label(Engine& e, Entity* parent, const char* s, float size, TextAlign a = TextAlign::Center, bool bold = false) {
  Entity* x = e.CreateEntity("text", parent);
  x->AddComponent<RectTransform>()->SetStretch();
  auto* t = x->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->align = a;
  t->bold = bold;
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  // The first argument, if given, is the output path.
  const std::string out = argc > 1 ? argv[1] : "/tmp/ui_demo.png";
  EngineConfig cfg;
  cfg.headless = false;
  Engine engine(cfg);
  WindowModule& window = WindowModule::Install(engine);
  RenderModule::Install(engine);
  WindowSettings ws;
  ws.width = 540;
  ws.height = 1170;
  ws.hidden = true;
  std::string err;
  // Stops here with the reason logged, before any of the scene is built.
  if (!window.Open(ws, &err)) {
    Log("cannot open a window: %s", err.c_str());
    return 1;
  }
  UiModule* ui = UiModule::Install(engine);
  TweenModule::Install(engine);

  Entity* camE = engine.CreateEntity("camera");
  camE->SetTag("MainCamera");
  camE->GetTransform().SetPosition({0, 1.5f, -6});
  auto* cam = camE->AddComponent<Camera>();
  cam->clearFlags = CameraClear::SolidColor;
  cam->backgroundColor = Color::Hex(0x28435e);

  // A stamina bar floating over a point in the scene.
  Entity* world = engine.CreateEntity("stamina");
  world->GetTransform().SetPosition({0, 1.0f, 0});
  auto* wc = world->AddComponent<Canvas>();
  wc->renderMode = CanvasRenderMode::WorldSpace;
  // At 0.01 metres per unit, the 160 by 24 rectangle set below measures 1.6 m by 0.24 m in the
  // scene.
  wc->metresPerUnit = 0.01f;
  world->AddComponent<RectTransform>()->sizeDelta = {160, 24};
  Entity* wbar = Rect(engine, world, "bar", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  auto* ws2 = wbar->AddComponent<Slider>();
  // This bar only displays a value, so it must not react to the pointer.
  ws2->interactable = false;
  ws2->SetValue(0.7f);
  ws2->fillColor = Color::Hex(0x7cf29a);

  Entity* canvas = engine.CreateEntity("canvas");
  canvas->AddComponent<Canvas>();

  Entity* top = Rect(engine, canvas, "top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 220}, {0, 0});
  top->AddComponent<Image>()->color = Color::Hex(0x0f1b29, 0.9f);
  Label(engine, top, "FROSTBLADE", 110, TextAlign::Center, true)->color = Color::Hex(0xdff3ff);
  // Hangs from the top right corner. Its top is 240 units down, which leaves a gap of 20 below the
  // 220-unit top bar.
  Entity* coins = Rect(engine, canvas, "coins", {1, 1}, {1, 1}, {1, 1}, {400, 80}, {-30, -240});
  Label(engine, coins, "1250 coins", 56, TextAlign::Right)->color = Color::Hex(0xffd45c);

  Entity* panel = Rect(engine, canvas, "panel", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {900, 1100}, {0, 60});
  auto* pimg = panel->AddComponent<Image>();
  pimg->color = Color::Hex(0x16283c, 0.92f);
  pimg->cornerRadius = 48;
  Entity* title = Rect(engine, panel, "title", {0, 1}, {1, 1}, {.5f, 1}, {0, 140}, {0, -20});
  Label(engine, title, "Settings", 80, TextAlign::Center, true);

  // The rows from here to the paragraph hang from the panel's top edge, so the negative y is the
  // distance down to a row's top. This label covers 190 to 260, the slider 290 to 334, the toggle
  // 400 to 490 and the paragraph 530 to 790. Changing one row's height means moving those below it
  // by hand.
  Entity* volLabel = Rect(engine, panel, "volume label", {0, 1}, {1, 1}, {.5f, 1}, {-100, 70}, {0, -190});
  Label(engine, volLabel, "Music volume", 50, TextAlign::Left);
  Entity* vol = Rect(engine, panel, "volume", {0, 1}, {1, 1}, {.5f, 1}, {-140, 44}, {0, -290});
  auto* slider = vol->AddComponent<Slider>();
  slider->SetValue(0.6f);

  Entity* tog = Rect(engine, panel, "vibration", {0, 1}, {0, 1}, {0, 1}, {90, 90}, {70, -400});
  auto* tImg = tog->AddComponent<Image>();
  tImg->color = Color::Hex(0x2a3442);
  tImg->cornerRadius = 18;
  // Stretched over the 90-unit box and made 30 smaller, which leaves a centred 60-unit mark.
  Entity* check = Rect(engine, tog, "check", {0, 0}, {1, 1}, {.5f, .5f}, {-30, -30}, {0, 0});
  auto* cImg = check->AddComponent<Image>();
  cImg->color = Color::Hex(0x5cc8ff);
  cImg->cornerRadius = 10;
  auto* toggle = tog->AddComponent<Toggle>();
  // The toggle gets its check mark before its state is set, so it already has the mark when it is
  // switched on.
  toggle->checkmark = check;
  toggle->SetIsOnWithoutNotify(true);
  // Starts at x 190: the box begins at 70 and is 90 wide, which leaves a gap of 30.
  Entity* togLabel = Rect(engine, panel, "vibration label", {0, 1}, {1, 1}, {0, 1}, {-200, 90}, {190, -400});
  Label(engine, togLabel, "Vibration", 50, TextAlign::Left);

  Entity* para = Rect(engine, panel, "paragraph", {0, 1}, {1, 1}, {.5f, 1}, {-140, 260}, {0, -530});
  auto* pt = Label(engine, para, "Swipe across the screen to swing your sword. Cut the snowballs in two "
                   "before they reach you.", 42);
  pt->wrap = true;
  pt->valign = TextVAlign::Top;
  pt->color = Color::Hex(0xb8c7d6);

  // Anchored to the panel's bottom edge, unlike the rows above. It reaches 60 + 150 = 210 units
  // up, so in the 1100-unit panel it stays 100 below the paragraph.
  Entity* play = Rect(engine, panel, "play", {.5f, 0}, {.5f, 0}, {.5f, 0}, {560, 150}, {0, 60});
  auto* playImg = play->AddComponent<Image>();
  playImg->color = Color::Hex(0x3d8bfd);
  // Half of the 150-unit height, which makes the ends full semicircles.
  playImg->cornerRadius = 75;
  play->AddComponent<Button>();
  Label(engine, play, "PLAY", 72, TextAlign::Center, true);

  // A textured image (an arrow that should point up) inside a half-transparent group.
  Entity* faded = Rect(engine, canvas, "faded", {.5f, 0}, {.5f, 0}, {.5f, 0}, {900, 200}, {0, 60});
  faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
  faded->AddComponent<Image>()->cornerRadius = 30;
  Entity* arrow = Rect(engine, faded, "arrow", {0, .5f}, {0, .5f}, {0, .5f}, {160, 160}, {30, 0});
  auto* aImg = arrow->AddComponent<Image>();
  aImg->texture = Texture::Arrow(128);
  aImg->color = Color::Hex(0x0f1b29);
  Label(engine, faded, "half-faded group", 56)->color = Color::Hex(0x0f1b29);

  engine.CreateEntity("debug")->AddComponent<DebugPanel>();

  // Press the slider at three quarters and hold it, to show the pressed handle.
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  for (int frame = 0; frame < 8; ++frame) {
    window.PumpEvents();
    // Four frames have run by now, so the slider's rectangle is asked for after layout has had
    // time to happen. The press is queued before this frame's Tick, and no release follows, so the
    // pointer stays down through the captured frame.
    if (frame == 4) {
      UiRect r;
      ui->ScreenRect(*vol, &r);
      // Aims three quarters along the width: a slider from x 100 to 500 would be pressed at 400.
      // This also moves the value away from the 0.6 set earlier.
      engine.GetInput().QueuePointerDown({r.min.x + r.Width() * 0.75f, r.Center().y});
    }
    // A fixed step keeps the picture independent of how fast the machine runs.
    engine.Tick(1.0f / 60);
    // Reads after the frame is drawn and before the swap, since the back buffer need not keep its
    // contents afterwards.
    if (frame == 7) engine.GetModule<RenderModule>()->ReadPixels(&w, &h, &px);
    window.SwapBuffers();
  }
  std::printf("slider value %.3f, toggle %s, pointer over ui %d\n", slider->Value(), toggle->IsOn() ? "on" : "off",
              ui->PointerOverUi());
  // An empty buffer means that no pixels were read back, and it is reported like a failed write.
  if (px.empty() || !WritePng(out, w, h, px)) {
    Log("could not write %s", out.c_str());
    return 1;
  }
  std::printf("wrote %s (%dx%d)\n", out.c_str(), w, h);
  return 0;
}
