#pragma once
// Camera component: looks along its entity's forward (+z) with its up, and draws the layers
// in its culling mask into its viewport. Several cameras draw in ascending `depth`; a camera
// that clears depth only draws on top of the ones before it. Screen points are pixels from
// the bottom-left of the whole screen (engine.screenSize), so a camera with a smaller
// viewport maps into its own part of the screen; the z of a screen point is the distance in
// front of the camera along its forward, in metres.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/render/camera_ray.h"

namespace fb {

enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };

// Normalised to the screen: (0, 0) bottom-left, (1, 1) top-right.
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;   // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  float depth = 0;             // lower draws first
  uint32_t cullingMask = 0xffffffffu;  // bit n: entities on layer n
  CameraClear clearFlags = CameraClear::Sky;
  Color backgroundColor = Color::Hex(0x31394a);
  ViewportRect viewportRect;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in metres
  // Draws at the screen's own resolution whatever the render scale, after the scaled cameras'
  // picture is stretched over the screen: for a small inset (a menu's stage) that costs little
  // and must stay sharp.
  bool fullResolution = false;

  // The tag of the scene's main camera.
  static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

  // The first enabled camera on an active entity tagged MAIN_CAMERA_TAG (in the order the
  // cameras were enabled), or null.
  static Camera* Main(Engine& engine);

  glm::mat4 ViewMatrix() const;        // world to the renderer's eye space (z flipped)
  glm::mat4 ProjectionMatrix() const;  // aspect from the viewport in engine.screenSize
  float Aspect() const;
  // The viewport in pixels: x, y, width, height.
  glm::ivec4 PixelRect() const;

  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  // (x, y) pixels and z metres in front of the camera to a world point.
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
  // From the camera through the pixel (on the near plane for orthographic cameras).
  CameraRay ScreenPointToRay(glm::vec2 screen) const;

  // Height of the view at `distance` for a vertical field of view: 2·d·tan(fov/2).
  static float FrustumHeightAtDistance(float distance, float fieldOfViewDegrees);
  // The vertical field of view (degrees) that shows `height` at `distance`.
  static float FOVForHeightAndDistance(float height, float distance);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace fb
