/*
 * Runs the retained UI in two passes over the registered canvases. OnFrameBegin lays out the
 * trees, lists the pointer targets and turns pointer and keys into presses, drags, focus and
 * hover; OnGuiBegin opens the GUI frame, lays the trees out afresh and draws them, and OnGuiEnd
 * must follow to close it. Both passes sort the canvases alike and visit a parent before its
 * children, so searching the target list from its end finds what is drawn on top. The keyboard
 * code works on that same list, narrowed to the controls a pointer could reach.
 */
#include "platform/ui/ui_module.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/gui_host.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/button.h"
#include "platform/ui/font_cache.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_painter.h"

namespace fb {

namespace {
// Length of Node's ancestor array, which counts the entity itself and its root canvas.
constexpr int MAX_DEPTH = 64;
}  // namespace

UiModule::UiModule(Engine& engine) : engine_(engine), gui_(std::make_unique<GuiHost>(engine)) {
  canvases_.reserve(16);
  targets_.reserve(64);
  // Canvases enabled before the module existed.
  for (auto& e : engine.Entities())
    for (auto& c : e->Components())
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->IsActiveAndEnabled()) Register(canvas);
}

UiModule::~UiModule() = default;

UiModule* UiModule::Install(Engine& engine) {
  if (auto* m = engine.GetModule<UiModule>()) return m;
  return engine.AddModule<UiModule>(engine);
}

// An empty worldToScreen hands projection to the main camera; cameraUp is consulted only while
// worldToScreen is set.
void UiModule::SetWorldView(std::function<glm::vec3(glm::vec3)> worldToScreen, std::function<glm::vec3()> cameraUp) {
  worldToScreen_ = std::move(worldToScreen);
  cameraUp_ = std::move(cameraUp);
}

void UiModule::Register(Canvas* c) {
  // A canvas already listed keeps its number. One that was unregistered and comes back gets a new
  // one, and so moves above the others of equal sortOrder.
  if (std::find(canvases_.begin(), canvases_.end(), c) != canvases_.end()) return;
  c->enableOrder_ = ++enableCounter_;
  canvases_.push_back(c);
}

void UiModule::Unregister(Canvas* c) { std::erase(canvases_, c); }

void UiModule::SortCanvases() {
  std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    // World-space canvases belong to the scene, under every screen-space one.
    const bool aw = a->renderMode == CanvasRenderMode::WorldSpace, bw = b->renderMode == CanvasRenderMode::WorldSpace;
    if (aw != bw) return aw;
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    // Numbers from the counter differ between canvases, so no tie is left and std::sort, which is
    // not stable, still gives one definite order.
    return a->enableOrder_ < b->enableOrder_;
  });
}

float UiModule::CanvasScale(const Canvas& c) const { return c.ScaleFor(engine_.screenSize); }

// Returns false and leaves `out` untouched when the canvas is inactive or nested, or, in world
// space, when there is no camera or the canvas is not in front of it. Callers then skip the whole
// tree.
bool UiModule::RootNode(const Canvas& c, UiNode* out) const {
  if (!c.IsActiveAndEnabled() || !c.IsRoot()) return false;
  UiNode n;
  if (c.renderMode == CanvasRenderMode::ScreenSpace) {
    const float s = CanvasScale(c);
    // The layout size is the screen divided by the scale, and the space multiplies it back: at
    // scale 1.5 a 1920x1080 screen is laid out as 1280x720 units.
    n.local = {{0, 0}, glm::vec2(engine_.screenSize) / s};
    n.space = {{0, 0}, glm::vec2(s), s};
  } else {
    // The main camera unless a test or tool set its own view.
    Camera* cam = worldToScreen_ ? nullptr : Camera::Main(engine_);
    if (!worldToScreen_ && !cam) return false;
    auto project = [&](glm::vec3 p) { return cam ? cam->WorldToScreenPoint(p) : worldToScreen_(p); };
    const Transform& tf = c.GetTransform();
    const auto* rt = c.GetEntity().GetComponent<RectTransform>();
    const glm::vec2 size = rt ? rt->sizeDelta : c.referenceResolution;
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    // Puts the pivot at layout (0, 0), so the projected position can serve directly as the offset:
    // 200x100 with a centred pivot runs from (-100, -50) to (100, 50).
    n.local = {-size * pivot, size * (glm::vec2(1) - pivot)};
    const glm::vec3 pos = tf.Position();
    const glm::vec3 at = project(pos);
    // The projection's z is read as depth in front of the view, so a function given to
    // SetWorldView has to return it too.
    if (at.z <= 0) return false;
    glm::vec3 up = cam ? cam->GetTransform().Up() : cameraUp_ ? cameraUp_() : glm::vec3(0, 1, 0);
    // Normalizing a zero vector would give NaN and spoil the whole mapping.
    if (glm::dot(up, up) < 1e-12f) up = {0, 1, 0};
    // Measured over a hundred units so the projection's rounding stays small.
    const float probe = 100 * c.metresPerUnit * tf.LossyScale().y;
    const glm::vec3 above = project(pos + glm::normalize(up) * probe);
    // Points that land 50 pixels apart give 0.5 pixels per unit. The one figure serves both axes
    // and the canvas's own rotation is not read, so it stays upright on the screen and only
    // changes size with distance.
    const float ppu = glm::length(glm::vec2(above) - glm::vec2(at)) / 100;
    n.space = {glm::vec2(at), glm::vec2(ppu), ppu};
  }
  ui_layout::ApplyGroup(c.GetEntity(), n);
  *out = n;
  return true;
}

