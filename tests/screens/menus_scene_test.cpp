// The menus of the real scene, driven the way a player drives them: presses and releases of
// the pointer at the middle of each control as laid out on the screen, in the phone's portrait
// window and in a landscape one.
#include <gtest/gtest.h>

#include <cmath>

#include <string>

#include "world/scene_layers.h"
#include "world/render_scale_setting.h"
#include "world/stickman_templates.h"
#include "game/level_settings.h"
#include "world/stickman_look.h"
#include "fighter/stickman_general_controller.h"
#include "fx/audio_output.h"
#include "game/level_settings.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/core/replay_recorder.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render_module.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_module.h"
#include "support/full_disk_vfs.h"
#include "support/scene_fixture.h"
#include "menus/character_menu_controller.h"
#include "menus/level_menu_controller.h"
#include "menus/menu_label.h"

namespace fb::test {
namespace {

constexpr glm::vec2 PORTRAIT{540, 1170}, LANDSCAPE{1170, 540};

// The scene with pointer helpers that aim at controls by their entity names.
struct Menus : SceneGame {
  explicit Menus(std::function<void(SettingsStore&)> prepare = {}, glm::vec2 screen = PORTRAIT, uint32_t seed = 3)
      : SceneGame(Seeded(seed), std::move(prepare)) {
    engine.screenSize = screen;
    Frames(1);
  }

  static AppOptions Seeded(uint32_t seed) {
    AppOptions o;
    o.seed = seed;
    return o;
  }

  // Any entity of the scene by name, shown or not.
  Entity* Named(const std::string& name) {
    for (Entity* root : {engine.Find("MenuCanvas"), engine.Find("SwipeToAttackCanvas"), engine.Find("EndgameCanvas")})
      if (Entity* e = root ? Under(root, name) : nullptr) return e;
    return engine.Find(name);
  }
  static Entity* Under(Entity* e, const std::string& name) {
    if (e->Name() == name) return e;
    for (Entity* ch : e->Children())
      if (Entity* f = Under(ch, name)) return f;
    return nullptr;
  }
  bool Shown(const std::string& name) {
    Entity* e = Named(name);
    return e && e->ActiveInHierarchy();
  }
  std::string Text(const std::string& name) {
    Entity* e = Named(name);
    auto* l = e ? e->GetComponent<MenuLabel>() : nullptr;
    return l ? l->Text() : "";
  }
  // A point inside the control, as a fraction of its rectangle (the middle by default).
  glm::vec2 At(const std::string& name, glm::vec2 fraction = {0.5f, 0.5f}) {
    Entity* e = Named(name);
    UiRect r;
    EXPECT_TRUE(e && engine.GetModule<UiModule>()->ScreenRect(*e, &r)) << name << " is not on the screen";
    // Big enough for a thumb: at least 48 pixels each way.
    EXPECT_GE(r.Width(), 48) << name;
    EXPECT_GE(r.Height(), 48) << name;
    return r.min + r.Size() * fraction;
  }
  void Press(const std::string& name, glm::vec2 fraction = {0.5f, 0.5f}) {
    const glm::vec2 p = At(name, fraction);
    engine.GetInput().QueuePointerMove(p);
    Frames(1);
    engine.GetInput().QueuePointerDown(p);
    Frames(1);
  }
  void Release() {
    engine.GetInput().QueuePointerUp(engine.GetInput().PointerPosition());
    Frames(1);
  }
  void Click(const std::string& name, glm::vec2 fraction = {0.5f, 0.5f}) {
    Press(name, fraction);
    Release();
  }
  // Plays of the clips of one sound ("coins" counts "coins_1", "coins_2"...).
  int Plays(const std::string& sound) {
    auto* silent = dynamic_cast<SilentAudioDevice*>(&engine.GetModule<AudioOutput>()->Device());
    int n = 0;
    if (silent)
      for (const auto& r : silent->Records()) n += r.clip.rfind(sound + "_", 0) == 0;
    return n;
  }
  LevelMenuController& LevelMenu() { return *Named("LevelMenu")->GetComponent<LevelMenuController>(); }
};

// A save that fails (a full disk) is shown at once over whatever is on the screen, and again
// in the scene the game reloads into; the player is told why.
TEST(MenusScene, AFailedSaveIsShownWithItsReason) {
  FullDisk::Install();
  Menus g;
  Entity* notice = Menus::Under(g.engine.Find("SaveFailedCanvas"), "SaveFailedNotice");
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->ActiveInHierarchy());
  FullDisk::full = true;
  g.Gc().Save();
  FullDisk::full = false;
  g.Frames(1);
  EXPECT_TRUE(notice->ActiveInHierarchy());
  auto* text = Menus::Under(notice, "SaveFailedText")->GetComponent<MenuLabel>();
  EXPECT_EQ(text->Text(), "PROGRESS NOT SAVED: THE DISK IS FULL");
  g.Gc().SaveAndRestart();
  g.Frames(2);
  EXPECT_TRUE(Menus::Under(g.engine.Find("SaveFailedCanvas"), "SaveFailedNotice")->ActiveInHierarchy());
}

TEST(MenusScene, EveryMenuOpensFromTheMainMenuAndLeadsBack) {
  const struct {
    const char* opener;
    const char* screen;
  } cases[] = {{"LEVELSButton", "LevelMenu"}, {"HEROESButton", "CharacterMenu"}, {"SETTINGSButton", "SettingsMenu"},
                 {"STATSButton", "StatsMenu"}};
  for (glm::vec2 screen : {PORTRAIT, LANDSCAPE}) {
    Menus g({}, screen);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.screen) + (screen == LANDSCAPE ? " landscape" : " portrait"));
      ASSERT_TRUE(g.Shown("MainPanel"));
      g.Click(c.opener);
      EXPECT_TRUE(g.Shown(c.screen));
      EXPECT_FALSE(g.Shown("MainPanel"));
      // The wallet stays in view on every screen.
      EXPECT_TRUE(g.Shown("Wallet"));
      g.Click(std::string(c.screen) + "Back");
      EXPECT_FALSE(g.Shown(c.screen));
    }
    EXPECT_TRUE(g.Shown("MainPanel"));
    EXPECT_EQ(g.Gc().CurrentGameState, GameController::GameState::Menu);
  }
}

