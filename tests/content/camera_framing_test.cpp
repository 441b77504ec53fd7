// How every shipped level looks through the main camera, on a phone held upright and on its
// side: from each camera position a fighter anywhere in the stretch that position serves is
// on screen and big enough to read, the level starts at the position of the player's start
// point with the player low and its enemies above, and the slow-motion close-up shows a
// struck body large but whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "camera/camera_controller.h"
#include "camera/camera_trigger.h"
#include "fighter/stickman_general_controller.h"
#include "game/level_settings.h"
#include "platform/app/app_options.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "support/scene_fixture.h"

namespace fb {
namespace {

// A stickman's body is a capsule this tall standing on the ice.
constexpr float FIGHTER_HEIGHT = 1.8f;
// Keep a fighter this fraction of the screen clear of every edge.
constexpr float MARGIN = 0.02f;

struct Screen {
  int width, height;
  // The smallest share of the screen's height a standing fighter may take.
  float minFighterHeight;
};

struct LevelChoice {
  const char* name;
  int type, index;
};

struct Shot {
  glm::vec2 feet, head;  // fractions of the screen, from the bottom-left
  bool inFront;
};

Shot Look(const Camera& cam, glm::vec2 screen, glm::vec3 feet) {
  glm::vec3 f = cam.WorldToScreenPoint(feet);
  glm::vec3 h = cam.WorldToScreenPoint(feet + glm::vec3(0, FIGHTER_HEIGHT, 0));
  return {glm::vec2(f) / screen, glm::vec2(h) / screen, f.z > 0 && h.z > 0};
}

bool OnScreen(glm::vec2 p) {
  return p.x > MARGIN && p.x < 1 - MARGIN && p.y > MARGIN && p.y < 1 - MARGIN;
}

// The stretch of floor along z in which the camera can stand at position i: from where the
// player leaves trigger i forward (or could come back to it) to where it leaves trigger i + 1.
// The z of a trigger volume's near (side -1) or far (side +1) face.
float Face(const CameraTrigger& t, float side) {
  const Entity& e = t.GetEntity();
  return e.GetTransform().Position().z + side * e.GetComponent<BoxCollider>()->Size().z * 0.5f;
}

glm::vec2 Stretch(const std::vector<Ref<CameraTrigger>>& triggers, size_t i, float halfLength) {
  const float inside = halfLength - 0.5f;
  float from = i == 0 ? -inside : std::max(-inside, Face(*triggers[i], -1));
  float to = i + 1 == triggers.size() ? inside : std::min(inside, Face(*triggers[i + 1], +1));
  return {from, to};
}

constexpr LevelChoice SHIPPED_LEVELS[] = {{"level 1", 0, 0}, {"level 2", 0, 1}, {"level 3", 0, 2}, {"level 4", 0, 3},
                                          {"level 5", 0, 4}, {"idle", 1, 0},    {"arena", 2, 0}};

void ChooseLevel(SettingsStore& s, const LevelChoice& level) {
  s.SetInt(GameController::LEVEL_TYPE_SELECTED_PREF_KEY, level.type);
  s.SetInt(GameController::CURRENT_LEVEL_PREF_KEY, level.index);
}

TEST(CameraFraming, EveryShippedLevelShowsTheFightFromEachPosition) {
  const Screen screens[] = {{540, 1170, 0.075f}, {1080, 2340, 0.075f}, {1170, 540, 0.10f}};
  for (const LevelChoice& level : SHIPPED_LEVELS) {
    test::SceneGame g({}, [&](SettingsStore& s) { ChooseLevel(s, level); });
    GameController& gc = g.Gc();
    LevelSettings* ls = gc.CurrentLevelSettings();
    ASSERT_NE(ls, nullptr) << level.name;
    CameraController* rig = CameraController::OfMainCamera(g.engine);
    ASSERT_NE(rig, nullptr);
    Camera& cam = *rig->GetCamera();
    const auto& triggers = ls->cameraTriggers;
    // The arena's half length, from its far wall.
    Entity* farWall = ls->GetEntity().FindChild("WallFar");
    ASSERT_NE(farWall, nullptr);
    const float halfLength = farWall->GetTransform().Position().z - farWall->GetTransform().LocalScale().z * 0.5f;

    // The player is created at the origin; the start position must be the one that serves it,
    // or the first trigger exit would move the camera somewhere unexpected.
    const size_t start = static_cast<size_t>(ls->startCameraPositionIndex);
    if (start > 0) {
      EXPECT_LT(Face(*triggers[start], -1), 0.0f) << level.name << ": the start is short of its own trigger";
    }
    if (start + 1 < triggers.size()) {
      EXPECT_GT(Face(*triggers[start + 1], +1), 0.0f) << level.name << ": the start is past the next trigger";
    }

    for (const Screen& sc : screens) {
      SCOPED_TRACE(testing::Message() << level.name << " on " << sc.width << "x" << sc.height);
      g.engine.screenSize = {sc.width, sc.height};
      rig->InitializeCamera(gc.PlayerObject(), triggers, ls->startCameraPositionIndex);
      const glm::vec2 screen(sc.width, sc.height);

      // The start: the player low on the screen, every enemy on screen above its feet.
      const Shot player = Look(cam, screen, {0, 0.6f, 0});
      EXPECT_TRUE(player.inFront && OnScreen(player.feet) && OnScreen(player.head));
      EXPECT_LT(player.head.y, 0.55f) << "the player stands in the lower half";
      EXPECT_GT(player.head.y - player.feet.y, sc.minFighterHeight);
      for (const auto& enemy : ls->enemies) {
        const Shot e = Look(cam, screen, enemy->GetTransform().Position());
        EXPECT_TRUE(e.inFront && OnScreen(e.feet) && OnScreen(e.head)) << enemy->GetEntity().Name();
        EXPECT_GT(e.feet.y, player.feet.y) << enemy->GetEntity().Name();
      }

      // Every position shows a fighter anywhere across the middle of its stretch.
      for (size_t i = 0; i < triggers.size(); ++i) {
        rig->GetTransform().SetPosition(triggers[i]->CameraPosition());
        const glm::vec2 stretch = Stretch(triggers, i, halfLength);
        ASSERT_LT(stretch.x, stretch.y) << "position " << i;
        for (float z = stretch.x; z <= stretch.y + 1e-3f; z += (stretch.y - stretch.x) / 4) {
          for (float x : {-2.0f, 0.0f, 2.0f}) {
            const Shot s = Look(cam, screen, {x, 0.6f, z});
            EXPECT_TRUE(s.inFront && OnScreen(s.feet) && OnScreen(s.head))
                << "position " << i << " fighter at " << x << ", " << z << ": feet " << s.feet.x << ", "
                << s.feet.y << " head " << s.head.x << ", " << s.head.y;
            EXPECT_GT(s.head.y - s.feet.y, sc.minFighterHeight) << "position " << i << " at " << x << ", " << z;
          }
        }
      }

      // In slow motion a struck body fills a fixed share of the view's height: a close-up,
      // with room around the body for the pieces and the blood.
      const float share = FIGHTER_HEIGHT / rig->InitHeightAtDistForSlomo();
      EXPECT_GT(share, 0.2f);
      EXPECT_LT(share, 0.5f);
    }
  }
}

TEST(CameraFraming, WalkingBackAndForthThroughTheGateMovesTheCameraBetweenPositions) {
  // The real level's trigger volumes, the player's body and the rig together: sliding back
  // past the gate glides the camera to the back position, sliding forward again returns it.
  // (Leaving the last trigger forward never moves the camera, so the main position is listed
  // both for the gate and for the stretch beyond it.)
  for (const LevelChoice& level : SHIPPED_LEVELS) {
    SCOPED_TRACE(level.name);
    test::SceneGame g({}, [&](SettingsStore& s) { ChooseLevel(s, level); });
    GameController& gc = g.Gc();
    LevelSettings* ls = gc.CurrentLevelSettings();
    ASSERT_NE(ls, nullptr);
    ASSERT_GE(ls->cameraTriggers.size(), 3u);
    CameraController* rig = CameraController::OfMainCamera(g.engine);
    RigidBody* body = gc.PlayerObject()->GetComponent<RigidBody>();
    const glm::vec3 back = ls->cameraTriggers[0]->CameraPosition();
    const glm::vec3 start = ls->cameraTriggers[1]->CameraPosition();
    EXPECT_EQ(rig->GetTransform().Position(), ls->cameraTriggers[ls->startCameraPositionIndex]->CameraPosition());
    EXPECT_EQ(rig->GetTransform().Position(), start) << "the level starts at the main position";

    auto slide = [&](float vz, float untilZ) {
      for (int i = 0; i < 600; ++i) {
        const float z = body->GetEntity().GetTransform().Position().z;
        if (vz < 0 ? z < untilZ : z > untilZ) break;
        body->SetVelocity({0, 0, vz});
        g.Frames(1);
      }
      body->SetVelocity({0, 0, 0});
    };
    slide(-4, -4.0f);
    EXPECT_EQ(rig->targetPosition, back);
    g.Seconds(1.5f);
    EXPECT_FALSE(rig->IsChangingPosition());
    EXPECT_LT(glm::distance(rig->GetTransform().Position(), back), 1.0f);

    slide(4, 0.5f);
    EXPECT_EQ(rig->targetPosition, start);
    g.Seconds(1.5f);
    EXPECT_LT(glm::distance(rig->GetTransform().Position(), start), 1.0f);
  }
}

TEST(CameraFraming, AKillInSlowMotionKeepsTheStruckBodyInTheMiddleThenRestoresTheView) {
  // Level 1's dummy struck by a downward swipe, with slow motion on every kill: while it
  // lasts the camera looks straight at a bone of the dummy from above the body, and afterwards
  // it is back at its position, angle and field of view.
  AppOptions opt;
  opt.start = true;
  test::SceneGame g(opt, [](SettingsStore& s) { s.SetFloat(GameController::SLOMO_PROBABILITY_PREF_KEY, 1.0f); });
  CameraController* rig = CameraController::OfMainCamera(g.engine);
  ASSERT_NE(rig, nullptr);
  Camera& cam = *rig->GetCamera();
  const glm::vec3 restPosition = rig->GetTransform().Position();
  const float restFov = cam.fieldOfView;
  LevelSettings* ls = g.Gc().CurrentLevelSettings();
  ASSERT_FALSE(ls->enemies.empty());
  Entity* dummy = &ls->enemies[0]->GetEntity();
  std::vector<Entity*> bones;
  for (std::vector<Entity*> open{dummy}; !open.empty();) {
    Entity* e = open.back();
    open.pop_back();
    for (Entity* c : e->Children()) open.push_back(c);
    if (e->CompareTag(StickmanGeneralController::ENEMY_RAGDOLL_BONE_TAG)) bones.push_back(e);
  }
  ASSERT_FALSE(bones.empty());

  g.Swipe({270, 600}, {270, 400});
  int slowFrames = 0;
  for (int i = 0; i < 600 && (slowFrames == 0 || rig->IsSlomo()); ++i) {
    g.Frames(1);
    if (!rig->IsSlomo()) continue;
    ++slowFrames;
    // The bone at the middle of the view is the followed one; the camera stands above it.
    float best = 0;
    glm::vec3 followed(0);
    for (Entity* b : bones) {
      const glm::vec3 to = glm::normalize(b->GetTransform().Position() - rig->GetTransform().Position());
      const float d = glm::dot(to, rig->GetTransform().Forward());
      if (d > best) best = d, followed = b->GetTransform().Position();
    }
    EXPECT_GT(best, 0.9999f) << "frame " << i << ": a bone of the struck body is dead ahead";
    const float above = rig->GetTransform().Position().y - followed.y;
    EXPECT_GE(above, 0.2f - 1e-3f);
    EXPECT_LE(above, 4.0f + 1e-3f);
    const float viewHeight =
        Camera::FrustumHeightAtDistance(glm::distance(rig->GetTransform().Position(), followed), cam.fieldOfView);
    EXPECT_NEAR(viewHeight, rig->InitHeightAtDistForSlomo(), 1e-3f) << "the dolly zoom holds the body's size";
  }
  // The close-up lasts 0.4 s of scaled time, at a quarter speed 1.6 s: 192 frames.
  EXPECT_EQ(slowFrames, 192) << "the kill started slow motion";
  EXPECT_FALSE(rig->IsSlomo());
  EXPECT_EQ(rig->GetTransform().Position(), restPosition);
  EXPECT_NEAR(glm::abs(glm::dot(rig->GetTransform().Rotation(), rig->CameraAngleNormal)), 1.0f, 1e-5f);
  EXPECT_NEAR(cam.fieldOfView, restFov, 1e-3f);
}

}  // namespace
}  // namespace fb
