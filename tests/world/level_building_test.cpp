// Rebuilding the player or the level on the real scene, as the menus do: what is kept, what is
// built anew, and who is told about the new player.
#include <gtest/gtest.h>

#include "camera/camera_controller.h"
#include "fighter/stickman_general_controller.h"
#include "game/level_settings.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/render_module.h"
#include "support/scene_fixture.h"

namespace fb::test {
namespace {

using Intro = StickmanGeneralController::IntroModeType;

void ExpectEnemiesOf(GameController& gc) {
  for (StickmanGeneralController* s : gc.LevelObject()->GetComponentsInChildren<StickmanGeneralController>()) {
    EXPECT_FALSE(s->IsPlayer);
    EXPECT_EQ(s->Player.Get(), gc.Player());
  }
  ASSERT_NE(gc.Player(), nullptr);
  EXPECT_TRUE(gc.Player()->IsPlayer);
  EXPECT_EQ(gc.PlayerObject()->GetTransform().Position(), glm::vec3(0, GameController::FLOOR_HEIGHT, 0));
  // The camera follows this player's body.
  CameraController* rig = CameraController::OfMainCamera(gc.GetEngine());
  ASSERT_NE(rig, nullptr);
  ASSERT_TRUE(rig->playerRigidbody);
  EXPECT_EQ(&rig->playerRigidbody->GetEntity(), gc.PlayerObject());
}

TEST(LevelBuilding, ANewCharacterJoinsTheLevelThatStandsWithItsLook) {
  AppOptions opt;
  opt.level = 2;
  SceneGame g(opt);
  GameController& gc = g.Gc();
  ExpectEnemiesOf(gc);
  Entity* level = gc.LevelObject();
  Entity* oldPlayer = gc.PlayerObject();
  // Marks on the look: a rebuilt level would recolour the ice and replace the sky.
  const Color marked(0.1f, 0.2f, 0.3f, 1);
  gc.iceMaterial->color = marked;
  auto sky = g.engine.GetModule<RenderModule>()->Sky();

  gc.SetCharacter(4);
  gc.ResetCharacter();
  g.Frames(1);
  EXPECT_EQ(gc.LevelObject(), level);
  EXPECT_NE(gc.PlayerObject(), oldPlayer);
  EXPECT_EQ(gc.iceMaterial->color, marked);
  EXPECT_EQ(g.engine.GetModule<RenderModule>()->Sky(), sky);
  EXPECT_EQ(gc.Player()->IntroMode, gc.CurrentLevelSettings()->IntroModeType);
  ExpectEnemiesOf(gc);
  EXPECT_EQ(g.engine.FindAllWithTag(StickmanGeneralController::PLAYER_TAG).size(), 1u);
}

TEST(LevelBuilding, ANewLevelIsBuiltAroundThePlayerThatStands) {
  SceneGame g;
  GameController& gc = g.Gc();
  Entity* player = gc.PlayerObject();
  Entity* oldLevel = gc.LevelObject();
  gc.Player()->IntroMode = Intro::FromSideToSideThroughTop;

  gc.SetLevel(3);
  gc.ResetLevel();
  g.Frames(1);
  EXPECT_EQ(gc.PlayerObject(), player);
  EXPECT_NE(gc.LevelObject(), oldLevel);
  EXPECT_EQ(gc.LevelObject()->GetTransform().Position(), glm::vec3(0));
  EXPECT_EQ(gc.Player()->IntroMode, Intro::FromSideToSideThroughTop);
  LevelSettings* ls = gc.CurrentLevelSettings();
  ASSERT_NE(ls, nullptr);
  EXPECT_EQ(gc.iceMaterial->color, ls->iceColor);
  EXPECT_EQ(gc.wallMaterial->color, ls->wallColor);
  EXPECT_EQ(g.engine.GetModule<RenderModule>()->Sky(), ls->skyboxMaterial);
  ExpectEnemiesOf(gc);

  // A numbered round never shows the overlay.
  gc.CurrentGameState = GameController::GameState::Intro;
  gc.SetGameActive();
  g.Frames(1);
  EXPECT_FALSE(gc.IdleAndArenaOverlayCanvas->ActiveSelf());
}

}  // namespace
}  // namespace fb::test