TEST(MenusScene, BuyingACharacterTakesItsPriceOrIsRefused) {
  const struct {
    int gold;
    bool bought;
  } cases[] = {{150, true}, {149, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gold);
    Menus g([&](SettingsStore& s) {
      s.SetInt("Gold", c.gold);
      s.SetInt("CharacterAvailableForSale_1", 1);
    });
    g.Click("HEROESButton");
    EXPECT_TRUE(g.Shown("Lock2"));
    EXPECT_FALSE(g.Shown("CharacterIcon2"));
    ASSERT_TRUE(g.Shown("Price1"));
    EXPECT_EQ(g.Text("Price1"), "150");
    g.Click("CharacterIcon1");
    ASSERT_TRUE(g.Shown("BuyCharacter"));
    g.Click("BuyCharacter");
    EXPECT_EQ(g.Store().GetInt("Gold"), c.bought ? 0 : c.gold);
    EXPECT_EQ(g.Store().GetInt("CharacterSold_1", 0), c.bought ? 1 : 0);
    EXPECT_EQ(g.Gc().CharacterSold()[1], c.bought);
    EXPECT_EQ(g.Shown("BuyCharacter"), !c.bought);
    EXPECT_EQ(g.Shown("ChooseCharacter"), c.bought);
    EXPECT_EQ(g.Shown("Price1"), !c.bought);
    EXPECT_EQ(g.Plays("coins"), c.bought ? 1 : 0);
    EXPECT_EQ(g.Plays("failed_action"), c.bought ? 0 : 1);
    // The wallet shows what is left.
    EXPECT_EQ(g.Text("GoldUpperRightCorner"), std::to_string(c.bought ? 0 : c.gold));
  }
}

