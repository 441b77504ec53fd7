// The social-platform hand-off at every scene load, the game hidden and shown by the
// platform (also when the app is paused), and the analytics log's lines.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "game_fixture.h"
#include "platform/core/log.h"
#include "platform/services/services_config.h"
#include "platform/services/social_platform_sdk.h"
#include "game/ads_manager.h"
#include "support/temp_dir.h"

namespace fb::test {
namespace {

// A second scene load: the old controller goes, a fresh one starts up.
GameController* Reload(GameFixture& f) {
  f.engine->Destroy(&f.gc->GetEntity());
  f.Frames(1);
  return f.Build();
}

TEST(SocialPlatform, InitialisedOnTheNextFrameThenActivatedAtEveryLoad) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "initialisation fails" : "initialisation succeeds");
    GameFixture f;
    auto* sdk = f.engine->AddModule<SocialPlatformSdk>(fails);
    ScopedLogCapture log;
    f.Build();
    EXPECT_FALSE(sdk->IsInitialized());
    EXPECT_EQ(sdk->Activations(), 0);
    f.Frames(1);
    EXPECT_EQ(sdk->IsInitialized(), !fails);
    EXPECT_EQ(sdk->Activations(), fails ? 0 : 1);
    EXPECT_EQ(log.Contains("Failed to Initialize the social-platform SDK"), fails);
    // The next load activates at once when the SDK is up, and starts it again when it is not.
    Reload(f);
    EXPECT_EQ(sdk->Activations(), fails ? 0 : 2);
    f.Frames(1);
    EXPECT_EQ(sdk->Activations(), fails ? 0 : 2);
  }
}

TEST(SocialPlatform, HidingTheGameStopsScaledTimeButNotTheRoundsRealDuration) {
  GameFixture f;
  auto* sdk = f.engine->AddModule<SocialPlatformSdk>();
  GameController& gc = *f.Build();
  f.Frames(1);
  gc.SetEnergy(150);
  gc.SetGameActive();
  f.Frames(50);  // 1 s
  gc.CharacterDead(gc.Player());
  const float energyTimer = gc.EnergyTimer(), played = gc.CumulativeTimer();
  sdk->SetGameShown(false);
  EXPECT_FLOAT_EQ(f.engine->GetTime().timeScale, 0.0f);
  f.Frames(500);  // 10 s hidden: the end wait, the play time and the energy clock stand still
  EXPECT_FLOAT_EQ(gc.EnergyTimer(), energyTimer);
  EXPECT_FLOAT_EQ(gc.CumulativeTimer(), played);
  EXPECT_TRUE(f.Shown("total").empty());
  sdk->SetGameShown(true);
  EXPECT_FLOAT_EQ(f.engine->GetTime().timeScale, 1.0f);
  f.Frames(101);
  EXPECT_FALSE(f.Shown("total").empty());
  EXPECT_LT(gc.EnergyTimer(), energyTimer);
}

// A minimised window pauses the app; the platform hears of it through the engine and hides
// the game until the app resumes.
TEST(SocialPlatform, PausingTheAppHidesTheGameUntilItResumes) {
  GameFixture f;
  f.engine->AddModule<SocialPlatformSdk>();
  f.Build();
  f.Frames(1);
  f.engine->SendAppPause(true);
  EXPECT_FLOAT_EQ(f.engine->GetTime().timeScale, 0.0f);
  f.engine->SendAppPause(false);
  EXPECT_FLOAT_EQ(f.engine->GetTime().timeScale, 1.0f);
}

TEST(SocialPlatform, HiddenDuringAnActiveRoundTheRealTimeKeepsCounting) {
  GameFixture f;
  auto* sdk = f.engine->AddModule<SocialPlatformSdk>();
  GameController& gc = *f.Build();
  gc.SetGameActive();
  f.Frames(50);
  sdk->SetGameShown(false);
  f.Frames(100);
  sdk->SetGameShown(true);
  EXPECT_NEAR(gc.LevelDuration(), 3.0f, 1e-3f);
  EXPECT_NEAR(gc.CumulativeTimer(), 1.0f, 1e-3f);
}

