/*
 * Turns direction keys and stick flicks into a synthetic press, move and release of the pointer.
 * Update runs a two-phase machine: Idle waits for a new key press or a flick and queues the press,
 * then Pressed gathers the direction and queues the move and release once the hold is over. A
 * swipe that has begun is finished even if swipes stop being allowed meanwhile, so its press is
 * not left without a release.
 */
#include "fighter/key_swipe_input.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/ui_module.h"

namespace fb {

namespace {

// The keys that swipe, by the screen direction they give.
struct Way {
  Key keys[3];
  glm::vec2 dir;
};
constexpr Way WAYS[] = {{{Key::Up, Key::W, Key::PadUp}, {0, 1}},
                        {{Key::Down, Key::S, Key::PadDown}, {0, -1}},
                        {{Key::Left, Key::A, Key::PadLeft}, {-1, 0}},
                        {{Key::Right, Key::D, Key::PadRight}, {1, 0}}};

}  // namespace

glm::vec2 KeySwipeInput::KeysDirection(const Input& in) {
  glm::vec2 d{0};
  for (const Way& w : WAYS) {
    bool on = false;
    // Keys of one way count once, so Up and W together still give (0, 1).
    for (Key k : w.keys) on = on || in.GetKey(k) || in.GetKeyDown(k);
    if (on) d += w.dir;
  }
  return d;
}

bool KeySwipeInput::SwipesAllowed() {
  GameSession* gs = session.Get(GetEngine());
  // Before the round and in it; at its end the keys are the result panel's.
  if (!gs || (gs->CurrentGameState != GameState::Intro && gs->CurrentGameState != GameState::Active)) return false;
  const glm::vec2 middle = glm::vec2(GetEngine().screenSize) * 0.5f;
  const UiModule* ui = GetEngine().GetModule<UiModule>();
  return !ui || ui->TopmostAt(middle) == nullptr;
}

void KeySwipeInput::Update() {
  Engine& engine = GetEngine();
  Input& in = engine.GetInput();
  const bool allowed = SwipesAllowed();
  if (UiModule* ui = engine.GetModule<UiModule>()) ui->arrowKeysNavigate = !allowed;
  const glm::vec2 keys = KeysDirection(in);
  const glm::vec2 stick = in.StickPosition();
  const float stickLength = glm::length(stick);
  // Unscaled, so slow motion cannot stretch the hold.
  const double now = engine.GetTime().unscaledTime;

  if (phase == Phase::Pressed) {
    // Keys pressed during the short hold join the swipe; a stick still out gives its angle.
    direction = glm::clamp(direction + keys, glm::vec2(-1), glm::vec2(1));
    if (stickLength > STICK_REARM) direction = stick;
    if (now - pressedAt < KEY_SWIPE_SECONDS) return;
    const glm::vec2 screen = engine.screenSize;
    // On a 1280 by 720 screen this is 180 pixels; a diagonal is normalised first, so it is no
    // longer than a straight swipe.
    const float len = SWIPE_LENGTH * std::min(screen.x, screen.y);
    // Opposite keys can cancel out to zero, which cannot be normalised; the release then lands on
    // the press, as a tap.
    const glm::vec2 d = glm::length(direction) > 1e-4f ? glm::normalize(direction) : glm::vec2(0);
    const glm::vec2 end = origin + d * len;
    InputEvent move{InputEvent::Type::Move, end, Key::Escape, true};
    InputEvent up{InputEvent::Type::Up, end, Key::Escape, true};
    in.Queue(move);
    in.Queue(up);
    phase = Phase::Idle;
    return;
  }

  if (stickLength < STICK_REARM) stickArmed = true;
  bool keyPressed = false;
  for (const Way& w : WAYS)
    for (Key k : w.keys) keyPressed = keyPressed || in.GetKeyDown(k);
  const bool flick = stickArmed && stickLength > STICK_FLICK;
  if (!(keyPressed || flick) || !allowed || in.GetPointer()) return;
  // One flick gives one swipe: the stick must come back inside STICK_REARM before the next.
  if (flick) stickArmed = false;
  origin = glm::vec2(engine.screenSize) * 0.5f;
  direction = flick ? stick : keys;
  pressedAt = now;
  phase = Phase::Pressed;
  InputEvent down{InputEvent::Type::Down, origin, Key::Escape, true};
  in.Queue(down);
}

}  // namespace fb