TEST(MenusScene, TheShowFigureAndTheChosenFighterWearTheModelOfTheIcon) {
  Menus g([](SettingsStore& s) {
    for (int i = 1; i < 10; ++i) s.SetInt("CharacterSold_" + std::to_string(i), 1);
  });
  g.Click("HEROESButton");
  auto* figure = g.Named("CharacterMenu")->GetComponentInChildren<StickmanGeneralController>();
  ASSERT_NE(figure, nullptr);
  ASSERT_TRUE(figure->IsForShowOnly);
  EXPECT_EQ(figure->CharacterIndex, 0);
  for (int index : {3, 0, 9, 4}) {
    SCOPED_TRACE(index);
    g.Click("CharacterIcon" + std::to_string(index));
    EXPECT_EQ(figure->CharacterIndex, ModelForCharacter(index));
    ASSERT_TRUE(figure->ChosenCharacter());
    EXPECT_TRUE(figure->ChosenCharacter()->ActiveInHierarchy());
    EXPECT_EQ(g.Named("CharacterMenu")->GetComponent<CharacterMenuController>()->CharacterIndex(), index);
  }
  EXPECT_EQ(ModelForCharacter(3), 9);
  g.Click("CharacterIcon3");
  Entity* before = g.Gc().PlayerObject();
  g.Click("ChooseCharacter");
  EXPECT_EQ(g.Store().GetInt("CurrentCharacter"), 3);
  ASSERT_NE(g.Gc().Player(), nullptr);
  EXPECT_NE(g.Gc().PlayerObject(), before);
  EXPECT_EQ(g.Gc().Player()->CharacterIndex, 9);
  EXPECT_FALSE(g.Shown("ChooseCharacter"));
}

TEST(MenusScene, TheShowFigureStandsInsideItsStageOnEveryScreenShape) {
  for (glm::vec2 screen : {PORTRAIT, LANDSCAPE}) {
    SCOPED_TRACE(screen == LANDSCAPE ? "landscape" : "portrait");
    Menus g({}, screen);
    g.Click("HEROESButton");
    g.Frames(2);
    UiRect stage;
    ASSERT_TRUE(g.engine.GetModule<UiModule>()->ScreenRect(*g.Named("Stage"), &stage));
    Camera* cam = g.Named("CharacterStageCamera")->GetComponent<Camera>();
    const glm::ivec4 px = cam->PixelRect();
    // The camera's pixels cover the whole stage, whichever way its edges round (no seam of the
    // world beside it), and spill at most a pixel or two under the frame.
    EXPECT_LE(px.x, std::floor(stage.min.x));
    EXPECT_LE(px.y, std::floor(stage.min.y));
    EXPECT_GE(px.x + px.z, std::ceil(stage.max.x));
    EXPECT_GE(px.y + px.w, std::ceil(stage.max.y));
    EXPECT_NEAR(px.z, stage.Width(), 3.0f);
    EXPECT_NEAR(px.w, stage.Height(), 3.0f);
    // Feet and head in the window, with room to spare; the arena's cameras never see it.
    const glm::vec3 feet = g.Named("CharacterMenu")->GetComponentInChildren<StickmanGeneralController>()->GetTransform().Position();
    for (glm::vec3 p : {feet, feet + glm::vec3(0, 1.9f, 0)}) {
      const glm::vec3 sp = cam->WorldToScreenPoint(p);
      EXPECT_GT(sp.z, 0);
      EXPECT_TRUE(stage.Contains(glm::vec2(sp))) << sp.x << "," << sp.y;
    }
    EXPECT_EQ(Camera::Main(g.engine)->cullingMask & (1u << SHOWCASE_LAYER), 0u);
    g.Click("CharacterMenuBack");
    EXPECT_FALSE(cam->IsActiveAndEnabled());
  }
}

