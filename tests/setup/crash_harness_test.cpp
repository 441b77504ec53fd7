// The game killed at a write of the store, at many points of a round: a first level won and
// its reward claimed. Every write the store makes to its files (SQLite's writes, truncations
// and syncs) is a kill point; the child stops just before or just after the chosen one and is
// killed there with SIGKILL. The store it leaves must be exactly the store of an unkilled run
// stopped between two of its steps (a frame, the claim), and the next start must succeed.
//
// In the suite a seeded sample runs; FB_CRASH_KILLS=N runs N kill points instead, e.g.
//   FB_CRASH_KILLS=1000 ctest -R CrashHarness -j6
// and each shard prints how its kill points ended.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "fighter/stickman_general_controller.h"
#include "game/level_settings.h"
#include "menus/character_menu_controller.h"
#include "menus/menu_controller.h"
#include "platform/core/log.h"
#include "support/scene_fixture.h"
#include "support/fork_kill.h"
#include "support/temp_dir.h"

namespace fb::test {
namespace {

using State = GameController::GameState;

// --- Kill points: a VFS that passes everything to the default one and counts the writes ---

struct WriteWatch {
  long writes = 0;            // writes made since counting began
  long killAt = -1;           // the write to stop at (1-based), or -1
  bool beforeTheWrite = false;
  int reportFd = -1;
  int moment = 0;             // the step of the script under way
};
WriteWatch watch;

[[noreturn]] void StopForTheKill() {
  const std::string report = std::to_string(watch.moment) + "\n";
  if (::write(watch.reportFd, report.data(), report.size()) < 0) ::_exit(5);
  for (;;) ::pause();
}

void Written(bool before) {
  if (before) ++watch.writes;
  if (watch.writes == watch.killAt && watch.beforeTheWrite == before) StopForTheKill();
}

sqlite3_vfs* realVfs = nullptr;

struct WatchedFile {
  sqlite3_file base;
  sqlite3_file* real;
};
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<WatchedFile*>(f)->real; }
const sqlite3_io_methods* RealMethods(sqlite3_file* f) { return Real(f)->pMethods; }

int Close(sqlite3_file* f) { return RealMethods(f)->xClose(Real(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) { return RealMethods(f)->xRead(Real(f), p, n, off); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
  Written(true);
  const int rc = RealMethods(f)->xWrite(Real(f), p, n, off);
  Written(false);
  return rc;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  Written(true);
  const int rc = RealMethods(f)->xTruncate(Real(f), size);
  Written(false);
  return rc;
}
int Sync(sqlite3_file* f, int flags) {
  Written(true);
  const int rc = RealMethods(f)->xSync(Real(f), flags);
  Written(false);
  return rc;
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return RealMethods(f)->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int l) { return RealMethods(f)->xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return RealMethods(f)->xUnlock(Real(f), l); }
int CheckReserved(sqlite3_file* f, int* out) { return RealMethods(f)->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return RealMethods(f)->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return RealMethods(f)->xSectorSize(Real(f)); }
int Characteristics(sqlite3_file* f) { return RealMethods(f)->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int i, int size, int extend, void volatile** p) {
  return RealMethods(f)->xShmMap(Real(f), i, size, extend, p);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return RealMethods(f)->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { RealMethods(f)->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return RealMethods(f)->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** p) { return RealMethods(f)->xFetch(Real(f), off, n, p); }
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return RealMethods(f)->xUnfetch(Real(f), off, p); }

const sqlite3_io_methods WATCHED_METHODS = {3,        Close,         Read,        Write,      Truncate,   Sync,
                                            FileSize, Lock,          Unlock,      CheckReserved, FileControl, SectorSize,
                                            Characteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* w = reinterpret_cast<WatchedFile*>(f);
  w->real = reinterpret_cast<sqlite3_file*>(w + 1);
  const int rc = realVfs->xOpen(realVfs, name, w->real, flags, outFlags);
  w->base.pMethods = w->real->pMethods ? &WATCHED_METHODS : nullptr;
  return rc;
}

// Makes the watching VFS the default for every store this process opens from now on.
void WatchStoreWrites() {
  static sqlite3_vfs vfs;
  if (realVfs) return;
  realVfs = sqlite3_vfs_find(nullptr);
  vfs = *realVfs;
  vfs.zName = "fb-watch";
  vfs.szOsFile = static_cast<int>(sizeof(WatchedFile)) + realVfs->szOsFile;
  vfs.xOpen = Open;
  sqlite3_vfs_register(&vfs, 1);
}

// --- The round ------------------------------------------------------------------------------

// One way of playing it, drawn from the kill point's seed: the game's seed, whether the player
// first buys a character in the shop, and how long they wait at each step.
struct Variant {
  uint32_t seed;
  bool buyFirst;
  int framesBeforeSwipe, framesBeforeClaim;
};

Variant DrawVariant(std::mt19937& rng) {
  Variant v;
  v.seed = 1 + rng() % 1000;
  v.buyFirst = rng() % 2 == 0;
  v.framesBeforeSwipe = static_cast<int>(rng() % 30);
  v.framesBeforeClaim = static_cast<int>(rng() % 120);
  return v;
}

std::string Describe(const Variant& v) {
  return "seed " + std::to_string(v.seed) + (v.buyFirst ? ", buys first" : "") + ", waits " +
         std::to_string(v.framesBeforeSwipe) + " and " + std::to_string(v.framesBeforeClaim) + " frames";
}

// The first level chosen, in the menu; a character for sale and the gold to buy it.
SceneGame StartedGame(const fs::path& data, const Variant& v) {
  AppOptions opt;
  opt.level = 0;
  opt.seed = v.seed;
  return SceneGame(data, opt, [](SettingsStore& s) {
    s.SetInt("Gold", 200);
    s.SetInt("CharacterAvailableForSale_1", 1);
  });
}

Entity* Named(Entity* e, const std::string& name) {
  if (!e || e->Name() == name) return e;
  for (Entity* child : e->Children())
    if (Entity* found = Named(child, name)) return found;
  return nullptr;
}

// Plays the round on a game in its menu; `step` runs after every step that may write.
void PlayWinAndClaim(SceneGame& g, const Variant& v, const std::function<void()>& step) {
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      g.Frames(1);
      step();
    }
  };
  GameController& gc = g.Gc();
  Entity* menuCanvas = g.engine.Find("MenuCanvas");
  if (v.buyFirst) {
    Entity* shop = Named(menuCanvas, "CharacterMenu");
    shop->SetActive(true);
    auto* heroes = shop->GetComponent<CharacterMenuController>();
    heroes->OnCharacterIconClicked(1);
    heroes->OnBuyButtonClicked();
    step();
    shop->SetActive(false);
  }
  // START, as the main menu's button does it.
  gc.DeductEnergyOnStart();
  menuCanvas->GetComponent<MenuController>()->OnStartButtonClicked();
  step();
  frames(1 + v.framesBeforeSwipe);
  g.engine.GetInput().QueuePointerDown({270, 400});
  frames(2);
  g.engine.GetInput().QueuePointerMove({270, 600});
  frames(2);
  g.engine.GetInput().QueuePointerUp({270, 600});
  frames(1);
  if (gc.CurrentGameState != State::Active) return;
  StickmanGeneralController* enemy = gc.CurrentLevelSettings()->enemies[0].Get();
  enemy->SetDead();
  enemy->SetRagdoll(true);
  frames(static_cast<int>(2.2f / SceneGame::FRAME) + v.framesBeforeClaim);
  if (gc.CurrentGameState != State::End) return;
  gc.OnClaimButtonClicked();
  step();
  frames(10);  // the reload, and the new scene's first frames
}

// Every row of the store, with the save clock reduced to whether it is there (its value is the
// wall clock, which differs between runs).
using Rows = std::map<std::string, std::string>;

Rows ReadRows(const fs::path& db) {
  Rows rows;
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(h);
    return {{"<unreadable>", ""}};
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, "SELECT key, typeof(value), quote(value) FROM settings", -1, &st, nullptr) != SQLITE_OK) {
    rows["<no table>"] = sqlite3_errmsg(h);
  }
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const std::string value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) + " " +
                              reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    rows[key] = key == GameController::LAST_SAVE_TIME_PREF_KEY ? "present" : value;
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
  return rows;
}

