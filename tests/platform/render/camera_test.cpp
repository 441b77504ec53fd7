// Camera projections without a GL context: screen/world round trips, the handedness of the
// picture, rays and the field-of-view helpers.
#include <gtest/gtest.h>

#include "platform/core/math_util.h"
#include "render_fixture.h"

namespace fb::test {
namespace {

struct CameraCase {
  const char* name;
  glm::vec3 position, target;
  float fov;
  bool orthographic;
  // Position and size as fractions of the surface, measured from the lower left corner; left
  // empty, it keeps the type's default.
  ViewportRect rect;
};

const CameraCase CAMERAS[] = {
    {"game view", {0, 5, -10}, {0, 0, 0}, 60, false, {}},
    {"narrow, tilted, from the side", {7, 2, 3}, {-1, 0.5f, -2}, 22, false, {}},
    {"inset viewport", {0, 1, -4}, {0, 1, 0}, 40, false, {0.6f, 0.1f, 0.3f, 0.25f}},
    {"orthographic", {0, 10, -1}, {0, 0, 0}, 60, true, {}},
};

// All of these lie in front of all four cameras, which keeps the divisor w in the projection
// positive. Some fall outside the picture, so the conversions must also work beyond the viewport's
// edges.
const glm::vec3 POINTS[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 1}, {2.5f, -1, -2}, {0.1f, 0.2f, 8}};

class CameraMath : public RenderTest {
 protected:
  // The fields are set after AddCamera has placed and aimed the camera, so the position and target
  // of a case hold whatever its projection is.
  Camera* Make(const CameraCase& k) {
    Camera* c = AddCamera(k.position, k.target, k.name);
    c->fieldOfView = k.fov;
    c->orthographic = k.orthographic;
    c->viewportRect = k.rect;
    return c;
  }
};

TEST_F(CameraMath, WorldToScreenAndBackIsTheIdentity) {
  for (const CameraCase& k : CAMERAS) {
    SCOPED_TRACE(k.name);
    Camera* c = Make(k);
    for (glm::vec3 p : POINTS) {
      glm::vec3 s = c->WorldToScreenPoint(p);
      // The way back is possible because s keeps the depth in z; x and y alone would only give a
      // line.
      glm::vec3 back = c->ScreenToWorldPoint(s);
      EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f) << "point " << p.x << "," << p.y << "," << p.z;
      // The z of a screen point is the distance along the camera's forward.
      EXPECT_NEAR(s.z, glm::dot(p - k.position, c->GetTransform().Forward()), 1e-4f);
    }
    c->GetEntity().SetActive(false);
  }
}

TEST_F(CameraMath, ProjectionMatchesTheMatricesTheRendererUses) {
  for (const CameraCase& k : CAMERAS) {
    SCOPED_TRACE(k.name);
    Camera* c = Make(k);
    glm::ivec4 r = c->PixelRect();
    for (glm::vec3 p : POINTS) {
      // Repeats the projection by hand from the camera's two matrices, so the screen helpers
      // cannot drift apart from them.
      glm::vec4 clip = c->ProjectionMatrix() * c->ViewMatrix() * glm::vec4(p, 1);
      glm::vec2 ndc = glm::vec2(clip) / clip.w;
      glm::vec3 s = c->WorldToScreenPoint(p);
      // Maps -1..1 to the pixel rectangle, whose z and w are width and height: an ndc of 0 lands
      // in the middle of the rectangle. Adding r.x and r.y is what makes the inset viewport come
      // out right.
      EXPECT_NEAR(s.x, r.x + (ndc.x + 1) * 0.5f * r.z, 1e-2f);
      EXPECT_NEAR(s.y, r.y + (ndc.y + 1) * 0.5f * r.w, 1e-2f);
    }
    c->GetEntity().SetActive(false);
  }
}

