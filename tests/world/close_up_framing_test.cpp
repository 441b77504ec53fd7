// The slow-motion close-up frames the fight: over seeded rounds of the first levels and the
// arena, in an upright, a wide and a square window, every close-up keeps the struck body's
// head and chest inside the main camera's view from its first frame to its last, and no bone
// of a fighter and no slash band ever fills half the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "camera/camera_controller.h"
#include "fighter/stickman_animator.h"
#include "fighter/stickman_general_controller.h"
#include "game/game_controller.h"
#include "game/level_settings.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "slash/slash_mesh_controller.h"
#include "support/scene_fixture.h"

namespace fb {
namespace {

using SGC = StickmanGeneralController;

bool InView(const Camera& cam, glm::ivec2 screen, glm::vec3 p) {
  const glm::vec3 s = cam.WorldToScreenPoint(p);
  return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= static_cast<float>(screen.x) && s.y <= static_cast<float>(screen.y);
}

// The main camera's eye: points in its own frame (x right, y up, z ahead, metres) and the
// half-extents of its view one metre ahead.
struct Eye {
  glm::vec3 pos, right, up, ahead;
  float halfX, halfY, nearClip;
  explicit Eye(const Camera& cam) {
    const Transform& t = cam.GetEntity().GetTransform();
    pos = t.Position();
    right = t.Right();
    up = t.Up();
    ahead = t.Forward();
    halfY = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
    halfX = halfY * cam.Aspect();
    nearClip = cam.nearClip;
  }
  glm::vec3 Local(glm::vec3 w) const {
    const glm::vec3 d = w - pos;
    return {glm::dot(d, right), glm::dot(d, up), glm::dot(d, ahead)};
  }
  // On the frame: -1 to 1 across and up.
  glm::vec2 OnFrame(glm::vec3 local) const { return {local.x / (local.z * halfX), local.y / (local.z * halfY)}; }
};

using Outline = std::vector<glm::vec2>;

float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex hull of the points, anticlockwise.
Outline Hull(Outline p) {
  std::sort(p.begin(), p.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return p;
  Outline h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  h.resize(k - 1);
  return h;
}

// The share of the frame that a convex outline covers once cut to the frame.
float FrameShare(Outline poly) {
  // Each side of the frame in turn: x <= 1, x >= -1, y <= 1, y >= -1.
  for (int side = 0; side < 4 && !poly.empty(); ++side) {
    auto inside = [&](glm::vec2 q) { return (side & 1 ? -1.0f : 1.0f) * q[side / 2] <= 1.0f; };
    Outline out;
    for (size_t i = 0; i < poly.size(); ++i) {
      const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
      if (inside(a)) out.push_back(a);
      if (inside(a) != inside(b)) {
        const float edge = side & 1 ? -1.0f : 1.0f;
        const float t = (edge - a[side / 2]) / (b[side / 2] - a[side / 2]);
        out.push_back(a + (b - a) * t);
      }
    }
    poly = std::move(out);
  }
  float area = 0;
  for (size_t i = 0; i < poly.size(); ++i) area += Cross({0, 0}, poly[i], poly[(i + 1) % poly.size()]);
  return std::abs(area) * 0.5f / 4.0f;
}

// The outline of a ball on the frame, traced round its rim as the eye sees it; a ball that
// reaches the near plane fills the frame.
bool AddBall(const Eye& e, glm::vec3 c, float r, Outline& out) {
  if (c.z + r < e.nearClip) return true;
  if (c.z - r < e.nearClip) return false;
  const glm::vec3 sight = glm::normalize(c);
  const glm::vec3 a = glm::normalize(glm::cross(sight, std::abs(sight.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
  const glm::vec3 b = glm::cross(sight, a);
  // The rim the eye sees lies nearer than the centre and a little wider than r.
  const float l = glm::length(c), rim = r * l / std::sqrt(std::max(1e-6f, l * l - r * r));
  for (int i = 0; i < 16; ++i) {
    const float t = static_cast<float>(i) * 0.39269908f;
    out.push_back(e.OnFrame(c + (a * std::cos(t) + b * std::sin(t)) * rim));
  }
  return true;
}

// The share of the frame that a collider's picture covers.
float ShapeShare(const Eye& e, const Collider& col) {
  const Transform& t = col.GetEntity().GetTransform();
  const glm::vec3 scale = glm::abs(t.LossyScale());
  Outline pts;
  bool ahead = true;
  if (auto* s = dynamic_cast<const SphereCollider*>(&col)) {
    ahead = AddBall(e, e.Local(t.TransformPoint(s->Center())), s->Radius() * std::max({scale.x, scale.y, scale.z}), pts);
  } else if (auto* c = dynamic_cast<const CapsuleCollider*>(&col)) {
    const float r = c->Radius() * std::max(scale.x, scale.z);
    const float shaft = std::max(0.0f, c->Height() * scale.y * 0.5f - r);
    const glm::vec3 mid = t.TransformPoint(c->Center()), axis = glm::normalize(t.Up());
    ahead = AddBall(e, e.Local(mid + axis * shaft), r, pts) && AddBall(e, e.Local(mid - axis * shaft), r, pts);
  } else if (auto* box = dynamic_cast<const BoxCollider*>(&col)) {
    // The corners ahead of the near plane and the edges' crossings of it outline the picture.
    glm::vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 k((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
      corner[i] = e.Local(t.TransformPoint(box->Center() + k * box->Size()));
    }
    for (int i = 0; i < 8; ++i) {
      if (corner[i].z >= e.nearClip) pts.push_back(e.OnFrame(corner[i]));
      for (int bit = 1; bit < 8; bit <<= 1) {
        const glm::vec3 p = corner[i], q = corner[i | bit];
        if ((i & bit) == 0 && (p.z - e.nearClip) * (q.z - e.nearClip) < 0)
          pts.push_back(e.OnFrame(p + (q - p) * ((e.nearClip - p.z) / (q.z - p.z))));
      }
    }
  }
  if (!ahead) return 1.0f;
  return pts.size() < 3 ? 0.0f : FrameShare(Hull(std::move(pts)));
}

TEST(CloseUpFraming, EveryCloseUpKeepsTheStruckBodyInViewAndNothingFillsHalfTheFrame) {
  struct Round {
    int type, index;
  } rounds[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {2, 0}};
  const glm::ivec2 screens[] = {{540, 1170}, {1600, 900}, {1000, 1000}};
  int closeUps = 0;
  for (const Round& r : rounds)
    for (glm::ivec2 screen : screens)
      for (uint32_t seed = 1; seed <= 2; ++seed) {
        SCOPED_TRACE(testing::Message() << "level type " << r.type << " index " << r.index << ", " << screen.x << "x"
                                        << screen.y << ", seed " << seed);
        AppOptions opt;
        opt.start = true;
        opt.seed = seed;
        test::SceneGame g(opt, [&](SettingsStore& s) {
          s.SetFloat(GameController::SLOMO_PROBABILITY_PREF_KEY, 1.0f);
          s.SetInt(GameController::LEVEL_TYPE_SELECTED_PREF_KEY, r.type);
          s.SetInt(GameController::CURRENT_LEVEL_PREF_KEY, r.index);
          s.SetInt(GameController::MAX_AVAILABLE_LEVEL_PREF_KEY, r.index);
        });
        g.engine.screenSize = screen;
        GameController& gc = g.Gc();
        CameraController* rig = CameraController::OfMainCamera(g.engine);
        LevelSettings* ls = gc.CurrentLevelSettings();
        rig->InitializeCamera(gc.PlayerObject(), ls->cameraTriggers, ls->startCameraPositionIndex);
        const Camera& cam = *rig->GetCamera();
        const glm::vec2 mid(screen.x * 0.5f, screen.y * 0.5f);
        // Forward slashes from the middle of the screen until two close-ups have played.
        for (int tries = 0, seen = 0; tries < 40 && seen < 2 && gc.CurrentGameState != GameState::End; ++tries) {
          g.Swipe(mid + glm::vec2(0, 100), mid - glm::vec2(0, 100));
          for (int f = 0; f < 60 && !rig->IsSlomo(); ++f) g.Frames(1);
          if (!rig->IsSlomo()) continue;
          // The close-up follows a bone of the struck body; its chest and head are found from it.
          Entity* followed = rig->SlomoFollowed();
          ASSERT_NE(followed, nullptr);
          Transform* t = &followed->GetTransform();
          while (t && !t->GetEntity().GetComponent<SGC>()) t = t->Parent();
          ASSERT_NE(t, nullptr) << "the followed bone belongs to a stickman";
          const StickmanAnimator* body = t->GetEntity().GetComponent<SGC>()->GetAnimator();
          const Ref<Entity> chest = body->bones[StickmanAnimator::Chest], head = body->bones[StickmanAnimator::Head];
          ++seen;
          ++closeUps;
          // The first frame that loses the head or the chest, and the first that lets one bone
          // or a band fill half the frame, if any.
          int lost = -1, filled = -1;
          std::string what;
          for (int f = 0; f < 400 && rig->IsSlomo() && chest && head; ++f) {
            if (lost < 0 && !(InView(cam, screen, chest->GetTransform().Position()) &&
                              InView(cam, screen, head->GetTransform().Position())))
              lost = f;
            const Eye eye(cam);
            for (const auto& owned : g.engine.Entities()) {
              const SGC* fighter = owned->GetComponent<SGC>();
              if (!fighter || !owned->ActiveInHierarchy()) continue;
              if (const StickmanAnimator* a = fighter->GetAnimator())
                for (const Ref<Entity>& bone : a->bones)
                  if (bone)
                    if (const Collider* c = bone->GetComponent<Collider>()) {
                      const float k = ShapeShare(eye, *c);
                      if (filled < 0 && k > 0.5f) filled = f, what = bone->Name();
                    }
              // The band is wherever its one collider that is on stands.
              if (const SlashMeshController* band = fighter->GetSlashMeshController())
                for (const Ref<Collider>& c : band->colliders)
                  if (c && c->IsActiveAndEnabled()) {
                    const float k = ShapeShare(eye, *c);
                    if (filled < 0 && k > 0.5f) filled = f, what = "the band";
                  }
            }
            g.Frames(1);
          }
          EXPECT_EQ(lost, -1) << "frame " << lost << " of close-up " << seen << " shows the head or the chest no more";
          EXPECT_EQ(filled, -1) << "frame " << filled << " of close-up " << seen << ": " << what << " fills half the frame";
        }
      }
  EXPECT_GE(closeUps, 20);
}

}  // namespace
}  // namespace fb
