// Fighters that read on the ice: on an upright phone at the start of a round, every limb stands
// five pixels across and every sword (with its rim) three, and every sword's colour is three
// times darker or lighter than the ice of every shipped level (WCAG's relative luminance).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "camera/camera_controller.h"
#include "world/stickman_templates.h"
#include "fighter/stickman_general_controller.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "support/scene_fixture.h"
#include "support/shipped_levels.h"

namespace fb {
namespace {

using SGC = StickmanGeneralController;

// Undoes the sRGB curve for one channel, taken as 0 to 1, because luminance adds up linear light:
// 0.5 becomes about 0.21. The short linear piece covers the darkest values.
float Channel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// The weights add up to 1, so white gives 1 and black 0. Alpha plays no part.
float Luminance(Color c) { return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b); }
// The lighter colour goes on top, so the order of arguments doesn't matter: equal colours give 1,
// black on white 1.05 / 0.05 = 21. The 0.05 also keeps black from dividing by zero.
float Contrast(Color a, Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// How many pixels across a part `across` metres wide stands at `at`, seen by `cam`.
float Pixels(const Camera& cam, glm::vec3 at, float across) {
  // The second point is offset along the camera's right axis, not the part's own, so the width is
  // measured square to the view however the part is turned. Dropping z leaves only the screen
  // distance.
  const glm::vec3 a = cam.WorldToScreenPoint(at), b = cam.WorldToScreenPoint(at + cam.GetTransform().Right() * across);
  return glm::length(glm::vec2(b - a));
}

glm::vec3 WorldScale(const Entity& e) {
  // The length of each matrix column is the scale along that axis, with the parents' scales
  // included and rotation cancelled out.
  const glm::mat4 m = e.GetTransform().LocalToWorld();
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

TEST(FighterLook, LimbsAndSwordsAreThickEnoughOnAnUprightPhone) {
  test::SceneGame g;
  // The pixel limits below hold for this screen only, so another size ends the test here.
  ASSERT_EQ(g.engine.screenSize, glm::ivec2(540, 1170));
  Camera& cam = *CameraController::OfMainCamera(g.engine)->GetCamera();
  int limbs = 0, swords = 0;
  for (const char* tag : {SGC::PLAYER_TAG, SGC::ENEMY_RAGDOLL_TAG})
    for (Entity* root : g.engine.FindAllWithTag(tag)) {
      for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
        Entity& e = r->GetEntity();
        const glm::vec3 at = e.GetTransform().Position();
        if (e.Name() == "limb") {
          ++limbs;
          EXPECT_GE(Pixels(cam, at, WorldScale(e).x), 5.0f) << root->Name() << "'s limb";
        } else if (e.Name() == "rim" && e.GetTransform().Parent() && e.GetTransform().Parent()->GetEntity().Name() == "blade") {
          ++swords;
          const glm::vec3 s = WorldScale(e);
          // The thinner of the two cross axes is the worst case, a sword seen from its edge.
          EXPECT_GE(Pixels(cam, at, std::min(s.x, s.z)), 3.0f) << root->Name() << "'s sword, edge-on";
        }
      }
    }
  // Parts are found by entity name. If a name changed, the loops would check nothing and still
  // pass without these counts.
  EXPECT_GT(limbs, 10);
  EXPECT_GE(swords, 2);
}

TEST(FighterLook, EverySwordStandsOutFromEveryIce) {
  std::vector<Color> ices;
  for (const test::ShippedRound& r : test::ShippedRounds(false)) ices.push_back(r.level->iceColor);
  ASSERT_FALSE(ices.empty());
  test::SceneGame g;
  std::vector<TemplateRef> fighters;
  for (int m = 0; m < STICKMAN_MODEL_COUNT; ++m) fighters.push_back(PlayerCharacterTemplate(m));
  for (int k = 0; k < ENEMY_KIND_COUNT; ++k) fighters.push_back(EnemyTemplate(static_cast<EnemyKind>(k)));
  int blades = 0;
  for (const TemplateRef& t : fighters) {
    // Placed well below the origin, with the identity rotation (w comes first).
    Entity* e = g.engine.Instantiate(*t, glm::vec3(0, -50, 0), glm::quat(1, 0, 0, 0));
    for (MeshRenderer* r : e->GetComponentsInChildren<MeshRenderer>(true)) {
      if (r->GetEntity().Name() != "blade") continue;
      ++blades;
      const Color blade = r->MaterialFor(0)->color;
      for (const Color& ice : ices)
        EXPECT_GE(Contrast(blade, ice), 3.0f) << e->Name() << "'s blade (" << blade.r << ", " << blade.g << ", " << blade.b
                                              << ") on ice (" << ice.r << ", " << ice.g << ", " << ice.b << ")";
    }
  }
  // A total over all fighters, which leaves room for one without a blade when the others carry one
  // each.
  EXPECT_GE(blades, STICKMAN_MODEL_COUNT + ENEMY_KIND_COUNT - 1);
}

}  // namespace
}  // namespace fb