// Climbs to the nearest root canvas, recording the path, then lays out back down it, as each
// rectangle depends on its parent's.
bool UiModule::Node(const Entity& e, UiNode* out) const {
  if (!e.ActiveInHierarchy()) return false;
  const Entity* chain[MAX_DEPTH];
  int n = 0;
  const Canvas* root = nullptr;
  for (const Entity* x = &e; x; x = x->Parent()) {
    FB_ASSERT(n < MAX_DEPTH, "UI hierarchy deeper than 64 levels");
    chain[n++] = x;
    if (const auto* c = x->GetComponent<Canvas>(); c && c->IsRoot()) {
      root = c;
      break;
    }
  }
  UiNode node;
  if (!root || !RootNode(*root, &node)) return false;
  // The last entry, n - 1, is the canvas, whose node RootNode has already made. For the canvas
  // entity itself n is 1 and the loop does not run.
  for (int i = n - 2; i >= 0; --i) node = ui_layout::Child(node, *chain[i]);
  *out = node;
  return true;
}

bool UiModule::ScreenRect(const Entity& e, UiRect* out) const {
  UiNode node;
  if (!Node(e, &node)) return false;
  *out = node.Screen();
  return true;
}

// Appends a parent's elements before those of its children, matching DrawTree. A node that does
// not block the pointer leaves out only its own elements; its children are still visited. Elements
// that are not interactable are listed as well, so that they cover what lies beneath.
void UiModule::CollectTargets(const Entity& e, const UiNode& node) {
  if (node.blocksPointer)
    for (auto& c : e.Components())
      if (auto* el = dynamic_cast<UiElement*>(c.get()); el && el->IsActiveAndEnabled() && el->IsPointerTarget())
        targets_.push_back({el, node.Screen(), node.interactable});
  for (Entity* ch : e.Children())
    if (ch->IsAlive() && ch->ActiveSelf()) CollectTargets(*ch, ui_layout::Child(node, *ch));
}

void UiModule::CollectTargets() {
  // The entries of reachable_ point into this vector, so after a refill they must not be used
  // until CollectReachable has run again.
  targets_.clear();
  SortCanvases();
  for (Canvas* c : canvases_) {
    UiNode root;
    if (RootNode(*c, &root)) CollectTargets(c->GetEntity(), root);
  }
}

const UiModule::Target* UiModule::Hit(glm::vec2 p) const {
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    // A negative entity scale swaps min and max; sorting them keeps a mirrored element hittable.
    const UiRect r{glm::min(it->rect.min, it->rect.max), glm::max(it->rect.min, it->rect.max)};
    if (r.Contains(p)) return &*it;
  }
  return nullptr;
}

void UiModule::Press(glm::vec2 p) {
  const Target* t = Hit(p);
  if (!t) return;
  auto* s = dynamic_cast<Selectable*>(t->element);
  // Only the topmost target is considered: a panel or a disabled button there swallows the press
  // instead of passing it down.
  if (!s || !t->interactable || !s->interactable) return;
  pressed_ = s;
  // Set before the callback, so PointerDown already sees IsPressed() as true.
  s->pressed_ = true;
  s->PointerDown(p, t->rect);
}

