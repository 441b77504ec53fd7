/*
 * Maps between world space, a camera's own frame and screen pixels, and supplies the matrices the
 * renderer draws with. Point conversions skip those matrices: they work in a z-forward frame,
 * scale by the view's half height and aspect, then place the result in the pixel rectangle. Rays
 * are built on the screen-to-world conversion. Enabling a camera registers it with the render
 * module, whose list the main-camera lookup searches.
 */
#include "platform/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/math_util.h"
#include "platform/render/render_module.h"

namespace fb {

namespace {

// World to the camera's own frame (x right, y up, z forward), ignoring scale.
glm::mat4 WorldToCamera(const Transform& t) {
  glm::mat4 m = glm::mat4_cast(glm::inverse(t.Rotation()));
  // Translation is applied first, then the inverse rotation; swapping them would turn the view
  // about the world origin.
  return glm::translate(m, -t.Position());
}

}  // namespace

Camera* Camera::Main(Engine& engine) {
  RenderModule* rm = engine.GetModule<RenderModule>();
  if (!rm) return nullptr;
  for (Camera* c : rm->Cameras())
    if (c->IsActiveAndEnabled() && c->GetEntity().CompareTag(MAIN_CAMERA_TAG)) return c;
  return nullptr;
}

glm::ivec4 Camera::PixelRect() const {
  glm::vec2 s = GetEngine().screenSize;
  int x = static_cast<int>(std::lround(viewportRect.x * s.x));
  int y = static_cast<int>(std::lround(viewportRect.y * s.y));
  // Rounding both edges and subtracting makes neighbouring viewports meet: on a 1001-pixel screen,
  // halves get 501 and 500 pixels, without a gap or overlap.
  int w = static_cast<int>(std::lround((viewportRect.x + viewportRect.width) * s.x)) - x;
  int h = static_cast<int>(std::lround((viewportRect.y + viewportRect.height) * s.y)) - y;
  return {x, y, std::max(w, 0), std::max(h, 0)};
}

float Camera::Aspect() const {
  glm::vec2 s = GetEngine().screenSize;
  float w = viewportRect.width * s.x, h = viewportRect.height * s.y;
  // An empty viewport gives 1, which keeps later divisions by the aspect finite.
  return (w > 0 && h > 0) ? w / h : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
  // The renderer's eye space is right-handed and looks down -z: mirroring z here keeps +x on
  // the right of the picture.
  return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * WorldToCamera(GetTransform());
}

glm::mat4 Camera::ProjectionMatrix() const {
  float a = Aspect();
  if (orthographic) return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize, nearClip, farClip);
  return glm::perspective(fieldOfView * DEG2RAD, a, nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  glm::vec4 c = WorldToCamera(GetTransform()) * glm::vec4(world, 1);
  glm::vec2 ndc;
  float a = Aspect();
  if (orthographic) {
    ndc = glm::vec2(c.x / (orthographicSize * a), c.y / orthographicSize);
  } else {
    float t = std::tan(fieldOfView * 0.5f * DEG2RAD);
    // Keeps a point in the camera's plane from dividing by zero. Points behind keep their negative
    // z, which mirrors x and y, so callers must check the returned z.
    float z = std::abs(c.z) < 1e-12f ? 1e-12f : c.z;
    ndc = glm::vec2(c.x / (z * t * a), c.y / (z * t));
  }
  glm::vec4 r = PixelRect();
  return {r.x + (ndc.x * 0.5f + 0.5f) * r.z, r.y + (ndc.y * 0.5f + 0.5f) * r.w, c.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
  glm::vec4 r = PixelRect();
  // An empty rectangle maps to its centre, since 0.5 * 2 - 1 is 0.
  glm::vec2 ndc((r.z > 0 ? (screen.x - r.x) / r.z : 0.5f) * 2 - 1, (r.w > 0 ? (screen.y - r.y) / r.w : 0.5f) * 2 - 1);
  float a = Aspect();
  glm::vec3 c;
  if (orthographic) {
    c = {ndc.x * orthographicSize * a, ndc.y * orthographicSize, screen.z};
  } else {
    float h = screen.z * std::tan(fieldOfView * 0.5f * DEG2RAD);
    c = {ndc.x * h * a, ndc.y * h, screen.z};
  }
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * c;
}

CameraRay Camera::ScreenPointToRay(glm::vec2 screen) const {
  const Transform& t = GetTransform();
  if (orthographic) return {ScreenToWorldPoint({screen, nearClip}), t.Forward()};
  // Any positive depth gives the same direction; zero would return the camera's position and leave
  // nothing to normalise.
  glm::vec3 p = ScreenToWorldPoint({screen, 1.0f});
  return {t.Position(), glm::normalize(p - t.Position())};
}

float Camera::FrustumHeightAtDistance(float distance, float fieldOfViewDegrees) {
  return 2.0f * distance * std::tan(fieldOfViewDegrees * 0.5f * DEG2RAD);
}

float Camera::FOVForHeightAndDistance(float height, float distance) {
  // Inverts FrustumHeightAtDistance: height 2 at distance 1 gives 2 * atan(1), or 90 degrees.
  return 2.0f * std::atan(height * 0.5f / distance) * RAD2DEG;
}

void Camera::OnEnable() { RenderModule::Install(GetEngine()).Register(this); }

void Camera::OnDisable() {
  if (auto* rm = GetEngine().GetModule<RenderModule>()) rm->Unregister(this);
}

}  // namespace fb