TEST(MenusScene, LevelArrowsStepOnPressAndRepeatWhileHeld) {
  Menus g([](SettingsStore& s) { s.SetInt("MaxAvailableLevel", 4); });
  g.Click("LEVELSButton");
  EXPECT_FALSE(g.Shown("PreviousArrow"));
  const int clicks = g.Plays("button_click");
  g.Press("NextArrow");
  EXPECT_EQ(g.LevelMenu().LevelIndex(), 1);
  EXPECT_EQ(g.Text("LevelNumber"), "Level 2");
  EXPECT_TRUE(g.Shown("PreviousArrow"));
  g.Seconds(0.55f);
  EXPECT_EQ(g.LevelMenu().LevelIndex(), 1);  // still in the hold delay
  g.Seconds(0.1f);
  EXPECT_EQ(g.LevelMenu().LevelIndex(), 2);
  g.Seconds(0.11f);
  EXPECT_EQ(g.LevelMenu().LevelIndex(), 3);
  // Held on past the last level: the repeat stops there and the arrow goes.
  g.Seconds(1.0f);
  EXPECT_EQ(g.LevelMenu().LevelIndex(), 4);
  EXPECT_FALSE(g.Shown("NextArrow"));
  EXPECT_FALSE(g.LevelMenu().IsRepeating());
  EXPECT_EQ(g.Plays("button_click") - clicks, 4);  // one per step
  g.Release();
  EXPECT_EQ(g.LevelMenu().LevelIndex(), 4);
  // A short press steps once.
  g.Click("PreviousArrow");
  g.Seconds(1.0f);
  EXPECT_EQ(g.LevelMenu().LevelIndex(), 3);
  EXPECT_EQ(g.Store().GetInt("CurrentLevel", 0), 0);  // browsing stores nothing
  g.Click("ChooseLevel");
  EXPECT_EQ(g.Store().GetInt("CurrentLevel"), 3);
  EXPECT_FALSE(g.Shown("ChooseLevel"));
  g.Click("LevelMenuBack");
  EXPECT_EQ(g.Text("LevelName"), "Level 4");
}

TEST(MenusScene, HoldingNextBrowsesTheWholeCampaignToTheLastChallenge) {
  Menus g([](SettingsStore& s) { s.SetInt("MaxAvailableLevel", 75); });
  g.Click("LEVELSButton");
  g.Press("NextArrow");
  std::vector<std::string> names{g.Text("LevelNumber")};
  for (int i = 0; i < 1000 && g.LevelMenu().LevelIndex() < 75; ++i) {
    g.Seconds(0.05f);
    if (names.back() != g.Text("LevelNumber")) names.push_back(g.Text("LevelNumber"));
  }
  g.Release();
  ASSERT_EQ(names.size(), 75u);
  EXPECT_EQ(names[58], "Level 60");
  EXPECT_EQ(names[59], "Challenge 1");
  EXPECT_EQ(names.back(), "Challenge 16");
  EXPECT_FALSE(g.Shown("NextArrow"));
  // The last challenge's cost, as the catalog gives it.
  EXPECT_EQ(g.Text("LevelCostText"), std::to_string(g.Gc().LevelEnergyCosts[75]));
}