void UiModule::Release(glm::vec2 p) {
  Selectable* s = pressed_.Get();
  // Cleared before PointerUp, so listeners that run from it find no press in progress. An element
  // whose own flag was cleared in the meantime gets no PointerUp at all.
  pressed_.Reset();
  if (!s || !s->pressed_) return;
  s->pressed_ = false;
  const Target* t = Hit(p);
  s->PointerUp(t && t->element == s);
}

// Ends the press as if released elsewhere, so the element can tidy up without counting a click.
void UiModule::EndPressQuietly() {
  Selectable* s = pressed_.Get();
  pressed_.Reset();
  if (s && s->pressed_) {
    s->pressed_ = false;
    s->PointerUp(false);
  }
}

void UiModule::PreloadFonts() {
  FontCache& fonts = gui_->Fonts();
  if (!gui_->WillDraw()) return;
  for (const auto& e : engine_.Entities()) {
    if (!e->IsAlive()) continue;
    const Text* text = e->GetComponent<Text>();
    if (!text || text->fontSize <= 0) continue;
    // The outermost canvas above decides; world-space canvases zoom with the camera and load
    // their sizes as they come.
    const Canvas* root = nullptr;
    for (const Entity* x = e.get(); x; x = x->Parent())
      if (const auto* c = x->GetComponent<Canvas>()) root = c;
    if (!root || root->renderMode != CanvasRenderMode::ScreenSpace) continue;
    // The size leaves out entity scales, just as Text::Draw does with restScale: a 48-unit label
    // on a canvas at scale 1.5 loads 72.
    fonts.Get(text->fontSize * CanvasScale(*root), text->bold, text->display);
    fonts.NoteText(text->text);
  }
}

void UiModule::OnFrameBegin() {
  // Every text of a fresh scene, shown yet or not, gets its size of font in the atlas before
  // the scene's first frame draws, and again when the window changes size.
  if (engine_.SceneLoadCount() != fontsScene_ || engine_.screenSize != fontsScreen_) {
    fontsScene_ = engine_.SceneLoadCount();
    fontsScreen_ = engine_.screenSize;
    PreloadFonts();
  }
  // Rebuilt each frame because layout and activity may have changed; the press, focus and hover
  // steps below all work from this one list.
  CollectTargets();
  const Input& in = engine_.GetInput();
  const glm::vec2 p = in.PointerPosition();

  // A held element that no longer takes the pointer (hidden, locked by a group) lets go.
  if (Selectable* s = pressed_.Get()) {
    auto it = std::find_if(targets_.begin(), targets_.end(), [&](const Target& t) { return t.element == s; });
    // Checked before this frame's events, so a release arriving now cannot click an element that
    // has just been hidden or locked.
    if (!s->pressed_ || it == targets_.end() || !it->interactable || !s->interactable) EndPressQuietly();
  } else {
    pressed_.Reset();
  }

  const bool down = in.GetPointerDown(), up = in.GetPointerUp(), held = in.GetPointer();
  // Release has to come first here: Press would overwrite pressed_, and the old element would
  // never get its PointerUp.
  if (down && up && held) {
    // The last press ended and a new one began within this frame.
    Release(p);
    Press(p);
  } else {
    // A tap that begins and ends within the frame has down and up but not held, so Press and then
    // Release make a full click. The frame of the press sends no drag, as PointerDown already had
    // the position.
    if (down) Press(p);
    if (!down && held)
      if (Selectable* s = pressed_.Get()) {
        auto it = std::find_if(targets_.begin(), targets_.end(), [&](const Target& t) { return t.element == s; });
        if (it != targets_.end()) s->PointerDrag(p, it->rect);
      }
    if (up) Release(p);
  }

  // Using the pointer hides the ring but keeps the focus. Navigate runs afterwards, so a
  // navigation key in the same frame shows it again.
  if (down) showFocus_ = false;
  Navigate();

  const Target* t = Hit(p);
  pointerOverUi_ = t != nullptr;
  Selectable* hover = t ? dynamic_cast<Selectable*>(t->element) : nullptr;
  // The flags move only when the topmost element changes, which leaves at most one element marked
  // as hovered by this step.
  if (hovered_.Get() != hover) {
    if (Selectable* old = hovered_.Get()) old->hovered_ = false;
    if (hover) hover->hovered_ = true;
    hovered_ = hover;
  }
}

