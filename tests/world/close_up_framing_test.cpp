// The slow-motion close-up frames the fight: over seeded rounds of the first levels and the
// arena, in an upright, a wide and a square window, every close-up keeps the struck body's
// head and chest inside the main camera's view from its first frame to its last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/camera_controller.h"
#include "fighter/stickman_animator.h"
#include "fighter/stickman_general_controller.h"
#include "game/game_controller.h"
#include "game/level_settings.h"
#include "platform/render/camera.h"
#include "support/scene_fixture.h"

namespace fb {
namespace {

using SGC = StickmanGeneralController;

bool InView(const Camera& cam, glm::ivec2 screen, glm::vec3 p) {
  const glm::vec3 s = cam.WorldToScreenPoint(p);
  return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= static_cast<float>(screen.x) && s.y <= static_cast<float>(screen.y);
}

TEST(CloseUpFraming, EveryCloseUpKeepsTheStruckHeadAndChestInView) {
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
          // The first frame that loses either, if any.
          int lost = -1;
          for (int f = 0; f < 400 && rig->IsSlomo() && chest && head; ++f) {
            if (lost < 0 && !(InView(cam, screen, chest->GetTransform().Position()) &&
                              InView(cam, screen, head->GetTransform().Position())))
              lost = f;
            g.Frames(1);
          }
          EXPECT_EQ(lost, -1) << "frame " << lost << " of close-up " << seen << " shows the head or the chest no more";
        }
      }
  EXPECT_GE(closeUps, 20);
}

}  // namespace
}  // namespace fb
