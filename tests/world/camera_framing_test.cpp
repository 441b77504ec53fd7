// How every shipped level looks through the main camera, on phones held upright and on their
// side and in a square window: the start shows the player low and large with every enemy
// above it, wherever the player goes the position the rig chooses shows it whole and large,
// the camera follows it to the back of the arena and forward again, and the slow-motion
// close-up never opens into a fish-eye.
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
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "support/scene_fixture.h"
#include "support/shipped_levels.h"

namespace fb {
namespace {

// A stickman's body is a capsule this tall standing on the ice.
constexpr float FIGHTER_HEIGHT = 1.8f;
// Keep a fighter this fraction of the screen clear of every edge.
constexpr float MARGIN = 0.02f;
// How far from the side walls and the end walls a fighter's feet stay: its body is 0.6 across.
constexpr float BODY_RADIUS = 0.3f, END_WALL_GAP = 0.4f;

struct Screen {
  int width, height;
  // The smallest share of the screen's height a standing fighter may take.
  float minFighterHeight;
};

using LevelChoice = test::ShippedRound;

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

// A phone held upright (two sizes of the same shape and a taller one), on its side, and a
// square window. Upright the player's fighter takes at least 15 % of the height.
constexpr Screen SCREENS[] = {{540, 1170, 0.15f}, {1080, 2340, 0.15f}, {1080, 2400, 0.15f}, {1170, 540, 0.15f},
                              {800, 800, 0.15f}};

void ChooseLevel(SettingsStore& s, const LevelChoice& level) {
  s.SetInt(GameController::LEVEL_TYPE_SELECTED_PREF_KEY, level.type);
  s.SetInt(GameController::CURRENT_LEVEL_PREF_KEY, level.index);
  s.SetInt(GameController::MAX_AVAILABLE_LEVEL_PREF_KEY, level.index);
}

// Slides the player's body along the lane at `x` until its feet pass `untilZ`, calling
// `look` every few frames with the camera position the rig has chosen.
template <class F>
void Slide(test::SceneGame& g, RigidBody& body, float x, float untilZ, F look) {
  const float vz = untilZ > body.GetTransform().Position().z ? 4.0f : -4.0f;
  for (int i = 0; i < 900; ++i) {
    const glm::vec3 p = body.GetTransform().Position();
    if (vz < 0 ? p.z < untilZ : p.z > untilZ) break;
    body.SetVelocity({(x - p.x) * 5.0f, 0, vz});
    g.Frames(1);
    if (i % 6 == 0) look();
  }
  body.SetVelocity({0, 0, 0});
}

TEST(CameraFraming, TheStartShowsThePlayerLowAndEveryEnemyAboveIt) {
  for (const LevelChoice& level : test::ShippedRounds(false)) {
    test::SceneGame g({}, [&](SettingsStore& s) { ChooseLevel(s, level); });
    GameController& gc = g.Gc();
    LevelSettings* ls = gc.CurrentLevelSettings();
    ASSERT_NE(ls, nullptr) << level.name;
    CameraController* rig = CameraController::OfMainCamera(g.engine);
    Camera& cam = *rig->GetCamera();
    for (const Screen& sc : SCREENS) {
      SCOPED_TRACE(testing::Message() << level.name << " on " << sc.width << "x" << sc.height);
      g.engine.screenSize = {sc.width, sc.height};
      rig->InitializeCamera(gc.PlayerObject(), ls->cameraTriggers, ls->startCameraPositionIndex);
      const glm::vec2 screen(sc.width, sc.height);
      const Shot player = Look(cam, screen, {0, 0.6f, 0});
      EXPECT_TRUE(player.inFront && OnScreen(player.feet) && OnScreen(player.head));
      EXPECT_LT(player.feet.y, 0.4f) << "the player stands low on the screen";
      EXPECT_GT(player.head.y - player.feet.y, sc.minFighterHeight);
      for (const auto& enemy : ls->enemies) {
        const Shot e = Look(cam, screen, enemy->GetTransform().Position());
        EXPECT_TRUE(e.inFront && OnScreen(e.feet) && OnScreen(e.head)) << enemy->GetEntity().Name();
        EXPECT_GT(e.feet.y, player.feet.y) << enemy->GetEntity().Name();
      }
    }
  }
}

TEST(CameraFraming, WideAndSquareWindowsShowThePlayerAtLeastAsTallAsAnUprightOneOfTheirHeight) {
  const glm::ivec2 wide[] = {{1600, 900}, {1000, 1000}, {3840, 2160}, {1024, 768}};
  for (const LevelChoice& level : test::ShippedRounds(true)) {
    test::SceneGame g({}, [&](SettingsStore& s) { ChooseLevel(s, level); });
    GameController& gc = g.Gc();
    LevelSettings* ls = gc.CurrentLevelSettings();
    CameraController* rig = CameraController::OfMainCamera(g.engine);
    Camera& cam = *rig->GetCamera();
    auto pixelsTall = [&](glm::ivec2 size) {
      g.engine.screenSize = size;
      rig->InitializeCamera(gc.PlayerObject(), ls->cameraTriggers, ls->startCameraPositionIndex);
      const Shot s = Look(cam, glm::vec2(size), {0, 0.6f, 0});
      return (s.head.y - s.feet.y) * static_cast<float>(size.y);
    };
    for (const glm::ivec2 size : wide) {
      SCOPED_TRACE(testing::Message() << level.name << " on " << size.x << "x" << size.y);
      const glm::ivec2 upright{size.y * 540 / 1170, size.y};
      EXPECT_GE(pixelsTall(size), pixelsTall(upright) * 0.999f);
    }
  }
}

TEST(CameraFraming, WhereverThePlayerGoesThePositionTheRigChoosesShowsItLarge) {
  // The player slides down the lane along each side and the middle, to the far wall and back
  // to the near one; at every moment the camera position the rig has chosen (or is gliding
  // to) shows it whole and large.
  for (const LevelChoice& level : test::ShippedRounds(true)) {
    test::SceneGame g({}, [&](SettingsStore& s) { ChooseLevel(s, level); });
    GameController& gc = g.Gc();
    LevelSettings* ls = gc.CurrentLevelSettings();
    CameraController* rig = CameraController::OfMainCamera(g.engine);
    Camera& cam = *rig->GetCamera();
    const float reach = level.level->halfWidth - BODY_RADIUS, end = level.level->halfLength - END_WALL_GAP;
    RigidBody& body = *gc.PlayerObject()->GetComponent<RigidBody>();
    for (const Screen& sc : {SCREENS[0], SCREENS[3], SCREENS[4]}) {
      g.engine.screenSize = {sc.width, sc.height};
      rig->InitializeCamera(gc.PlayerObject(), ls->cameraTriggers, ls->startCameraPositionIndex);
      const glm::vec2 screen(sc.width, sc.height);
      for (float x : {-reach, 0.0f, reach}) {
        SCOPED_TRACE(testing::Message() << level.name << " on " << sc.width << "x" << sc.height << " at x " << x);
        int bad = 0;
        auto look = [&] {
          const glm::vec3 at = rig->GetTransform().Position();
          rig->GetTransform().SetPosition(rig->targetPosition);
          const glm::vec3 feet = body.GetTransform().Position();
          const Shot s = Look(cam, screen, feet);
          const bool ok = s.inFront && OnScreen(s.feet) && OnScreen(s.head) && s.head.y - s.feet.y > sc.minFighterHeight;
          if (!ok && bad++ < 3)
            ADD_FAILURE() << "feet at " << feet.x << ", " << feet.z << " shown at " << s.feet.x << ", " << s.feet.y
                          << ", head at " << s.head.x << ", " << s.head.y;
          rig->GetTransform().SetPosition(at);
        };
        Slide(g, body, x, end, look);
        Slide(g, body, x, -end, look);
        Slide(g, body, x, 0.0f, look);
      }
    }
  }
}

TEST(CameraFraming, WalkingToTheBackAndForwardAgainMovesTheCameraBetweenPositions) {
  // The real level's trigger volumes, the player's body and the rig together: sliding back
  // to the near end of the lane glides the camera to the back position, sliding forward
  // again returns it to the start.
  for (const LevelChoice& level : test::ShippedRounds(true)) {
    SCOPED_TRACE(level.name);
    test::SceneGame g({}, [&](SettingsStore& s) { ChooseLevel(s, level); });
    GameController& gc = g.Gc();
    LevelSettings* ls = gc.CurrentLevelSettings();
    ASSERT_NE(ls, nullptr);
    CameraController* rig = CameraController::OfMainCamera(g.engine);
    RigidBody* body = gc.PlayerObject()->GetComponent<RigidBody>();
    const glm::vec3 back = ls->cameraTriggers[0]->CameraPosition();
    const glm::vec3 start = ls->cameraTriggers[ls->startCameraPositionIndex]->CameraPosition();
    EXPECT_EQ(rig->GetTransform().Position(), start);
    ASSERT_NE(back, start);

    auto nothing = [] {};
    Slide(g, *body, 0, -(level.level->halfLength - 0.5f), nothing);
    EXPECT_EQ(rig->targetPosition, back);
    g.Seconds(1.5f);
    EXPECT_FALSE(rig->IsChangingPosition());
    EXPECT_LT(glm::distance(rig->GetTransform().Position(), back), 1.0f);

    Slide(g, *body, 0, 0.3f, nothing);
    EXPECT_EQ(rig->targetPosition, start);
    g.Seconds(1.5f);
    EXPECT_LT(glm::distance(rig->GetTransform().Position(), start), 1.0f);
  }
}

TEST(CameraFraming, TheSlowMotionCloseUpSeldomOpensWide) {
  // Many seeded slow motions of the rig on every shipped level and screen shape. The camera
  // drifts between random offsets about the struck body, some of which pass close to it, and
  // the dolly zoom widens the view as it comes near to keep the body's size: the first
  // trigger's distance to its camera position sets that size so that the body reads, the
  // widest view of a typical close-up stays narrow and only the rare pass within about a unit
  // of the body opens it past 75 degrees.
  constexpr int SLOW_MOTIONS = 60;
  const std::vector<LevelChoice> levels = test::ShippedRounds(true);
  for (size_t li = 0; li < levels.size(); ++li) {
    const LevelChoice& level = levels[li];
    test::SceneGame g({}, [&](SettingsStore& s) { ChooseLevel(s, level); });
    GameController& gc = g.Gc();
    LevelSettings* ls = gc.CurrentLevelSettings();
    CameraController* rig = CameraController::OfMainCamera(g.engine);
    Camera& cam = *rig->GetCamera();
    Entity* bone = g.engine.CreateEntity("StruckBone");
    bone->GetTransform().SetPosition({0, 1.5f, 3});
    Time& time = g.engine.GetTime();
    for (const Screen& sc : SCREENS) {
      SCOPED_TRACE(testing::Message() << level.name << " on " << sc.width << "x" << sc.height);
      g.engine.screenSize = {sc.width, sc.height};
      rig->InitializeCamera(gc.PlayerObject(), ls->cameraTriggers, ls->startCameraPositionIndex);
      // The struck body fills most of the view's height.
      EXPECT_GT(rig->InitHeightAtDistForSlomo(), 0.6f * FIGHTER_HEIGHT);
      EXPECT_LT(rig->InitHeightAtDistForSlomo(), 1.2f * FIGHTER_HEIGHT);
      // Seeded by the round itself, so that adding levels leaves the others' draws alone.
      const uint32_t seedIndex = level.type == 0 ? static_cast<uint32_t>(level.index) : 4u + static_cast<uint32_t>(level.type);
      g.engine.GetRandom().Seed(1000u + 31u * seedIndex + static_cast<uint32_t>(sc.width));
      std::vector<float> peaks;
      for (int k = 0; k < SLOW_MOTIONS; ++k) {
        rig->SetSlomoMode(true, &bone->GetTransform(), 1.0f);
        // 0.4 s of scaled time at a quarter speed, at 120 frames a second.
        time.deltaTime = 0.25f / 120.0f;
        float widest = 0;
        for (int f = 0; f < 192; ++f) {
          rig->LateUpdate();
          widest = std::max(widest, cam.fieldOfView);
        }
        peaks.push_back(widest);
        rig->SetSlomoMode(false, nullptr, 1.0f);
      }
      std::sort(peaks.begin(), peaks.end());
      EXPECT_LT(peaks[peaks.size() / 2], 40.0f) << "the typical close-up";
      const auto wide = std::count_if(peaks.begin(), peaks.end(), [](float f) { return f > 75.0f; });
      EXPECT_LE(wide, SLOW_MOTIONS / 20) << "close-ups past 75 degrees";
    }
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

  // Forward slashes until one kills level 1's trainee.
  for (int i = 0; i < 12 && !rig->IsSlomo(); ++i) {
    g.Swipe({270, 600}, {270, 400});
    for (int f = 0; f < 95 && !rig->IsSlomo(); ++f) g.Frames(1);
  }
  ASSERT_TRUE(rig->IsSlomo()) << "no kill";
  int slowFrames = 1;  // the frame of the kill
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
    EXPECT_NEAR(viewHeight, rig->CloseUpHeight(), 1e-3f) << "the dolly zoom holds the body's size";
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