// Keeps the usable controls whose centre is not covered by another target, so the keys cannot
// reach buttons behind a modal panel. The drawing order of targets_ is preserved.
void UiModule::CollectReachable() {
  reachable_.clear();
  for (const Target& t : targets_) {
    auto* s = dynamic_cast<Selectable*>(t.element);
    if (!s || !s->interactable || !t.interactable) continue;
    const UiRect r{glm::min(t.rect.min, t.rect.max), glm::max(t.rect.min, t.rect.max)};
    const Target* top = Hit(r.Center());
    if (top && top->element == t.element) reachable_.push_back(&t);
  }
}

// Leaves pressed_ alone, so a press held by the pointer at the same time carries on.
void UiModule::Activate(const Target& t) {
  auto* s = dynamic_cast<Selectable*>(t.element);
  // A slider takes its value from where it is pressed; the arrow keys step it instead.
  if (!s || dynamic_cast<Slider*>(s)) return;
  // A click where the control is: its press, then its release over it.
  s->PointerDown(t.rect.Center(), t.rect);
  s->PointerUp(true);
}

void UiModule::MoveFocus(glm::vec2 dir) {
  if (reachable_.empty()) return;
  const Target* from = nullptr;
  for (const Target* t : reachable_)
    if (t->element == focused_.Get()) from = t;
  // Without a focus the first arrow key only places it; the direction counts from the next press
  // on.
  if (!from) {
    focused_ = dynamic_cast<Selectable*>(StartOfFocus()->element);
    return;
  }
  // The nearest control that way, straying from the line counting double.
  const glm::vec2 c = from->rect.Center();
  const Target* best = nullptr;
  float bestCost = 0;
  for (const Target* t : reachable_) {
    if (t == from) continue;
    const glm::vec2 d = t->rect.Center() - c;
    const float along = glm::dot(d, dir);
    // Controls beside or behind the focused one are no candidates; they must lie more than a pixel
    // ahead.
    if (along <= 1) continue;
    // The second term is the sideways distance. Going right, a control at (100, 10) costs 100 + 20
    // = 120 and beats one at (60, 40), which costs 60 + 80 = 140. On equal costs the one drawn
    // earlier wins.
    const float cost = along + 2 * std::abs(dir.x * d.y - dir.y * d.x);
    if (!best || cost < bestCost) {
      best = t;
      bestCost = cost;
    }
  }
  // With nothing in that direction the focus stays where it is.
  if (best) focused_ = dynamic_cast<Selectable*>(best->element);
}

// Performs at most one action per frame, in this order of precedence: cancel, Tab, stepping a
// slider, moving the focus, pressing.
void UiModule::Navigate() {
  const Input& in = engine_.GetInput();
  auto down = [&](Key k) { return in.GetKeyDown(k); };
  const bool tab = down(Key::Tab);
  glm::vec2 dir{0};
  if (arrowKeysNavigate) {
    // Later lines overwrite earlier ones, so Up and Right in the same frame go right; directions
    // never combine into a diagonal.
    if (down(Key::Up) || down(Key::PadUp)) dir = {0, 1};
    if (down(Key::Down) || down(Key::PadDown)) dir = {0, -1};
    if (down(Key::Left) || down(Key::PadLeft)) dir = {-1, 0};
    if (down(Key::Right) || down(Key::PadRight)) dir = {1, 0};
  }
  const bool press = down(Key::Enter) || down(Key::Space) || down(Key::PadA) || down(Key::PadStart);
  const bool back = down(Key::Backspace) || down(Key::PadB);
  // Idle frames skip the hit tests of CollectReachable. While something is focused they still run,
  // to notice when it can no longer be reached.
  if (!tab && dir == glm::vec2(0) && !press && !back && !focused_) return;
  CollectReachable();
  const Target* focusedTarget = nullptr;
  for (const Target* t : reachable_)
    if (t->element == focused_.Get()) focusedTarget = t;
  // The focused control went away (its screen closed): the focus starts afresh.
  if (!focusedTarget) focused_.Reset();
  if (!tab && dir == glm::vec2(0) && !press && !back) return;
  showFocus_ = true;

  if (back) {
    // Searched from the top, so the frontmost cancel button answers. Without one, other keys
    // pressed in the same frame still get their turn.
    for (auto it = reachable_.rbegin(); it != reachable_.rend(); ++it)
      if (auto* b = dynamic_cast<Button*>((*it)->element); b && b->isCancel) {
        focused_.Reset();
        Activate(**it);
        return;
      }
  }
  // StartOfFocus and the modulo below both need at least one entry.
  if (reachable_.empty()) return;
  if (tab) {
    // This start stands if nothing is focused, since a null focusedTarget matches no entry.
    // Otherwise Tab follows drawing order and wraps: from the last of three, (2 + 1) % 3 is 0.
    const Target* next = StartOfFocus();
    for (size_t i = 0; i < reachable_.size(); ++i)
      if (reachable_[i] == focusedTarget) next = reachable_[(i + 1) % reachable_.size()];
    focused_ = dynamic_cast<Selectable*>(next->element);
    return;
  }
  // Only left and right step the slider; up and down fall through to MoveFocus, so the focus can
  // leave it.
  if (auto* slider = dynamic_cast<Slider*>(focused_.Get()); slider && dir.x != 0) {
    // One whole number, or a twentieth of the range.
    const float step = slider->wholeNumbers ? 1.0f : 0.05f * (slider->maxValue - slider->minValue);
    slider->SetValue(slider->Value() + dir.x * step);
    return;
  }
  if (dir != glm::vec2(0)) {
    MoveFocus(dir);
    return;
  }
  if (!press) return;
  if (focusedTarget) {
    Activate(*focusedTarget);
    return;
  }
  // Nothing focused yet: Enter means the screen's main action, if it has one.
  if (const Target* start = StartOfFocus(); dynamic_cast<Button*>(start->element) &&
                                            static_cast<Button*>(start->element)->isDefault) {
    focused_ = dynamic_cast<Selectable*>(start->element);
    Activate(*start);
  }
}

