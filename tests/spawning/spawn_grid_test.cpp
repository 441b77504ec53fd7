// The spawn grid's bands and the search for a free one.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/core/random.h"
#include "spawning/arena_spawner.h"
#include "spawning/spawn_grid.h"

namespace fb {
namespace {

using Band = SpawnFloatRange;

// Pins down how the z axis is cut into spawn bands and how a free one is picked. Bands are built
// from a range and a width; the search then tries them in random order, passes over those holding
// an occupied z, and returns a point on the middle line of a free one with a random x. The success
// flag, not the returned point, tells whether a place was found. Fixed seeds make each run
// repeatable.
TEST(FloatRangeTest, TextFormAndClosedEnds) {
  struct Case {
    Band band;
    const char* text;
  } cases[] = {
      {{-2, 0}, "(-2,0)"}, {{6, 7}, "(6,7)"}, {{0.5f, 1.25f}, "(0.5,1.25)"}, {{-0.1f, 0.3f}, "(-0.1,0.3)"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.band.ToString(), c.text);
  ArenaSpawner::FloatRange band(-2, 0);
  EXPECT_TRUE(band.IsInRange(-2));
  EXPECT_TRUE(band.IsInRange(0));
  EXPECT_FALSE(band.IsInRange(0.001f));
  EXPECT_FALSE(band.IsInRange(-2.001f));
}

// Bands run upward from minZ, and a last one that would pass maxZ is cut short, as 6 to 7 shows.
// When even the first does not fit, there is no grid at all.
TEST(SpawnGridTest, Bands) {
  struct Case {
    float minZ, maxZ, width;
    std::vector<Band> bands;
  } cases[] = {
      {-8, 7, 2, {{-8, -6}, {-6, -4}, {-4, -2}, {-2, 0}, {0, 2}, {2, 4}, {4, 6}, {6, 7}}},
      {0, 4, 2, {{0, 2}, {2, 4}}},
      {0, 2, 2, {{0, 2}}},
      {0, 1, 2, {}},   // the first band would pass maxZ
      {5, 5, 2, {}},   // the construction defaults
      {0, 4, 0, {}},   // a zero width never spawns
      {0, 4, -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minZ << ".." << c.maxZ << " by " << c.width);
    EXPECT_EQ(BuildVerticalGrid(c.minZ, c.maxZ, c.width), c.bands);
  }
}

struct SearchCase {
  const char* name;
  std::vector<float> occupied;
  std::set<int> freeBands;  // indices into the -8..7 grid
};

// Band 3 is -2 to 0 and band 4 is 0 to 2, so with closed ends an occupant at 0 takes both. The 400
// draws give each free band ample chance to turn up in the set.
TEST(SpawnGridTest, SearchFindsOnlyFreeBands) {
  auto grid = BuildVerticalGrid(-8, 7, 2);
  SearchCase cases[] = {
      {"nobody", {}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"inside one band", {-5}, {0, 2, 3, 4, 5, 6, 7}},
      {"on a shared edge blocks both", {0}, {0, 1, 2, 5, 6, 7}},
      {"on the grid's ends", {-8, 7}, {1, 2, 3, 4, 5, 6}},
      {"everything but the narrow band", {-7, -5, -3, -1, 1, 3, 5}, {7}},
  };
  std::vector<Band> scratch;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
      bool success = false;
      glm::vec3 p = FindFreeBandPoint(grid, c.occupied, -3, 3, 0.6f, random, scratch, success);
      ASSERT_TRUE(success);
      EXPECT_FLOAT_EQ(p.y, 0.6f);
      EXPECT_GE(p.x, -3);
      EXPECT_LE(p.x, 3);
      int found = -1;
      // The middles, such as -7 or 6.5, are exact as floats, so plain equality can identify the
      // band.
      for (size_t b = 0; b < grid.size(); ++b)
        if (p.z == grid[b].start + (grid[b].end - grid[b].start) * 0.5f) found = static_cast<int>(b);
      ASSERT_GE(found, 0) << "not on a band's middle line: " << p.z;
      seen.insert(found);
    }
    EXPECT_EQ(seen, c.freeBands);
  }
}

TEST(SpawnGridTest, NoFreeBandOrNoGridFails) {
  Random random(3);
  std::vector<Band> scratch;
  struct Case {
    const char* name;
    std::vector<Band> grid;
    std::vector<float> occupied;
  } cases[] = {
      {"all occupied", BuildVerticalGrid(-8, 7, 2), {-7, -5, -3, -1, 1, 3, 5, 6.5f}},
      {"player in the only band", BuildVerticalGrid(0, 2, 2), {1}},
      {"empty grid", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Start from true so that the search itself has to clear the flag.
    bool success = true;
    EXPECT_EQ(FindFreeBandPoint(c.grid, c.occupied, -3, 3, 0.6f, random, scratch, success), glm::vec3(0));
    EXPECT_FALSE(success);
  }
}

TEST(SpawnGridTest, DrawsOneIndexPerBandTriedThenX) {
  // Two bands, the first occupied: replaying the generator tells which draws were made.
  std::vector<Band> grid = {{0, 2}, {2, 4}};
  std::vector<float> occupied = {1};
  std::vector<Band> scratch;
  for (uint32_t seed = 1; seed < 40; ++seed) {
    Random random(seed), replay(seed);
    bool success = false;
    glm::vec3 p = FindFreeBandPoint(grid, occupied, -3, 3, 0.6f, random, scratch, success);
    ASSERT_TRUE(success);
    int first = replay.Range(0, 2);
    // The result is of no interest; the call keeps the replay in step with the search before x is
    // drawn.
    if (first == 0) replay.Range(0, 1);  // the occupied band was tried first
    EXPECT_EQ(p.x, replay.Range(-3.0f, 3.0f));
    EXPECT_EQ(p.z, 3.0f);
  }
}

}  // namespace
}  // namespace fb
