// Each character does what the shop's bars say of it: a longer RANGE bar is a band that flies
// farther, a higher ATTACK SPEED bar a sword that answers a reversing swipe sooner, measured
// on the real templates with their own tuning. The starting character answers within 0.4 s,
// the fastest within a quarter of a second.
#include <gtest/gtest.h>

#include <algorithm>

#include "world/stickman_look.h"
#include "fighter/stickman_arena.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "menus/character_menu_controller.h"
#include "world/stickman_templates.h"

namespace fb {
namespace {

using S = StickmanGeneralController;
constexpr float kStep = 0.01f;

struct Measured {
  float reach;    // how far ahead of the feet the band got during a forward chop
  float latency;  // seconds from a reversing move to its first cut
};

// The farthest point of the drawn band ahead of the fighter's feet, or nothing drawn.
bool BandAhead(const S& s, float* ahead) {
  const SpriteRenderer* r = s.slashTrail.Get();
  if (!r || !r->HasSprite()) return false;
  const Sprite& sp = *r->GetSprite();
  const glm::mat4 m = r->GetTransform().LocalToWorld();
  const glm::vec3 feet = s.GetTransform().Position(), fwd = s.GetTransform().Forward();
  *ahead = -1e9f;
  for (float u : {0.0f, 1.0f})
    for (float v : {0.0f, 1.0f}) {
      const glm::vec2 corner = (glm::vec2(u, v) - sp.pivot) * sp.size;
      *ahead = std::max(*ahead, glm::dot(glm::vec3(m * glm::vec4(corner, 0, 1)) - feet, fwd));
    }
  return true;
}

Measured Measure(int model) {
  test::StickmanArena a(kStep);
  S* p = a.Player({0, 0.6f, 0}, 0, model, true);
  a.engine.Tick(kStep);
  // The sword rests low after a forward chop; the next chop must first turn it back to the top.
  p->PlaceSword({0, -1});
  p->NewComboMoveAdded(WeaponMove(glm::vec2(0, -1)));
  Measured m{0, 0};
  while (!p->IsSlashing() && m.latency < 3) {
    a.engine.Tick(kStep);
    m.latency += kStep;
  }
  float ahead;
  while (p->IsSlashing()) {
    if (BandAhead(*p, &ahead)) m.reach = std::max(m.reach, ahead);
    a.engine.Tick(kStep);
  }
  return m;
}

// The shop keeps its own copy of the bars it draws; it must be the one the tuning comes from.
TEST(CharacterBars, TheShopShowsTheBarsTheTuningIsDrawnFrom) {
  const CharacterMenuController menu;
  const CharacterMenuController::Floats* shown[] = {&menu.rangeValues,       &menu.stabilityValues, &menu.moveSpeedValues,
                                                    &menu.attackSpeedValues, &menu.staminaValues,   &menu.areaImpulseValues};
  for (int i = 0; i < GameSession::NUMBER_OF_CHARACTERS; ++i) {
    const std::array<float, 6> bars = CharacterBarsFor(ModelForCharacter(i));
    for (int row = 0; row < 6; ++row) EXPECT_EQ((*shown[row])[i], bars[row]) << "character " << i << ", row " << row;
  }
}

TEST(CharacterBars, RangeAndAttackSpeedFollowWhatEachCharacterDoes) {
  const CharacterMenuController menu;
  constexpr int N = GameSession::NUMBER_OF_CHARACTERS;
  Measured m[N];
  for (int i = 0; i < N; ++i) m[i] = Measure(ModelForCharacter(i));
  for (int i = 0; i < N; ++i) {
    for (int j = 0; j < N; ++j) {
      SCOPED_TRACE(testing::Message() << "characters " << i << " and " << j);
      if (menu.rangeValues[i] > menu.rangeValues[j]) {
        EXPECT_GT(m[i].reach, m[j].reach + 0.05f) << "a longer RANGE bar reaches farther";
      }
      if (menu.rangeValues[i] == menu.rangeValues[j]) {
        EXPECT_NEAR(m[i].reach, m[j].reach, 0.05f);
      }
      if (menu.attackSpeedValues[i] > menu.attackSpeedValues[j]) {
        EXPECT_LT(m[i].latency, m[j].latency - 0.02f) << "a higher ATTACK SPEED bar answers sooner";
      }
    }
  }
  EXPECT_LE(m[0].latency, 0.4f) << "the starting character";
  const int fastest = static_cast<int>(std::max_element(std::begin(menu.attackSpeedValues), std::end(menu.attackSpeedValues)) -
                                       std::begin(menu.attackSpeedValues));
  EXPECT_LE(m[fastest].latency, 0.25f) << "the fastest character, " << fastest;
}

}  // namespace
}  // namespace fb