std::string Describe(const Rows& rows) {
  std::string s;
  for (const auto& [k, v] : rows) s += "  " + k + " = " + v + "\n";
  return s;
}

// A store that records Level 1 won must have opened Level 2 and moved on to it: the round's
// end stores both together. Returns what is torn, or nothing.
std::string TornProgress(const Rows& rows) {
  auto intOf = [&](const char* key) {
    const auto it = rows.find(key);
    return it == rows.end() ? 0 : std::atoi(it->second.c_str() + std::strlen("integer "));
  };
  if (intOf("FB_Level_0_Wins") < 1) return "";
  if (intOf("MaxAvailableLevel") < 1) return "Level 1 won while Level 2 is locked";
  if (intOf("CurrentLevel") < 1) return "Level 1 won while it is still the level to play";
  return "";
}

// An unkilled run: the store after each step (index 0: before the first) and the number of
// writes the steps made.
struct Reference {
  std::vector<Rows> afterStep;
  long writes = 0;
};

Reference RunUnkilled(const Variant& v) {
  Reference ref;
  TempDir dir("crash-reference");
  SceneGame g = StartedGame(dir / "data", v);
  const fs::path db = dir / "data" / "settings.db";
  const long before = watch.writes;
  ref.afterStep.push_back(ReadRows(db));
  PlayWinAndClaim(g, v, [&] { ref.afterStep.push_back(ReadRows(db)); });
  ref.writes = watch.writes - before;
  return ref;
}