TEST_F(CameraMath, PlusXIsOnTheRightAndUpIsUp) {
  Camera* c = AddCamera({0, 5, -10}, {0, 0, 0});
  glm::vec3 centre = c->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, W / 2.0f, 1e-3f);
  EXPECT_NEAR(centre.y, H / 2.0f, 1e-3f);
  // The camera is 5 up and 10 back, so the depth of the origin is the square root of 25 + 100,
  // about 11.18.
  EXPECT_NEAR(centre.z, std::sqrt(125.0f), 1e-4f);
  EXPECT_GT(c->WorldToScreenPoint({1, 0, 0}).x, centre.x);
  EXPECT_GT(c->WorldToScreenPoint({0, 1, 0}).y, centre.y);
  // The top edge of the view at distance d is d·tan(fov/2) above the axis.
  Camera* flat = AddCamera({0, 0, 0}, {0, 0, 1}, "Flat", false);
  // 30 degrees is half of a 60 degree field of view. At distance 10 the edge is about 5.77 above
  // the axis and must map to the full height H.
  EXPECT_NEAR(flat->WorldToScreenPoint({0, 10 * std::tan(30 * DEG2RAD), 10}).y, H, 1e-2f);
}

TEST_F(CameraMath, RayThroughAPixelPassesThroughItsWorldPoints) {
  for (const CameraCase& k : CAMERAS) {
    SCOPED_TRACE(k.name);
    Camera* c = Make(k);
    for (glm::vec2 px : {glm::vec2(W / 2.0f, H / 2.0f), glm::vec2(10, 200), glm::vec2(150, 5)}) {
      CameraRay ray = c->ScreenPointToRay(px);
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      // A second point of the same pixel, 7 units deep, found without using the ray.
      glm::vec3 far = c->ScreenToWorldPoint({px, 7.0f});
      glm::vec3 along = far - ray.origin;
      // With a unit direction, the length of the cross product is the distance of the point from
      // the ray's line. It is also zero for a point behind the origin, hence the sign check that
      // follows.
      EXPECT_NEAR(glm::length(glm::cross(along, ray.direction)), 0.0f, 1e-3f);
      EXPECT_GT(glm::dot(along, ray.direction), 0.0f);
    }
    c->GetEntity().SetActive(false);
  }
}

TEST(CameraFov, HelpersMatchKnownValuesAndInvertEachOther) {
  // The height is 2 * d * tan(fov / 2): 20 * tan(30°) = 11.547, and 2 * tan(45°) = 2 in the next
  // line.
  EXPECT_NEAR(Camera::FrustumHeightAtDistance(10, 60), 11.547f, 1e-3f);
  EXPECT_NEAR(Camera::FrustumHeightAtDistance(1, 90), 2.0f, 1e-5f);
  EXPECT_NEAR(Camera::FOVForHeightAndDistance(2, 1), 90.0f, 1e-4f);
  for (float fov : {10.0f, 35.0f, 60.0f, 100.0f, 150.0f})
    for (float d : {0.5f, 4.0f, 30.0f})
      EXPECT_NEAR(Camera::FOVForHeightAndDistance(Camera::FrustumHeightAtDistance(d, fov), d), fov, 1e-3f);
}

TEST_F(RenderTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveEntity) {
  // With no camera at all the answer is null.
  EXPECT_EQ(Camera::Main(*engine), nullptr);
  // This camera is created first but carries no tag, so it must not win over A.
  AddCamera({0, 0, 0}, {0, 0, 1}, "Untagged", false);
  Camera* a = AddCamera({0, 0, 0}, {0, 0, 1}, "A");
  Camera* b = AddCamera({0, 0, 0}, {0, 0, 1}, "B");
  EXPECT_EQ(Camera::Main(*engine), a);
  a->SetEnabled(false);
  EXPECT_EQ(Camera::Main(*engine), b);
  b->GetEntity().SetActive(false);
  EXPECT_EQ(Camera::Main(*engine), nullptr);
  // Enabling A again brings back its place, although B was main in the meantime.
  a->SetEnabled(true);
  EXPECT_EQ(Camera::Main(*engine), a);
  // No tick runs between the request and the check, so the lookup itself has to skip an entity
  // waiting to be destroyed.
  engine->Destroy(&a->GetEntity());
  EXPECT_EQ(Camera::Main(*engine), nullptr) << "a camera whose destruction is requested is gone";
}

}  // namespace
}  // namespace fb::test
