// The player's record and personal bests on the fixture levels: what a round's end stores,
// what the result panel is told about the bests, which events count, and how stored counts
// are read back.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>

#include "game_fixture.h"
#include "platform/core/log.h"

namespace fb::test {
namespace {

using Best = RoundResult::Best;
using Kind = RoundResult::BestKind;
using State = GameController::GameState;

// Frames of an eighth of a second: play times add up exactly.
constexpr float FRAME = 0.125f;

// How a round is brought to its end: the level's listed enemy dies, the player dies, or the player
// leaves by the return button, which is how idle and arena rounds are won.
enum class End { KillLastEnemy, PlayerDies, Return };

// Plays one round of `type` on a controller built over `before`: `frames` of active play in
// which `kills` loose enemies die and the overlay collects `gold`, then the end and its wait.
GameController& PlayRound(GameFixture& f, LevelType type, const std::vector<StoredValue>& before, End end, int frames,
                          int kills = 0, int gold = 0, std::function<void(GameController&)> configure = {}) {
  // The store is filled before Build(), since the controller reads it there. Level 2 has to be
  // open as well as chosen, because a current level above the highest open one is lowered at load.
  f.Store().SetInt("LevelTypeSelected", static_cast<int>(type));
  f.Store().SetInt("MaxAvailableLevel", 2);
  f.Store().SetInt("CurrentLevel", 2);
  for (const StoredValue& v : before) {
    // A stored value is a variant: an int32_t goes in as an int, and whatever is left must be a
    // float, since std::get throws for any other type.
    if (auto* i = std::get_if<int32_t>(&v.value)) f.Store().SetInt(v.key, *i);
    else f.Store().SetFloat(v.key, std::get<float>(v.value));
  }
  GameController& gc = *f.Build(std::move(configure));
  gc.SetGameActive();
  // Play time comes from these frames alone: 99 of them make 12.375 s and 80 make 10 s, both exact
  // in binary.
  f.Frames(frames, FRAME);
  for (int i = 0; i < kills; ++i) gc.CharacterDead(f.LooseEnemy());
  // Set after the kills, because an arena kill adds gold of its own. The assignment replaces that
  // gold, so the round ends with just the `gold` passed in.
  if (type != LevelType::Normal) f.overlay->SessionGold = gold;
  switch (end) {
    // This works on a level whose list holds one enemy: its death leaves none and wins the round.
    case End::KillLastEnemy: gc.CharacterDead(gc.CurrentLevelSettings()->enemies[0].Get()); break;
    case End::PlayerDies: gc.CharacterDead(gc.Player()); break;
    case End::Return: gc.OnReturnToMainMenuButtonClicked(); break;
  }
  f.Frames(20, FRAME);  // past the two-second wait
  return gc;
}

// The stored personal bests: every key of the game's own but the record's counts.
std::map<std::string, std::string> StoredBests(SettingsStore& s) {
  // A sorted map makes the result independent of the order in which the store lists its values.
  std::map<std::string, std::string> out;
  for (const StoredValue& v : s.All()) {
    // rfind with position 0 can match at the very start only, so it tests for a prefix.
    // FB_Best_Arena_Kills is kept, Gold fails the first test and FB_Stats_Level_Won falls to the
    // second.
    if (v.key.rfind("FB_", 0) != 0 || v.key.rfind("FB_Stats_", 0) == 0) continue;
    // Ints are kept as digits. Floats become rounded tenths, so 12.3f, which binary cannot hold
    // exactly, gives 123 and the text 12.3, and the tables can compare plain strings.
    if (auto* i = std::get_if<int32_t>(&v.value)) out[v.key] = std::to_string(*i);
    else out[v.key] = RoundResult::TenthsText(static_cast<int>(std::lround(std::get<float>(v.value) * 10)));
  }
  return out;
}

TEST(PersonalBests, ARoundsEndStoresTheBestsItBeatAndTellsThePanelWhatStoodBefore) {
  const std::optional<int> none;
  // `stored` is the complete set of bests after the round, so a key too many fails as well as a
  // wrong one. `told` lists what the panel gets, in order: the kind, the value that stood before,
  // this round's value and whether it is a new best. Times there are in tenths, as 123 for 12.3 s.
  // A level time improves by falling, the others by rising.
  struct Case {
    const char* name;
    LevelType type;
    std::vector<StoredValue> before;
    End end;
    int frames, kills, gold;
    std::map<std::string, std::string> stored;
    std::vector<Best> told;
  } cases[] = {
      // 99 frames of 0.125 s: 12.375 s, a best time of 12.3 as "time_spent" floors it.
      {"a first win sets the time and the first win", LevelType::Normal, {}, End::KillLastEnemy, 99, 0, 0,
       {{"FB_Best_Level_2_Time", "12.3"}, {"FB_Level_2_Wins", "1"}}, {{Kind::LevelTime, none, 123, true}}},
      {"a slower win keeps the time and counts the win", LevelType::Normal,
       {{"FB_Best_Level_2_Time", 10.0f}, {"FB_Level_2_Wins", 4}}, End::KillLastEnemy, 99, 0, 0,
       {{"FB_Best_Level_2_Time", "10.0"}, {"FB_Level_2_Wins", "5"}}, {{Kind::LevelTime, 100, 123, false}}},
      {"a faster win replaces the time", LevelType::Normal, {{"FB_Best_Level_2_Time", 12.5f}, {"FB_Level_2_Wins", 1}},
       End::KillLastEnemy, 99, 0, 0, {{"FB_Best_Level_2_Time", "12.3"}, {"FB_Level_2_Wins", "2"}},
       {{Kind::LevelTime, 125, 123, true}}},
      {"an equal time is no new best", LevelType::Normal, {{"FB_Best_Level_2_Time", 12.3f}, {"FB_Level_2_Wins", 1}},
       End::KillLastEnemy, 99, 0, 0, {{"FB_Best_Level_2_Time", "12.3"}, {"FB_Level_2_Wins", "2"}},
       {{Kind::LevelTime, 123, 123, false}}},
      {"a loss sets no time and counts no win", LevelType::Normal, {}, End::PlayerDies, 40, 0, 0, {}, {}},
      {"a stored time the game never writes is set anew", LevelType::Normal, {{"FB_Best_Level_2_Time", -5.0f}},
       End::KillLastEnemy, 99, 0, 0, {{"FB_Best_Level_2_Time", "12.3"}, {"FB_Level_2_Wins", "1"}},
       {{Kind::LevelTime, none, 123, true}}},
      {"a first arena round sets both bests, even by a death", LevelType::Arena, {}, End::PlayerDies, 80, 3, 3,
       {{"FB_Best_Arena_Kills", "3"}, {"FB_Best_Arena_Time", "10.0"}},
       {{Kind::ArenaKills, none, 3, true}, {Kind::ArenaTime, none, 100, true}}},
      {"a longer arena round with fewer kills beats only the time", LevelType::Arena,
       {{"FB_Best_Arena_Kills", 5}, {"FB_Best_Arena_Time", 8.0f}}, End::Return, 80, 2, 2,
       {{"FB_Best_Arena_Kills", "5"}, {"FB_Best_Arena_Time", "10.0"}},
       {{Kind::ArenaKills, 5, 2, false}, {Kind::ArenaTime, 80, 100, true}}},
      {"an idle round's gold beats a smaller best", LevelType::Idle, {{"FB_Best_Idle_Gold", 3}}, End::Return, 40, 0, 7,
       {{"FB_Best_Idle_Gold", "7"}}, {{Kind::IdleGold, 3, 7, true}}},
      {"an idle death with less gold keeps the best", LevelType::Idle, {{"FB_Best_Idle_Gold", 9}}, End::PlayerDies, 40, 0,
       4, {{"FB_Best_Idle_Gold", "9"}}, {{Kind::IdleGold, 9, 4, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture f;
    ScopedLogCapture quiet;
    GameController& gc = PlayRound(f, c.type, c.before, c.end, c.frames, c.kills, c.gold);
    EXPECT_EQ(StoredBests(f.Store()), c.stored);
    ASSERT_NE(gc.LastRoundResult(), nullptr);
    const RoundResult& r = *gc.LastRoundResult();
    ASSERT_EQ(r.bests.size(), c.told.size());
    for (size_t i = 0; i < c.told.size(); ++i) {
      EXPECT_EQ(r.bests[i].kind, c.told[i].kind) << i;
      EXPECT_EQ(r.bests[i].previous, c.told[i].previous) << i;
      EXPECT_EQ(r.bests[i].value, c.told[i].value) << i;
      EXPECT_EQ(r.bests[i].improved, c.told[i].improved) << i;
    }
    // The session shows what was stored.
    if (c.type == LevelType::Normal && c.stored.count("FB_Best_Level_2_Time")) {
      // The condition matters here: a lost first level has no fastest time, and reading an empty
      // optional is undefined. For the other level rounds the session's values must match the
      // store without a new load.
      EXPECT_EQ(RoundResult::TenthsText(*gc.Bests().levels[2].fastestWinTenths), c.stored.at("FB_Best_Level_2_Time"));
      EXPECT_EQ(std::to_string(gc.Bests().levels[2].wins), c.stored.at("FB_Level_2_Wins"));
    }
  }
}

TEST(PersonalBests, TheBestsOfTheStoreAreWhatTheNextLoadShows) {
  GameFixture f;
  f.Store().SetFloat("FB_Best_Level_1_Time", 7.5f);
  f.Store().SetInt("FB_Level_1_Wins", 3);
  f.Store().SetInt("FB_Best_Arena_Kills", 12);
  f.Store().SetFloat("FB_Best_Arena_Time", 61.2f);
  f.Store().SetInt("FB_Best_Idle_Gold", 40);
  GameController& gc = *f.Build();
  const PersonalBests& b = gc.Bests();
  // There is one entry for each level of the catalog, stored or not, and this must hold before the
  // entries are indexed.
  ASSERT_EQ(b.levels.size(), gc.Levels.size());
  EXPECT_EQ(b.levels[1].fastestWinTenths, 75);
  EXPECT_EQ(b.levels[1].wins, 3);
  EXPECT_EQ(b.levels[0].fastestWinTenths, std::nullopt) << "a level never won has no time";
  EXPECT_EQ(b.levels[0].wins, 0);
  EXPECT_EQ(b.arenaMostKills, 12);
  EXPECT_EQ(b.arenaLongestTenths, 612);
  EXPECT_EQ(b.idleMostGold, 40);
  EXPECT_EQ(gc.LastRoundResult(), nullptr) << "no round of this load has ended";
}

TEST(PlayerRecord, RoundsCountByKindAndOutcomeAndStopAtTheirLimit) {
  // Each round plays 40 frames of 0.125 s, which is 5 s, so a stored play time of 10 becomes 15.
  // The counts are totals too: 2 played becomes 3. A count at INT_MAX must stay, as one more would
  // overflow a signed int, which is undefined. A stored -4 is read as 0 and ends at 1.
  struct Case {
    const char* name;
    LevelType type;
    std::vector<StoredValue> before;
    End end;
    int played, won, lost;
    float playSeconds;
  } cases[] = {
      {"a won level", LevelType::Normal, {{"FB_Stats_Level_Played", 2}, {"FB_Stats_Level_Won", 1},
                                          {"FB_Stats_Level_PlayTime", 10.0f}}, End::KillLastEnemy, 3, 2, 0, 15.0f},
      {"a lost level", LevelType::Normal, {{"FB_Stats_Level_Lost", 6}}, End::PlayerDies, 1, 0, 7, 5.0f},
      {"an arena death is lost though it pays", LevelType::Arena, {}, End::PlayerDies, 1, 0, 1, 5.0f},
      {"leaving the idle mode is a win", LevelType::Idle, {{"FB_Stats_Idle_Won", 2}}, End::Return, 1, 3, 0, 5.0f},
      {"counts at their limit stay there", LevelType::Normal,
       {{"FB_Stats_Level_Played", INT_MAX}, {"FB_Stats_Level_Won", INT_MAX}}, End::KillLastEnemy, INT_MAX, INT_MAX, 0,
       5.0f},
      {"a negative count the game never writes reads as 0", LevelType::Normal, {{"FB_Stats_Level_Played", -4}},
       End::KillLastEnemy, 1, 1, 0, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture f;
    ScopedLogCapture quiet;
    GameController& gc = PlayRound(f, c.type, c.before, c.end, 40);
    const char* kind = c.type == LevelType::Idle ? "Idle" : c.type == LevelType::Arena ? "Arena" : "Level";
    // With -1 as the fallback, an expected 0 passes only if the 0 was really written.
    auto stored = [&](const char* what) { return f.Store().GetInt(std::string("FB_Stats_") + kind + "_" + what, -1); };
    EXPECT_EQ(stored("Played"), c.played);
    EXPECT_EQ(stored("Won"), c.won);
    EXPECT_EQ(stored("Lost"), c.lost);
    EXPECT_FLOAT_EQ(f.Store().GetFloat(std::string("FB_Stats_") + kind + "_PlayTime", -1), c.playSeconds);
    const PlayerRecord::Rounds& r = gc.Record().Of(c.type);
    EXPECT_EQ(r.played, c.played);
    EXPECT_EQ(r.won, c.won);
    EXPECT_EQ(r.lost, c.lost);
  }
}

TEST(PlayerRecord, EventsCountOnlyWhileARoundIsUnderWay) {
  enum class Event { Kill, Parry, SlowMotion };
  struct Case {
    // In these rows an event counts in Active, and in End as long as the player has not died; Menu
    // and Intro count nothing.
    Event event;
    State state;
    bool afterPlayerDeath;  // the player has died: a slash already on its way strikes after it
    bool counted;
  } cases[] = {
      {Event::Kill, State::Menu, false, false},        {Event::Kill, State::Active, false, true},
      {Event::Kill, State::End, false, true},          {Event::Kill, State::End, true, false},
      {Event::Parry, State::Intro, false, false},      {Event::Parry, State::Active, false, true},
      {Event::Parry, State::End, true, false},         {Event::SlowMotion, State::Menu, false, false},
      {Event::SlowMotion, State::Active, false, true}, {Event::SlowMotion, State::End, false, true},
      {Event::SlowMotion, State::End, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "event " << static_cast<int>(c.event) << " in state " << static_cast<int>(c.state)
                                    << (c.afterPlayerDeath ? " after the player's death" : ""));
    GameFixture f;
    f.Store().SetInt("LevelTypeSelected", 2);  // an arena: a kill does not end the round
    GameController& gc = *f.Build();
    if (c.afterPlayerDeath) {
      // The player's death has to come from a real round, since setting the state alone would
      // leave no trace of it.
      gc.SetGameActive();
      gc.CharacterDead(gc.Player());
    }
    gc.CurrentGameState = c.state;
    const int goldBefore = f.overlay->SessionGold;
    switch (c.event) {
      case Event::Kill: gc.CharacterDead(f.LooseEnemy()); break;
      case Event::Parry: gc.SlashParried(); break;
      case Event::SlowMotion: gc.SlowMotionStarted(); break;
    }
    const PlayerRecord& r = gc.Record();
    // The one event sent must raise its own counter by one or not at all, and the other two stay
    // at 0.
    const int n = c.counted ? 1 : 0;
    EXPECT_EQ(r.kills, c.event == Event::Kill ? n : 0);
    EXPECT_EQ(r.parries, c.event == Event::Parry ? n : 0);
    EXPECT_EQ(r.slowMotions, c.event == Event::SlowMotion ? n : 0);
    if (c.event == Event::Kill && c.state != State::Menu) {
      EXPECT_EQ(f.overlay->SessionGold - goldBefore, n) << "an arena kill pays a gold only inside the round";
    }
  }
}

TEST(PlayerRecord, PaymentsAndPurchasesCountTheGoldAndSaveWritesTheCounts) {
  struct Case {
    const char* name;
    End end;
    int base;  // level index 2's reward, paid without variation
    int earned, lost;
  } cases[] = {
      {"a win's reward is earned", End::KillLastEnemy, 120, 120, 0},
      {"a loss pays nothing without a variation", End::PlayerDies, 120, 0, 0},
      // What a lost level's negative variation does: the accepted result lowers the gold.
      {"a result below 0 is gold lost", End::KillLastEnemy, -30, 0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture f;
    // The changes reach Build() through PlayRound and touch index 2, the level that PlayRound
    // plays. A variation of 0 takes chance out of the payment, so a base of 120 pays exactly 120.
    GameController& gc = PlayRound(f, LevelType::Normal, {}, c.end, 8, 0, 0, [&](GameController& g) {
      g.LevelWinBases[2] = c.base;
      g.LevelWinVariations[2] = 0;
    });
    // After the round's end was stored: only the claim's Save stores it (after a loss it is no
    // part of the round and not counted at all).
    gc.SlashParried();
    // The sign of the result picks the button, as the panel offers ACCEPT below 0 and CLAIM
    // otherwise. With a base of -30 the gold goes down by 30, which is booked as lost and not as
    // negative earnings.
    if (c.base < 0) gc.OnAcceptButtonClicked();
    else gc.OnClaimButtonClicked();
    EXPECT_EQ(f.Store().GetInt("FB_Stats_GoldEarned", -1), c.earned);
    EXPECT_EQ(f.Store().GetInt("FB_Stats_GoldLost", -1), c.lost);
    EXPECT_EQ(f.Store().GetInt("FB_Stats_Parries", -1), c.end == End::PlayerDies ? 0 : 1) << "Save writes the counts";
  }
  // This part uses a fixture of its own and plays no round. The amounts add up, 150 + 50 = 200,
  // and no Save() follows.
  GameFixture f;
  GameController& gc = *f.Build();
  gc.GoldSpent(150);
  gc.GoldSpent(50);
  EXPECT_EQ(f.Store().GetInt("FB_Stats_GoldSpent", -1), 200) << "a purchase's gold is stored at once";
  EXPECT_EQ(gc.Record().goldSpent, 200);
}

}  // namespace
}  // namespace fb::test