int KillPointCount() {
  if (const char* n = std::getenv("FB_CRASH_KILLS")) return std::max(1, std::atoi(n));
  return 48;  // the suite's sample: a few seconds per shard
}

constexpr int SHARDS = 8;

class CrashHarness : public ::testing::TestWithParam<int> {};

TEST_P(CrashHarness, EveryKillLeavesTheStoreOfAStepAndTheNextStartSucceeds) {
  WatchStoreWrites();
  const int shard = GetParam();
  int killed = 0, beforeTheStep = 0, afterTheStep = 0;
  for (int point = shard; point < KillPointCount(); point += SHARDS) {
    std::mt19937 rng(static_cast<uint32_t>(point) * 2654435761u + 17);
    const Variant variant = DrawVariant(rng);
    const Reference ref = RunUnkilled(variant);
    ASSERT_GT(ref.writes, 0);
    ASSERT_EQ(ref.afterStep.back().count("MaxAvailableLevel"), 1u) << "the unkilled round must end claimed";
    for (size_t i = 0; i < ref.afterStep.size(); ++i)
      ASSERT_EQ(TornProgress(ref.afterStep[i]), "") << "after step " << i << ":\n" << Describe(ref.afterStep[i]);
    const long killAt = 1 + static_cast<long>(rng() % static_cast<uint32_t>(ref.writes));
    const bool beforeTheWrite = rng() % 2 == 0;
    SCOPED_TRACE("kill point " + std::to_string(point) + " (" + Describe(variant) + "): " +
                 (beforeTheWrite ? "before" : "after") + " write " + std::to_string(killAt) + " of " +
                 std::to_string(ref.writes));

    TempDir dir("crash-kill");
    const fs::path data = dir.Path() / "data";
    const KilledChild child = ForkAndKill(
        [&](int fd) {
          SceneGame g = StartedGame(data, variant);
          watch = WriteWatch{0, killAt, beforeTheWrite, fd, 0};
          PlayWinAndClaim(g, variant, [] { ++watch.moment; });
          ::_exit(6);  // the kill point was never reached
        },
        [](const std::string& reports) { return reports.find('\n') != std::string::npos; });
    ASSERT_TRUE(child.killed) << "status " << child.status;
    ++killed;
    const int step = std::stoi(child.reports);
    ASSERT_LT(static_cast<size_t>(step), ref.afterStep.size());

    // Reopened as the game opens it: nothing looks damaged.
    {
      ScopedLogCapture log;
      std::string error;
      auto store = SettingsStore::Open(data, &error);
      ASSERT_NE(store, nullptr) << error;
      EXPECT_TRUE(log.Lines().empty()) << testing::PrintToString(log.Lines());
    }
    // The kill came during step `step + 1`: the store is the one before it or after it.
    const Rows got = ReadRows(data / "settings.db");
    EXPECT_EQ(TornProgress(got), "") << Describe(got);
    if (std::getenv("FB_CRASH_VERBOSE"))
      std::printf("point %d (%s): %s write %ld of %ld, in step %d\n", point, Describe(variant).c_str(),
                  beforeTheWrite ? "before" : "after", killAt, ref.writes, step + 1);
    if (got == ref.afterStep[step]) {
      ++beforeTheStep;
    } else if (step + 1 < static_cast<int>(ref.afterStep.size()) && got == ref.afterStep[step + 1]) {
      ++afterTheStep;
    } else {
      ADD_FAILURE() << "a store no unkilled run has between two steps, killed in step " << step + 1 << ":\n"
                    << Describe(got) << "before that step:\n"
                    << Describe(ref.afterStep[step]);
    }

    // And the game starts on it.
    SceneGame next(data, AppOptions{});
    EXPECT_EQ(next.Gc().CurrentGameState, State::Menu);
    EXPECT_NE(next.Gc().PlayerObject(), nullptr);
    EXPECT_NE(next.Gc().LevelObject(), nullptr);
  }
  std::printf("crash harness shard %d: %d kill points, %d left the store of the step before, %d of the step after\n",
              shard, killed, beforeTheStep, afterTheStep);
}

INSTANTIATE_TEST_SUITE_P(Shards, CrashHarness, ::testing::Range(0, SHARDS));

}  // namespace
}  // namespace fb::test
