#pragma once
// The retained UI: canvases of images, texts, buttons, toggles and sliders on entities.
// Each frame, in OnFrameBegin (after input is read, before any Update), the module hit-tests
// the engine's primary pointer against the active canvases and runs the elements' handlers;
// in the GUI pass it opens the engine's ImGui frame (GuiHost), draws every canvas into the
// background draw list, lets the OnGUI hooks add debug windows, and renders.
// The UI never consumes the pointer: the game's own reading of engine.GetInput() sees every
// press and release, those on buttons included. PointerOverUi tells those who care.
// Keys and gamepad: Tab, the arrow keys and the D-pad move a visible focus between the controls
// a press could reach (Tab in drawing order, arrows to the nearest one that way); Enter, Space,
// A and Start press the focused control as a click would (a focused slider steps with Left and
// Right instead); Backspace and B press the topmost reachable cancel button (a screen's way
// back). The focus starts on a screen's default button (its main action), which Enter also
// presses while nothing is focused. While `arrowKeysNavigate` is false (the game takes the arrows for itself, in a round)
// only Tab moves the focus.
// Headless, everything but the drawing to the screen runs. The fonts every text of a freshly
// loaded scene needs are put into the atlas before its first frame is drawn.
// Install it after the render module so the UI draws over the scene.
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine_module.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

namespace fb {

class Canvas;
class Engine;
class Entity;
class GuiHost;
class Selectable;
class UiElement;
class UiPainter;

class UiModule : public EngineModule {
 public:
  explicit UiModule(Engine& engine);
  ~UiModule() override;

  // Adds the module to the engine, or returns the one already there.
  static UiModule* Install(Engine& engine);

  // The text-size option (1, 1.25, 1.5): each label's text grows up to this much of its
  // designed size, as far as its rectangle holds it (Text::Draw).
  float textScale = 1;

  // The pointer rests over an element that takes it (a button, a slider, a shielding panel).
  bool PointerOverUi() const { return pointerOverUi_; }
  // A press that began on a UI element is still held.
  bool PointerCaptured() const { return pressed_.Get() != nullptr; }

  // Screen rectangle (pixels, y up from the bottom) of an entity under an active root canvas;
  // false if the entity is on no canvas, inactive, or its world canvas is behind the camera.
  bool ScreenRect(const Entity& e, UiRect* out) const;
  // The layout node of that entity (same conditions).
  bool Node(const Entity& e, UiNode* out) const;
  // The element that takes a press at `p` (pixels, y up), as of this frame's hit test; null
  // when the pointer would reach the scene.
  UiElement* TopmostAt(glm::vec2 p) const {
    const Target* t = Hit(p);
    return t ? t->element : nullptr;
  }
  // Screen pixels per reference pixel of a screen-space canvas on the present screen.
  float CanvasScale(const Canvas& c) const;

  // How world-space canvases are projected: world point to screen pixels (x, y) and depth
  // (positive in front of the camera), and the camera's up direction. By default the main
  // camera (Camera::Main); without one, world-space canvases are hidden.
  void SetWorldView(std::function<glm::vec3(glm::vec3)> worldToScreen, std::function<glm::vec3()> cameraUp);

  // The control the keys act on, or null.
  Selectable* Focused() const { return focused_.Get(); }
  bool arrowKeysNavigate = true;

  GuiHost& Gui() { return *gui_; }
  // Elements drawn in the last GUI frame.
  int DrawnElementCount() const { return drawnElements_; }

  void OnFrameBegin() override;
  bool HostsGui() const override { return true; }
  void OnGuiBegin() override;
  void OnGuiEnd() override;

 private:
  friend class Canvas;
  struct Target {
    UiElement* element;
    UiRect rect;
    bool interactable;
  };
  void Register(Canvas* c);
  void Unregister(Canvas* c);
  void SortCanvases();
  bool RootNode(const Canvas& c, UiNode* out) const;
  void CollectTargets();
  void CollectTargets(const Entity& e, const UiNode& node);
  // Topmost target under `p`, or null; `*rect` gets its rectangle.
  const Target* Hit(glm::vec2 p) const;
  void Press(glm::vec2 p);
  void Release(glm::vec2 p);
  void EndPressQuietly();
  // Asks the font cache for every screen-space text's size (loaded at the next GUI frame).
  void PreloadFonts();
  void DrawTree(UiPainter& painter, const Entity& e, const UiNode& node);
  // The controls a press at their middle would reach, in drawing order.
  void CollectReachable();
  void Navigate();
  void MoveFocus(glm::vec2 direction);
  // Where the focus starts: the topmost reachable default button, else the first control
  // (reachable_ must not be empty).
  const Target* StartOfFocus() const;
  void Activate(const Target& t);

  Engine& engine_;
  std::unique_ptr<GuiHost> gui_;
  std::vector<Canvas*> canvases_;
  std::vector<Target> targets_;
  uint64_t enableCounter_ = 0;
  Ref<Selectable> pressed_;
  Ref<Selectable> hovered_;
  Ref<Selectable> focused_;
  bool showFocus_ = false;  // the keys were used since the pointer last was
  std::vector<const Target*> reachable_;
  bool pointerOverUi_ = false;
  int drawnElements_ = 0;
  int fontsScene_ = -1;  // the scene load and the screen size the fonts were preloaded for
  glm::ivec2 fontsScreen_{0};
  std::function<glm::vec3(glm::vec3)> worldToScreen_;
  std::function<glm::vec3()> cameraUp_;
};

}  // namespace fb
