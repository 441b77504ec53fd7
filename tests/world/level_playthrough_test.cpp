// The numbered levels played to the end by a scripted player that aims as a person would: it
// swipes towards the nearest enemy that must die (down is forward, the way the fighter faces,
// right is its right), one move at a time, waiting for its sword and its stamina. The first
// level of each arena shape must be won this way with some seeds, and nobody may be pushed
// through its walls. (The whole campaign's win rates are the campaign probe's test.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "fighter/stickman_general_controller.h"
#include "game/level_settings.h"
#include "support/scene_fixture.h"
#include "support/shipped_levels.h"

namespace fb::test {
namespace {

using State = GameController::GameState;


struct Outcome {
  bool won = false;
  int swipes = 0;
  // The farthest any living fighter's feet got from the centre, across and along.
  float maxAbsX = 0, maxAbsZ = 0;
};

glm::vec3 Feet(const StickmanGeneralController& s) { return s.GetEntity().GetTransform().Position(); }

StickmanGeneralController* NearestTarget(GameController& gc, glm::vec3 from) {
  StickmanGeneralController* best = nullptr;
  float bestDistance = 1e9f;
  for (const auto& ref : gc.CurrentLevelSettings()->enemies) {
    StickmanGeneralController* e = ref.Get();
    if (!e || e->IsDead()) continue;
    glm::vec3 d = Feet(*e) - from;
    d.y = 0;
    if (glm::length(d) < bestDistance) bestDistance = glm::length(d), best = e;
  }
  return best;
}

// The swipe's screen direction is the move's direction in the fighter's own frame.
glm::vec2 AimAt(const StickmanGeneralController& player, glm::vec3 target) {
  const Transform& t = player.GetEntity().GetTransform();
  const glm::vec3 local = glm::inverse(t.Rotation()) * (target - t.Position());
  const glm::vec2 d{local.x, -local.z};
  return glm::length(d) > 1e-4f ? glm::normalize(d) : glm::vec2{0, -1};
}

void TrackFeet(const StickmanGeneralController& s, Outcome& out) {
  if (s.IsDead()) return;
  const glm::vec3 p = Feet(s);
  out.maxAbsX = std::max(out.maxAbsX, std::abs(p.x));
  out.maxAbsZ = std::max(out.maxAbsZ, std::abs(p.z));
}

Outcome Play(int level, uint32_t seed, float maxSeconds) {
  AppOptions o;
  o.level = level;
  o.start = true;
  o.seed = seed;
  SceneGame g(o, [level](SettingsStore& s) {
    s.SetInt("MaxAvailableLevel", level);
    s.SetInt("CurrentLevel", level);
  });
  GameController& gc = g.Gc();
  Outcome out;
  const glm::vec2 centre{SceneGame::SCREEN_W / 2.0f, SceneGame::SCREEN_H / 2.0f};
  const int frames = static_cast<int>(maxSeconds / SceneGame::FRAME);
  for (int f = 0; f < frames && gc.CurrentGameState != State::End; ++f) {
    StickmanGeneralController* player = gc.Player();
    if (!player || player->IsDead()) break;
    const bool swordFree = !player->IsSlashing() && !player->IsPrepping() && player->QueuedMoves() == 0;
    StickmanGeneralController* target = NearestTarget(gc, Feet(*player));
    if (swordFree && target && player->Stamina() >= player->staminaConsumptionPerSlash) {
      g.Swipe(centre, centre + 160.0f * AimAt(*player, Feet(*target)));
      ++out.swipes;
    } else {
      g.Frames(1);
    }
    if (gc.Player()) TrackFeet(*gc.Player(), out);
    for (StickmanGeneralController* s : gc.LevelObject()->GetComponentsInChildren<StickmanGeneralController>())
      TrackFeet(*s, out);
  }
  out.won = gc.CurrentGameState == State::End && gc.CurrentLevelSettings()->enemies.empty() && gc.Player() &&
            !gc.Player()->IsDead();
  return out;
}

struct Case {
  test::ShippedRound round;
  int minWins;  // of the seeds below; the later levels are meant to be lost now and then
};

// gtest names the case in its listing.
void PrintTo(const Case& c, std::ostream* os) { *os << c.round.name << ", at least " << c.minWins << " wins"; }

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const test::ShippedRound& r : test::ShippedRounds(true))
    if (r.type == 0) cases.push_back({r, r.index == 0 ? 7 : 3});
  return cases;
}

class LevelPlaythrough : public testing::TestWithParam<Case> {};

TEST_P(LevelPlaythrough, AimedSwipesWinInsideTheWalls) {
  const Case c = GetParam();
  const uint32_t seeds[] = {1, 2, 3, 4, 5, 6, 7, 8};
  int wins = 0, winningSwipes = 0;
  for (uint32_t seed : seeds) {
    const Outcome r = Play(c.round.index, seed, 90.0f);
    SCOPED_TRACE(testing::Message() << c.round.name << ", seed " << seed);
    EXPECT_LT(r.maxAbsX, c.round.level->halfWidth) << "a fighter crossed a side wall";
    EXPECT_LT(r.maxAbsZ, c.round.level->halfLength) << "a fighter crossed an end wall";
    if (c.round.index == 0 && r.won) {
      EXPECT_LE(r.swipes, 6) << "the first level's trainee falls to a few swipes";
    }
    if (r.won) ++wins, winningSwipes += r.swipes;
  }
  EXPECT_GE(wins, c.minWins);
  std::printf("%s: won %d of %zu, %.1f swipes a win\n", c.round.name.c_str(), wins, std::size(seeds),
              wins ? static_cast<float>(winningSwipes) / static_cast<float>(wins) : 0.0f);
}

// The first level of every arena shape, each its own test so that they run side by side.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelPlaythrough, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& i) { return "LevelIndex" + std::to_string(i.param.round.index); });

}  // namespace
}  // namespace fb::test