// Picks the frontmost default button, or else the reachable control drawn first. The list must not
// be empty.
const UiModule::Target* UiModule::StartOfFocus() const {
  for (auto it = reachable_.rbegin(); it != reachable_.rend(); ++it)
    if (auto* b = dynamic_cast<Button*>((*it)->element); b && b->isDefault) return *it;
  return reachable_.front();
}

void UiModule::DrawTree(UiPainter& painter, const Entity& e, const UiNode& node) {
  // Skips the children too. CollectTargets does not look at alpha, so a fully faded group still
  // takes the pointer unless its node stops blocking it.
  if (node.alpha <= 0) return;
  const UiDrawArgs args{node.Screen(), node.space.scale, node.alpha, node.space.restScale, textScale};
  for (auto& c : e.Components())
    if (auto* el = dynamic_cast<UiElement*>(c.get()); el && el->IsActiveAndEnabled()) {
      el->Draw(painter, args);
      ++drawnElements_;
    }
  for (Entity* ch : e.Children())
    if (ch->IsAlive() && ch->ActiveSelf()) DrawTree(painter, *ch, ui_layout::Child(node, *ch));
}

void UiModule::OnGuiBegin() {
  // Has to come first: the background draw list exists only inside the GUI frame.
  gui_->BeginFrame();
  drawnElements_ = 0;
  UiPainter painter(gui_->BackgroundDrawList(), gui_->Fonts(), static_cast<float>(engine_.screenSize.y), gui_.get());
  SortCanvases();
  for (Canvas* c : canvases_) {
    UiNode root;
    // Nodes are computed anew instead of kept from the input pass, so whatever moved since then is
    // drawn where it is now.
    if (RootNode(*c, &root)) DrawTree(painter, c->GetEntity(), root);
  }
  // The keys' focus, a ring just outside the control.
  if (showFocus_ && focused_)
    if (UiRect r; ScreenRect(focused_->GetEntity(), &r)) {
      // About 6.5 pixels on a 1080-pixel-high landscape screen; the floor of 2 takes over below
      // roughly 333 pixels on the shorter side.
      const float k = std::max(2.0f, 0.006f * static_cast<float>(std::min(engine_.screenSize.x, engine_.screenSize.y)));
      painter.StrokeRect({r.min - glm::vec2(k), r.max + glm::vec2(k)}, Color::Hex(0xf2c14e), 2 * k, k);
    }
}

// Also gives back the ImGui lock held since BeginFrame, so each OnGuiBegin needs exactly one of
// these, on the same thread.
void UiModule::OnGuiEnd() { gui_->EndFrame(); }

}  // namespace fb