TEST(AnalyticsLog, OneJsonObjectPerLineAndAWriteErrorLogsOnce) {
  const TempDir dir("analytics-log");
  {
    AnalyticsClient a(dir.Path());
    a.Initialize("key", "secret");
    a.SetSession(4);
    a.SendDesignEvent("level_complete", {{"level", 5}, {"time_spent", 12}});
    a.SendDesignEvent("main_menu");
  }
  std::ifstream in(dir / "analytics.jsonl");
  std::string first, second, extra;
  ASSERT_TRUE(std::getline(in, first));
  ASSERT_TRUE(std::getline(in, second));
  EXPECT_FALSE(std::getline(in, extra));
  // The fields keep the order the game adds them; an event without fields has none.
  EXPECT_NE(first.find("\"session\":4,\"event\":\"level_complete\",\"fields\":{\"level\":5,\"time_spent\":12}}"),
            std::string::npos)
      << first;
  const auto j = nlohmann::json::parse(second);
  EXPECT_EQ(j["event"], "main_menu");
  EXPECT_FALSE(j.contains("fields"));
  EXPECT_TRUE(j["t"].is_number_integer());

  // A data directory that cannot take the file: one log line, and the game goes on.
  const auto blocked = dir / "blocked";
  std::filesystem::create_directories(blocked / "analytics.jsonl");
  ScopedLogCapture log;
  AnalyticsClient b(blocked);
  b.Initialize("", "");
  for (int i = 0; i < 3; ++i) b.SendDesignEvent("fail", {{"level", 0}, {"time_spent", i}});
  EXPECT_TRUE(b.Sent().empty()) << "a client with a file keeps no events in memory";
  int lines = 0;
  for (const std::string& l : log.Lines()) lines += l.find("analytics: cannot") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST(AnalyticsLog, TheFileRotatesAtItsLimitInWholeLinesAndALinkIsNeverFollowed) {
  test::TempDir dir("analytics");
  AnalyticsClient a(dir.Path());
  a.Initialize("", "");
  int watched = 0;
  a.onSent = [&](const AnalyticsClient::Event&) { ++watched; };
  // Enough events to fill the file one and a half times.
  const int events = static_cast<int>(AnalyticsClient::MAX_FILE_BYTES * 3 / 2 / 90);
  for (int i = 0; i < events; ++i) a.SendDesignEvent("level_complete", {{"level", i}, {"time_spent", 12}});
  EXPECT_EQ(watched, events);
  EXPECT_TRUE(a.Sent().empty());
  const auto current = dir / "analytics.jsonl", previous = dir / "analytics.1.jsonl";
  ASSERT_TRUE(std::filesystem::exists(previous));
  EXPECT_LE(std::filesystem::file_size(current), AnalyticsClient::MAX_FILE_BYTES);
  EXPECT_LE(std::filesystem::file_size(previous), AnalyticsClient::MAX_FILE_BYTES);
  EXPECT_GT(std::filesystem::file_size(previous), AnalyticsClient::MAX_FILE_BYTES - 200);
  // Every line in both files is a whole event, and none was lost at the turn.
  int lines = 0, lastLevel = -1;
  for (const auto& file : {previous, current}) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line); ++lines) {
      const auto j = nlohmann::json::parse(line, nullptr, false);
      ASSERT_FALSE(j.is_discarded()) << line;
      EXPECT_EQ(j["fields"]["level"].get<int>(), lastLevel + 1);
      lastLevel = j["fields"]["level"].get<int>();
    }
  }
  EXPECT_EQ(lastLevel, events - 1);

  // A link in the file's place is left alone, and so is what it points to.
  test::TempDir linked("analytics-link");
  std::ofstream(linked / "target") << "keep\n";
  std::filesystem::create_symlink(linked / "target", linked / "analytics.jsonl");
  ScopedLogCapture log;
  AnalyticsClient b(linked.Path());
  b.Initialize("", "");
  b.SendDesignEvent("main_menu");
  EXPECT_EQ(std::filesystem::file_size(linked / "target"), 5u);
  EXPECT_TRUE(log.Contains("analytics: cannot open"));
}

TEST(ServicesConfig, ShippedFileAndBrokenOnesFallBackWithOneLine) {
  const ServicesConfig shipped = LoadServicesConfig(DefaultServicesConfigPath());
  EXPECT_EQ(shipped.adsGameId.size(), 7u);
  EXPECT_EQ(shipped.adsGameId.find_first_not_of("0123456789"), std::string::npos) << shipped.adsGameId;
  EXPECT_FALSE(shipped.socialInitFails);
  EXPECT_FALSE(shipped.analyticsGameKey.empty());

  const TempDir dir("services-config");
  const struct {
    const char* what;
    const char* text;  // nullptr: no file
    const char* logged;
    std::string gameId;
    bool initFails;
  } cases[] = {
      {"missing", nullptr, "not found", "0000000", false},
      {"not JSON", "{ gameId", "not a JSON object", "0000000", false},
      {"a field of the wrong type", R"({"adsGameId": 7, "socialInitFails": true})", "field 'adsGameId'", "0000000", true},
      {"good", R"({"adsGameId": "7654321", "adsTestMode": true})", nullptr, "7654321", false},
  };
  for (const auto& c : cases) {
    const auto path = dir / (std::string(c.what) + ".json");
    if (c.text) std::ofstream(path) << c.text;
    ScopedLogCapture log;
    const ServicesConfig cfg = LoadServicesConfig(path.string());
    EXPECT_EQ(cfg.adsGameId, c.gameId) << c.what;
    EXPECT_EQ(cfg.socialInitFails, c.initFails) << c.what;
    EXPECT_EQ(log.Lines().size(), c.logged ? 1u : 0u) << c.what;
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.what;
    }
  }

  // The advertising hooks take their id from the shipped file and find the controller by name.
  GameFixture f;
  f.Build();
  f.engine->BeginConstruction();
  auto* ads = f.engine->CreateEntity(AdsManager::ADS_MANAGER_OBJECT_NAME)->AddComponent<AdsManager>();
  f.engine->EndConstruction();
  f.Frames(1);
  EXPECT_EQ(ads->gameId, shipped.adsGameId);
  EXPECT_EQ(ads->Controller(), f.gc);
}

}  // namespace
}  // namespace fb::test