TEST(MenusScene, ModesAreChosenAndShownOnTheMainMenu) {
  const struct {
    const char* mode;
    int type;
    const char* name;
  } cases[] = {{"IdleMode", 1, "Idle"}, {"ArenaMode", 2, "Arena"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Menus g;
    g.Click("LEVELSButton");
    g.Click(c.mode);
    EXPECT_FALSE(g.Shown("QuestPanel"));
    g.Click("ChooseLevel");
    EXPECT_EQ(g.Store().GetInt("LevelTypeSelected"), c.type);
    g.Click("LevelMenuBack");
    EXPECT_EQ(g.Text("LevelName"), c.name);
    EXPECT_EQ(g.Text("LevelCost"), std::to_string(c.type == 1 ? g.Gc().IdleLevelEnergyCost : g.Gc().ArenaLevelEnergyCost));
  }
}

TEST(MenusScene, SettingsAreStoredAtOnceAndShownOnTheNextVisit) {
  Menus g;
  g.Click("SETTINGSButton");
  EXPECT_TRUE(g.Shown("SilhouetteToggle"));
  EXPECT_FALSE(g.Named("SilhouetteToggle")->FindChild("On")->ActiveSelf());
  g.Click("SilhouetteToggle");
  EXPECT_EQ(g.Store().GetInt("SwiperSilhuetteEnabled"), 1);
  EXPECT_TRUE(g.Named("SilhouetteToggle")->FindChild("On")->ActiveSelf());
  g.Click("StaminaToggle");
  g.Click("StaminaToggle");
  EXPECT_EQ(g.Store().GetInt("SwiperStaminaEnabled"), 1);
  EXPECT_EQ(g.Plays("toggle"), 3);
  // Sliders: the value under the finger, from 0 at the left end to 1 at the right.
  const struct {
    const char* slider;
    const char* key;
    float at;
  } sliders[] = {{"SlomoSlider", "SlomoEnabled", 0.75f}, {"SoundSlider", "AudioVolume", 0.25f},
                 {"MusicSlider", "MusicVolume", 0.5f}};
  for (const auto& s : sliders) {
    g.Click(s.slider, {s.at, 0.5f});
    EXPECT_NEAR(g.Store().GetFloat(s.key, -1), s.at, 0.02f) << s.slider;
  }
  g.Click("SettingsMenuBack");

  // A later launch shows them again.
  const float sound = g.Store().GetFloat("AudioVolume", -1);
  Menus next([&](SettingsStore& s) {
    s.SetFloat("AudioVolume", sound);
    s.SetFloat("SlomoEnabled", 0.75f);
    s.SetInt("SwiperSilhuetteEnabled", 1);
  });
  next.Click("SETTINGSButton");
  EXPECT_NEAR(next.Named("SoundSlider")->GetComponent<Slider>()->Value(), sound, 1e-4f);
  EXPECT_NEAR(next.Named("MusicSlider")->GetComponent<Slider>()->Value(), 1.0f, 1e-4f);
  EXPECT_NEAR(next.Named("SlomoSlider")->GetComponent<Slider>()->Value(), 0.75f, 1e-4f);
  EXPECT_TRUE(next.Named("SilhouetteToggle")->FindChild("On")->ActiveSelf());
}

TEST(MenusScene, TheRenderScaleCyclesIsStoredAndTakesHoldAtTheNextLaunch) {
  Menus g;
  RenderModule& render = *g.engine.GetModule<RenderModule>();
  g.Click("SETTINGSButton");
  EXPECT_EQ(g.Text("RenderScaleButtonText"), "AUTO");
  EXPECT_FALSE(g.Store().HasKey(RENDER_SCALE_PREF_KEY)) << "nothing is stored until the player chooses";
  const struct {
    const char* caption;
    float stored, drawn;
  } steps[] = {{"100%", 1.0f, 1.0f}, {"75%", 0.75f, 0.75f}, {"50%", 0.5f, 0.5f}, {"AUTO", 0.0f, 1.0f}, {"100%", 1.0f, 1.0f}};
  for (const auto& s : steps) {
    g.Click("RenderScaleButton");
    EXPECT_EQ(g.Text("RenderScaleButtonText"), s.caption);
    EXPECT_EQ(g.Store().GetFloat(RENDER_SCALE_PREF_KEY, -1), s.stored) << s.caption;
    EXPECT_EQ(render.RenderScaleSetting(), s.stored) << s.caption;
    EXPECT_EQ(render.RenderScale(), s.drawn) << s.caption;
  }
  // The next launch draws at the stored scale; a stored value out of range means automatic.
  for (float stored : {0.75f, 3.0f}) {
    Menus next([&](SettingsStore& s) { s.SetFloat(RENDER_SCALE_PREF_KEY, stored); });
    const bool valid = stored <= 1.0f;
    EXPECT_EQ(next.engine.GetModule<RenderModule>()->RenderScaleSetting(), valid ? stored : 0.0f) << stored;
    next.Click("SETTINGSButton");
    EXPECT_EQ(next.Text("RenderScaleButtonText"), valid ? "75%" : "AUTO") << stored;
  }
}

TEST(MenusScene, FromTheMenuThroughAWonLevelBackToTheMenu) {
  // A seed with which the charger falls to the forward slashes below.
  const uint32_t seed = 2;
  Menus g([](SettingsStore& s) {
    s.SetInt("MaxAvailableLevel", 1);
    s.SetInt("Gold", 40);
  }, PORTRAIT, seed);
  g.Click("LEVELSButton");
  g.Click("NextArrow");
  g.Click("ChooseLevel");
  g.Click("LevelMenuBack");
  ASSERT_EQ(g.Text("LevelName"), "Level 2");
  g.Click("StartButton");
  EXPECT_EQ(g.Gc().CurrentGameState, GameController::GameState::Intro);
  EXPECT_FALSE(g.Shown("MenuCanvas"));
  EXPECT_TRUE(g.Shown("SwipeToAttackButton"));
  g.Seconds(0.7f);  // half a beat: the prompt has shrunk
  EXPECT_NEAR(g.Named("SwipeToAttackButton")->GetTransform().LocalScale().x, 0.8f, 0.01f);
  // Charged at the start; a full energy's countdown then credits one unit at once.
  EXPECT_EQ(g.Store().GetInt("Energy"), GameController::MAX_ENERGY - g.Gc().LevelEnergyCosts[1] + 1);
  // Slash forward, each time the sword is free again, until the charger coming at us falls.
  for (int i = 0; i < 20 && g.Gc().CurrentGameState != GameController::GameState::End; ++i) {
    g.Swipe({270, 600}, {270, 400});
    for (int f = 0; f < 240 && g.Gc().Player() && (g.Gc().Player()->IsPrepping() || g.Gc().Player()->IsSlashing()); ++f)
      g.Frames(1);
  }
  ASSERT_EQ(g.Gc().CurrentGameState, GameController::GameState::End);
  ASSERT_TRUE(g.Gc().CurrentLevelSettings()->enemies.empty()) << "the charger won";
  EXPECT_FALSE(g.Shown("SwipeToAttackButton"));
  // Two seconds of waiting (stretched when the kill plays in slow motion), then the panel.
  g.Seconds(4.0f);
  ASSERT_TRUE(g.Shown("ClaimButton"));
  const int reward = g.Gc().SessionGoldResultPrePanel();
  const int loads = g.engine.SceneLoadCount();
  g.Click("ClaimButton");
  g.Frames(2);
  EXPECT_EQ(g.engine.SceneLoadCount(), loads + 1);
  EXPECT_TRUE(g.Shown("MainPanel"));
  EXPECT_EQ(g.Gc().CurrentGameState, GameController::GameState::Menu);
  EXPECT_EQ(g.Store().GetInt("Gold"), 40 + reward);
  EXPECT_EQ(g.Store().GetInt("MaxAvailableLevel"), 2);
  EXPECT_EQ(g.Store().GetInt("CurrentLevel"), 2);
  EXPECT_EQ(g.Store().GetInt("CharacterAvailableForSale_2"), 1);
  EXPECT_EQ(g.Text("LevelName"), "Level 3");
  EXPECT_EQ(g.Text("GoldUpperRightCorner"), std::to_string(40 + reward));
  std::vector<std::string> events;
  for (const auto& e : g.Sent()) events.push_back(e.name);
  const std::vector<std::string> expected{"game_start", "level_start", "level_complete", "main_menu"};
  EXPECT_EQ(events, expected);
}

TEST(MenusScene, AWonLevelShowsItsBestAndSavesItsReplayAndTheMenusShowTheRecord) {
  const struct {
    const char* name;
    float before;  // the stored best time of level 1, or below 0 for none
    bool recording;  // the program records every session; this scene records only when asked
    std::string line, card;  // the panel's best line, the level card's once claimed ("" for the won time)
  } cases[] = {
      {"a first win", -1, true, "NEW BEST ", ""},
      {"a faster win", 99.0f, false, "(was 99.0 s)", ""},
      {"a slower win", 0.1f, false, "BEST 0.1 s", "BEST 0.1 s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Menus g([&](SettingsStore& s) {
      if (c.before >= 0) s.SetFloat("FB_Best_Level_0_Time", c.before);
    });
    if (c.recording) g.engine.AddModule<ReplayRecorder>(g.engine, ReplayRecorder::Start{"test", "test", 3, {}, {}});
    g.Click("StartButton");
    for (int i = 0; i < 20 && g.Gc().CurrentGameState != GameController::GameState::End; ++i) {
      g.Swipe({270, 600}, {270, 400});
      g.Seconds(0.4f);
    }
    ASSERT_EQ(g.Gc().CurrentGameState, GameController::GameState::End);
    g.Seconds(3.0f);
    ASSERT_TRUE(g.Shown("ClaimButton"));
    const std::string line = g.Text("NormalBest1");
    EXPECT_NE(line.find(c.line), std::string::npos) << line;
    EXPECT_EQ(line.find("NEW BEST") != std::string::npos, c.card.empty()) << line;
    EXPECT_EQ(g.Text("NormalBest2"), "") << "a level has one best";
    const std::string won = "BEST " + RoundResult::TenthsText(*g.Gc().Bests().levels[0].fastestWinTenths) + " s";

    g.Click("NormalSaveReplayButton");
    EXPECT_EQ(g.Text("NormalSaveReplayText"), c.recording ? "REPLAY SAVED" : "NOT SAVED");
    const fs::path replays = g.dir / "replays";
    if (c.recording) {
      std::vector<fs::path> files;
      for (const auto& e : fs::directory_iterator(replays)) files.push_back(e.path());
      ASSERT_EQ(files.size(), 1u);
      EXPECT_EQ(files[0].filename().string().rfind("replay-", 0), 0u) << files[0];
      EXPECT_EQ(files[0].extension(), ".txt");
      g.Click("NormalSaveReplayButton");  // once per round
      EXPECT_EQ(std::distance(fs::directory_iterator(replays), fs::directory_iterator()), 1);
    } else {
      EXPECT_FALSE(fs::exists(replays));
    }

    g.Click("ClaimButton");
    g.Frames(2);
    g.Click("LEVELSButton");
    EXPECT_EQ(g.Text("LevelBest"), "") << "level 2 was never won";
    g.Click("PreviousArrow");
    EXPECT_EQ(g.Text("LevelBest"), c.card.empty() ? won : c.card);
    g.Click("LevelMenuBack");
    g.Click("STATSButton");
    EXPECT_EQ(g.Text("Stats0Value"), "1 / 1 / 0") << "levels played, won, lost";
    EXPECT_EQ(g.Text("Stats1Value"), "0 / 0 / 0");
    EXPECT_EQ(g.Text("Stats6Value"), "1") << "kills";
    EXPECT_EQ(g.Text("Stats12Value"), "0") << "gold lost";
    EXPECT_EQ(g.Text("Stats13Value"), "1 / 10") << "characters owned";
  }
}

