#include "probe/screen_player.h"

#include "camera/camera_controller.h"
#include "fighter/stickman_general_controller.h"
#include "game/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/render/camera.h"

namespace fb::probe {

namespace {

const Entity* FindDescendant(const Entity& e, const std::string& name) {
  if (const Entity* c = e.FindChild(name)) return c;
  for (const Entity* child : e.Children())
    if (const Entity* found = FindDescendant(*child, name)) return found;
  return nullptr;
}

// Where a part of a fighter is drawn, if it is in front of the camera and on the screen.
std::optional<glm::vec2> Drawn(const Camera& cam, glm::ivec2 screen, const Entity& fighter, const char* part) {
  const Entity* bone = FindDescendant(fighter, part);
  if (!bone) return std::nullopt;
  const glm::vec3 p = cam.WorldToScreenPoint(bone->GetTransform().Position());
  if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > static_cast<float>(screen.x) || p.y > static_cast<float>(screen.y))
    return std::nullopt;
  return glm::vec2(p);
}

// A vector between two drawn points as it lies on the ice: across the screen as drawn, up the
// screen stretched back by the camera's squash.
glm::vec2 OnIce(glm::vec2 screenVector) { return {screenVector.x, screenVector.y / SCREEN_DEPTH_SQUASH}; }

}  // namespace

std::optional<ScreenView> LookAtScreen(Engine& engine, GameController& gc) {
  const Camera* cam = Camera::Main(engine);
  const StickmanGeneralController* player = gc.Player();
  if (!cam || !player || player->IsDead()) return std::nullopt;
  if (const CameraController* rig = CameraController::OfMainCamera(engine); rig && rig->IsSlomo()) {
    ScreenView closeUp;
    closeUp.closeUp = true;
    return closeUp;
  }
  const glm::ivec2 screen = engine.screenSize;
  const Entity& body = player->GetEntity();
  const auto chest = Drawn(*cam, screen, body, "chest");
  const auto right = Drawn(*cam, screen, body, "upperArmR");
  const auto left = Drawn(*cam, screen, body, "upperArmL");
  if (!chest || !right || !left) return std::nullopt;
  ScreenView v{*chest, *right, *left, {}};
  // A dead enemy lies on the ice as a ragdoll: what is still standing is what fights.
  for (Entity* e : engine.FindAllWithTag(StickmanGeneralController::ENEMY_RAGDOLL_TAG))
    if (const auto* s = e->GetComponent<StickmanGeneralController>(); s && !s->IsDead())
      if (const auto at = Drawn(*cam, screen, *e, "chest")) v.enemies.push_back(*at);
  return v;
}

std::optional<glm::vec2> ScreenSwipe(const ScreenView& view) {
  const glm::vec2* nearest = nullptr;
  float best = 1e30f;
  for (const glm::vec2& e : view.enemies) {
    const float d = glm::length(OnIce(e - view.chest));
    if (d < best) best = d, nearest = &e;
  }
  if (!nearest) return std::nullopt;
  const glm::vec2 right = OnIce(view.rightShoulder - view.leftShoulder);
  if (glm::length(right) < 1e-3f) return std::nullopt;
  const glm::vec2 r = glm::normalize(right);
  const glm::vec2 forward{-r.y, r.x};  // a quarter turn anticlockwise from its right, on the ice
  const glm::vec2 to = OnIce(*nearest - view.chest);
  // A swipe's direction is the move's in the fighter's own frame: right is its right, down the
  // screen is its forward.
  const glm::vec2 swipe{glm::dot(to, r), -glm::dot(to, forward)};
  return glm::length(swipe) > 1e-4f ? std::optional(glm::normalize(swipe)) : std::nullopt;
}

}  // namespace fb::probe