TEST(MenusScene, AccessibilityOptionsAreStoredAndTakeEffectAtOnce) {
  Menus g;
  GameController& gc = g.Gc();
  const Color levelShadow = gc.enemyShadowMaterial->color;
  ASSERT_FALSE(gc.fighterMarkMaterials.empty());
  for (const auto& m : gc.fighterMarkMaterials) EXPECT_EQ(m->color.a, 0.0f) << "marks are off by default";
  // Every fighter carries the mark of its kind under the shadow it keeps.
  ASSERT_FALSE(gc.CurrentLevelSettings()->enemies.empty());
  StickmanGeneralController* enemy = gc.CurrentLevelSettings()->enemies[0].Get();
  ASSERT_NE(enemy, nullptr);
  EXPECT_NE(Menus::Under(&enemy->GetEntity(), "kindMark"), nullptr);
  EXPECT_NE(Menus::Under(&gc.Player()->GetEntity(), "kindMark"), nullptr);

  g.Click("SETTINGSButton");
  EXPECT_EQ(g.Text("ValueText"), "100 %");
  g.Click("ColourMarksToggle");
  EXPECT_EQ(g.Store().GetInt("FB_ColourVisionMarks", -1), 1);
  for (const auto& m : gc.fighterMarkMaterials) EXPECT_EQ(m->color.a, 1.0f);
  EXPECT_EQ(gc.enemyShadowMaterial->color, GameController::SAFE_ENEMY_SHADOW_COLOR);
  EXPECT_EQ(gc.playerShadowMaterial->color, GameController::SAFE_PLAYER_SHADOW_COLOR);
  EXPECT_TRUE(g.Named("ColourMarksToggle")->FindChild("On")->ActiveSelf());
  const char* sizes[] = {"125 %", "150 %", "100 %"};
  for (const char* size : sizes) {
    g.Click("TextSizeToggle");
    EXPECT_EQ(g.Text("ValueText"), size);
    EXPECT_EQ(g.Store().GetInt("FB_TextSize", -1), std::stoi(size));
  }
  // Vsync is on until the player turns it off; the run loop follows the engine's flag.
  EXPECT_TRUE(g.engine.vsync);
  EXPECT_TRUE(g.Named("VsyncToggle")->FindChild("On")->ActiveSelf());
  for (const int stored : {0, 1}) {
    g.Click("VsyncToggle");
    EXPECT_EQ(g.Store().GetInt("FB_VSync", -1), stored);
    EXPECT_EQ(g.engine.vsync, stored == 1);
    EXPECT_EQ(g.Named("VsyncToggle")->FindChild("On")->ActiveSelf(), stored == 1);
    EXPECT_EQ(g.Named("VsyncToggle")->FindChild("Off")->ActiveSelf(), stored == 0);
  }
  g.Click("ColourMarksToggle");
  EXPECT_EQ(g.Store().GetInt("FB_ColourVisionMarks", -1), 0);
  EXPECT_EQ(gc.enemyShadowMaterial->color, levelShadow) << "the level's own shadows come back";
  for (const auto& m : gc.fighterMarkMaterials) EXPECT_EQ(m->color.a, 0.0f);

  // The text size reaches every label, and grows the screens' blocks as far as the window has
  // room (a landscape window has some below the settings' halves, not half as much again).
  float heights[2];
  const int percents[] = {100, 150};
  for (int i = 0; i < 2; ++i) {
    Menus big([&](SettingsStore& s) { s.SetInt("FB_TextSize", percents[i]); }, {2560, 1440});
    EXPECT_EQ(big.engine.GetModule<UiModule>()->textScale, percents[i] / 100.0f);
    big.Click("SETTINGSButton");
    UiRect r;
    ASSERT_TRUE(big.engine.GetModule<UiModule>()->ScreenRect(*big.Named("TextSizeToggle"), &r));
    heights[i] = r.Height();
    // Pressing TEXT SIZE leaves it where it is, under the pointer, until the screen closes.
    big.Click("TextSizeToggle");
    UiRect after;
    ASSERT_TRUE(big.engine.GetModule<UiModule>()->ScreenRect(*big.Named("TextSizeToggle"), &after));
    EXPECT_EQ(after.min, r.min);
    EXPECT_EQ(after.max, r.max);
  }
  EXPECT_NEAR(heights[0], 98.0f * 1440 / 1080, 1.0f) << "designed size at 100 %";
  EXPECT_GT(heights[1], heights[0] * 1.03f);
  EXPECT_LE(heights[1], heights[0] * 1.5f + 1);

  // A later launch starts with them; a stored size the game never writes reads as 100.
  Menus next([](SettingsStore& s) {
    s.SetInt("FB_ColourVisionMarks", 1);
    s.SetInt("FB_TextSize", 175);
    s.SetInt("FB_VSync", 0);
  });
  EXPECT_FALSE(next.engine.vsync);
  EXPECT_TRUE(next.Gc().ColourVisionMarks());
  EXPECT_EQ(next.Gc().TextSizePercent(), 100);
  EXPECT_EQ(next.Gc().enemyShadowMaterial->color, GameController::SAFE_ENEMY_SHADOW_COLOR);
}

}  // namespace
}  // namespace fb::test
