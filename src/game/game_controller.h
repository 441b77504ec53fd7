#pragma once
// The component that holds a round together: it reads the stored progress, builds the player
// and the level, keeps the game state, runs the energy clock, ends rounds and pays their
// rewards, and reports to analytics. It is the scene's GameSession, the view of the round the
// other components have. One class, implemented in one file per concern:
//   game_controller_lifecycle.cpp  start-up, level and player building, per-frame hook
//   game_controller_progress.cpp   stored keys, setters, Save
//   game_controller_energy.cpp     the energy clock
//   game_controller_round_end.cpp  deaths, the end sequence, rewards and unlocks
//   game_controller_services.cpp   analytics events and the social-platform hand-off
//   game_controller_record.cpp     the player's record, personal bests, saved replays
//   game_controller_accessibility.cpp  colour-vision marks and the text size
//   game_controller_standoff.cpp   the hint of a numbered round nobody closes in, and its end
//   game_controller_session.cpp    what the session offers beyond the above (level tables,
//                                  character flags by index)
// The game state, the level types, the controller's entity name, the scene name, the frame
// rate and the number of characters are the session's (session/game_session.h).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/entity_template.h"
#include "platform/core/color.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "session/game_session.h"
#include "session/personal_bests.h"
#include "session/player_record.h"
#include "session/round_result.h"

namespace fb {

class Entity;
class Material;
class LevelSettings;
class StickmanGeneralController;
class PlayerFollower;
class RoundSpawner;
class AudioPlayer;
class IdleAndArenaOverlayController;
class ScreenAnchor;

class GameController : public GameSession {
 public:
  // Level building ---------------------------------------------------------
  // Height above the origin at which the player's stickman is created.
  static constexpr float FLOOR_HEIGHT = 0.6f;

  // Stored keys ------------------------------------------------------------
  static constexpr const char* CURRENT_CHARACTER_PREF_KEY = "CurrentCharacter";
  static constexpr const char* CURRENT_LEVEL_PREF_KEY = "CurrentLevel";
  static constexpr const char* LEVEL_TYPE_SELECTED_PREF_KEY = "LevelTypeSelected";
  static constexpr const char* MAX_AVAILABLE_LEVEL_PREF_KEY = "MaxAvailableLevel";
  static constexpr const char* SLOMO_PROBABILITY_PREF_KEY = "SlomoEnabled";
  static constexpr const char* SWIPER_SILHUETTE_ENABLED_PREF_KEY = "SwiperSilhuetteEnabled";
  static constexpr const char* SWIPER_ARROW_ENABLED_PREF_KEY = "SwiperArrowEnabled";
  static constexpr const char* SWIPER_STAMINA_ENABLED_PREF_KEY = "SwiperStaminaEnabled";
  static constexpr const char* GOLD_PREF_KEY = "Gold";
  static constexpr const char* ENERGY_PREF_KEY = "Energy";
  static constexpr const char* ENERGY_TIMER_PREF_KEY = "EnergyTimer";
  static constexpr const char* LAST_SAVE_TIME_PREF_KEY = "LastSaveTime";
  static constexpr const char* CUMULATIVE_WIN_TIME_PREF_KEY = "CumulativeWinTime";
  static constexpr const char* CUMULATIVE_LOSE_TIME_PREF_KEY = "CumulativeLostTime";
  static constexpr const char* CHARACTER_AVAILABLE_FOR_SALE_PREF_KEY_PREFIX = "CharacterAvailableForSale_";
  static constexpr const char* CHARACTER_SOLD_PREF_KEY_PREFIX = "CharacterSold_";
  // Save also writes the two volumes, under the sound player's keys (AudioPlayer).
  static constexpr float DEFAULT_SLOMO_PROBABILITY = 0.2f;

  // The player's record and personal bests: keys of the game's own, all beginning with
  // RECORD_PREF_KEY_PREFIX. Counts are ints, times float seconds (bests to a tenth).
  static constexpr const char* RECORD_PREF_KEY_PREFIX = "FB_";
  static constexpr const char* STATS_KILLS_PREF_KEY = "FB_Stats_Kills";
  static constexpr const char* STATS_PARRIES_PREF_KEY = "FB_Stats_Parries";
  static constexpr const char* STATS_SLOW_MOTIONS_PREF_KEY = "FB_Stats_SlowMotions";
  static constexpr const char* STATS_SNOWBALLS_CUT_PREF_KEY = "FB_Stats_SnowballsCut";
  static constexpr const char* STATS_GOLD_EARNED_PREF_KEY = "FB_Stats_GoldEarned";
  static constexpr const char* STATS_GOLD_LOST_PREF_KEY = "FB_Stats_GoldLost";
  static constexpr const char* STATS_GOLD_SPENT_PREF_KEY = "FB_Stats_GoldSpent";
  static constexpr const char* BEST_ARENA_KILLS_PREF_KEY = "FB_Best_Arena_Kills";
  static constexpr const char* BEST_ARENA_TIME_PREF_KEY = "FB_Best_Arena_Time";
  static constexpr const char* BEST_IDLE_GOLD_PREF_KEY = "FB_Best_Idle_Gold";
  // Rounds of a kind: "FB_Stats_" + Level, Idle or Arena + "_" + one of these.
  static constexpr const char* ROUNDS_PLAYED = "Played";
  static constexpr const char* ROUNDS_WON = "Won";
  static constexpr const char* ROUNDS_LOST = "Lost";
  static constexpr const char* ROUNDS_PLAY_TIME = "PlayTime";
  static std::string RoundsKey(LevelType type, const char* what);
  // Per numbered level, by level index from 0 (as "CurrentLevel"): "FB_Best_Level_" + i +
  // "_Time", the fastest win, and "FB_Level_" + i + "_Wins".
  static std::string BestLevelTimeKey(int levelIndex);
  static std::string LevelWinsKey(int levelIndex);
  // Best times are stored to a tenth, and no higher than this (their tenths fit an int).
  static constexpr float MAX_BEST_SECONDS = 2.0e8f;
  // Accessibility settings, stored like the others: 0 or 1, and 100, 125 or 150.
  static constexpr const char* COLOUR_VISION_MARKS_PREF_KEY = "FB_ColourVisionMarks";
  static constexpr const char* TEXT_SIZE_PREF_KEY = "FB_TextSize";
  // 1 (the default) or 0: whether kills and parries shake the view.
  static constexpr const char* SCREEN_SHAKE_PREF_KEY = "FB_ScreenShake";
  // The shadows with the colour-vision option: a blue and an orange that protanopia,
  // deuteranopia and tritanopia all still tell apart (they differ in lightness as well).
  static constexpr Color SAFE_PLAYER_SHADOW_COLOR = Color(0.0f, 0.447f, 0.698f, 0.7f);
  static constexpr Color SAFE_ENEMY_SHADOW_COLOR = Color(0.835f, 0.369f, 0.0f, 0.6f);

  // Energy -----------------------------------------------------------------
  static constexpr int MAX_ENERGY = 200;
  static constexpr int ENERGY_RESPAWN_TIME = 300;

  // Round end --------------------------------------------------------------
  static constexpr float ENDGAME_WAIT_SECONDS = 2.0f;
  static constexpr float PANEL_TWEEN_SECONDS = 1.0f;
  static constexpr float ICON_FADE_SECONDS = 1.0f;

  // The stand-off hint -------------------------------------------------------
  // A numbered round in which the player has struck at no enemy within reach for this long
  // (scaled seconds of play: slow motion and a paused game count as they run) shows the hint,
  // marks the nearest enemy the round waits for, and every enemy that keeps away gives it up
  // and comes to fight, so that the round ends whatever the player does.
  static constexpr float STANDOFF_HINT_SECONDS = 60.0f;
  // An enemy this near the player's feet (units, across the ice) when one of the player's
  // slashes begins is being fought: the clock starts again and the hint goes.
  static constexpr float STANDOFF_REACH = 3.5f;
  // Where the marker floats over the marked enemy's head (reference pixels), and its bob.
  static constexpr float STANDOFF_MARKER_RISE = 70.0f;
  static constexpr float STANDOFF_MARKER_BOB = 14.0f;

  // Analytics --------------------------------------------------------------
  static constexpr const char* EVENT_game_start = "game_start";
  static constexpr const char* EVENT_level_start = "level_start";
  static constexpr const char* EVENT_restart = "restart";
  static constexpr const char* EVENT_level_complete = "level_complete";
  static constexpr const char* EVENT_fail = "fail";
  static constexpr const char* EVENT_main_menu = "main_menu";
  static constexpr const char* PROPERTY_count = "count";
  static constexpr const char* PROPERTY_level = "level";
  static constexpr const char* PROPERTY_time_spent = "time_spent";
  static constexpr const char* PREFKEY_sessions_count = "PREFKEY_sessions_count";
  static constexpr const char* PREFKEY_last_played_level = "PREFKEY_last_played_level";

  // Scene references and tuning values (set in the scene, never written here) ------------
  Ref<Entity> swipeToAttackCanvas;
  std::array<TemplateRef, NUMBER_OF_CHARACTERS> Characters{};
  std::vector<TemplateRef> Levels;
  std::vector<int> LevelEnergyCosts, LevelWinBases, LevelWinVariations;
  TemplateRef IdleLevel, ArenaLevel;
  int IdleLevelEnergyCost = 0, ArenaLevelEnergyCost = 0;
  std::shared_ptr<Material> iceMaterial, wallMaterial, playerShadowMaterial, enemyShadowMaterial;
  // The shape marks under the player and each enemy kind, shown with the colour-vision option.
  std::vector<std::shared_ptr<Material>> fighterMarkMaterials;
  Ref<AudioPlayer> audioPlayer;
  // The swipe preview, handed each player.
  Ref<PlayerFollower> swiper;
  Ref<Entity> IdleAndArenaOverlayCanvas;
  // Text labels: entities that carry the UI's text component.
  Ref<Entity> goldUpperRightCorner, energyUpperRightCorner, energyTimerText;
  // Result panels.
  Ref<Entity> engameCanvas;
  Ref<Entity> endgameResultPanel_Normal;
  Ref<Entity> baseGold, variationGold, totalGold;
  Ref<Entity> claimButton, acceptButton;
  Ref<Entity> winRibbon, lostRibbon;
  Ref<Entity> endgameResultPanel_IdleAndArena;
  Ref<Entity> beforeGold, sessionGold, afterGold;
  Ref<Entity> noConnectionMenu, noConnectionEndgame;
  // Shown over everything once a write of the store has failed: the player's progress is not
  // being kept, and the label says why (a full disk, most often).
  Ref<Entity> saveFailedNotice, saveFailedText;
  // The stand-off hint: its canvas (the prompt and the marker) and the marker, which the
  // controller points at the marked enemy.
  Ref<Entity> standoffHintCanvas;
  Ref<ScreenAnchor> standoffMarker;

  // The wall clock in whole Unix seconds; tests replace it.
  std::function<int64_t()> nowSeconds;

  // The public run-time state, CurrentGameState and SlomoInProgress, is the session's.

  // Hooks ------------------------------------------------------------------
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  // Read-only properties (IsGameActive, IsGameIntro, IsGameMenuOrIntro are the session's) --
  int CurrentCharacterIndex() const override { return currentCharacterIndex; }
  int CurrentLevelIndex() const override { return currentLevelIndex; }
  int MaxAvailableLevelIndex() const override { return maxAvailableLevelIndex; }
  float SlomoProbability() const override { return slomoProbability; }
  bool SwiperSilhuetteEnabled() const override { return swiperSilhuetteEnabled; }
  bool SwiperArrowEnabled() const override { return swiperArrowEnabled; }
  bool SwiperStaminaEnabled() const override { return swiperStaminaEnabled; }
  LevelType LevelTypeSelected() const override { return levelTypeSelected; }
  int Gold() const override { return gold; }
  int Energy() const { return energy; }
  float EnergyTimer() const { return energyTimer; }
  // The whole tables, read-only: the shop and the debug panel change them through
  // SetCharacterAvailableForSale and SetCharacterSold, which also store each change.
  const std::array<bool, NUMBER_OF_CHARACTERS>& CharacterAvailableForSale() const { return characterAvailableForSale; }
  const std::array<bool, NUMBER_OF_CHARACTERS>& CharacterSold() const { return characterSold; }
  bool CharacterAvailableForSale(int index) const override;
  bool CharacterSold(int index) const override;
  int LevelCount() const override { return static_cast<int>(Levels.size()); }
  int RoundEnergyCost(LevelType type, int levelIndex) const override;
  int LevelWinBase(int levelIndex) const override;
  int LevelWinVariation(int levelIndex) const override;
  Entity* PlayerObject() const { return playerObject.Get(); }
  StickmanGeneralController* Player() const { return player.Get(); }
  Entity* LevelObject() const { return level.Get(); }
  LevelSettings* CurrentLevelSettings() const { return currentLevelSettings.Get(); }
  IdleAndArenaOverlayController* Overlay() const { return idleAndArenaOverlayController.Get(); }
  int SessionGoldResultPrePanel() const { return sessionGoldResult_prePanel; }
  float CumulativeWinTime() const override { return cumulativeWinTime; }
  float CumulativeLoseTime() const override { return cumulativeLoseTime; }
  float CumulativeTimer() const { return cumulativeTimer; }
  float LevelDuration() const { return levelDuration; }
  const PlayerRecord& Record() const override { return record; }
  const PersonalBests& Bests() const override { return bests; }
  const RoundResult* LastRoundResult() const override { return lastRoundResult ? &*lastRoundResult : nullptr; }
  // Scaled seconds of the round since the player last struck at an enemy within reach.
  float StandoffSeconds() const { return standoffSeconds; }
  bool StandoffHintShown() const { return standoffHintShown; }
  // The enemy the hint marks (null while it is not shown).
  StickmanGeneralController* MarkedEnemy() const { return markedEnemy.Get(); }
  // What a label shows (its MenuLabel's text; empty if it has none).
  static std::string ShownText(const Ref<Entity>& label);

  // Life cycle and level building -------------------------------------------
  void InitializeLevelAndCharacter();
  // The player alone, into the level that exists.
  void InitializeCharacter();
  // The level alone, around the player that exists.
  void InitializeLevel();
  void ResetLevelAndCharacter() override;
  void ResetCharacter() override;
  void ResetLevel();
  void ClearLevelAndCharacter();
  void ClearCharacter();
  void ClearLevel();
  // The player's first accepted swipe: the round becomes Active.
  void SetGameActive() override;
  // Save, send "main_menu", load "MainScene" anew.
  void SaveAndRestart() override;

  // Stored progress ----------------------------------------------------------
  void SetGold(int _gold) override;
  void SetEnergy(int _energy);
  void SetEnergyTimer(int _energyTimer);
  void SetSwiperSilhuette(bool enabled) override;
  void SetSwiperArrow(bool enabled) override;
  void SetSwiperStamina(bool enabled) override;
  void SetSlomo(float probability) override;
  void SetCharacter(int index) override;
  // The player's fighter until the scene reloads, the stored choice left as it is (a character
  // the command line asks for that the player does not own).
  void PlayCharacterWithoutStoring(int index);
  void SetLevel(int index) override;
  void SetLevelTypeSelected(LevelType type) override;
  void SetMaxAbailableLevel(int index) override;
  void SetCharacterAvailableForSale(int index, bool available) override;
  void SetCharacterSold(int index, bool sold) override;
  // Writes every key from the fields and commits the store.
  void Save();

  // Energy -------------------------------------------------------------------
  // Restores energy and countdown from the store, crediting the time since the last Save.
  void CalculateEnergyAndSetTimer();
  // Charges the chosen round's cost; the energy may go below 0.
  void DeductEnergyOnStart();
  void ShowFormattedEnergyTimer();
  // "mm:ss" of a countdown value (the text ShowFormattedEnergyTimer writes); "00:00" below zero.
  static std::string FormatEnergyTimer(float seconds);
  void OnEnergyButtonClicked() {}
  void ShowRewardedAd() {}

  // Round end ----------------------------------------------------------------
  // A stickman reports its death; its IsPlayer flag says which side lost a fighter.
  void CharacterDead(StickmanGeneralController* character) override;
  void SnowballDead(Entity* snowball, bool byPlayer) override;
  void OnReturnToMainMenuButtonClicked();
  // The round is over: the spawners stop, so nothing new arrives behind the result panel.
  void StopArrivals();
  Routine WaitForEndgame(bool win, bool typeNormal);
  void Endgame(bool win, bool typeNormal);
  void CalculateResultsAndSetupEngamePanel(bool win, bool typeNormal);
  void RecalculateMaxAvailableLevelAndCharacter() override;
  void OnClaimButtonClicked();
  void OnAcceptButtonClicked();
  void OnX2ButtonClicked() {}
  void ShowNoConnectionIcon(Entity* icon);
  // Shows the save-failed notice when the store has failed writes it has not shown yet.
  void ShowSaveFailures();
  // The character offered for sale when level index `levelIndex` is won, or -1.
  static int CharacterOfferedForLevel(int levelIndex);

  // The player's record ------------------------------------------------------------
  void SlashParried() override;
  void SlowMotionStarted() override;
  void GoldSpent(int amount) override;
  bool SaveReplay(std::string* savedFile) override;

  // Accessibility -------------------------------------------------------------------------
  bool ColourVisionMarks() const override { return colourVisionMarks; }
  void SetColourVisionMarks(bool enabled) override;
  int TextSizePercent() const override { return textSizePercent; }
  void SetTextSizePercent(int percent) override;
  bool ScreenShake() const override { return screenShake; }
  void SetScreenShake(bool enabled) override;

  // Analytics and outside services ---------------------------------------------
  // The "level" field: numbered levels L+1 (0 stays 0), idle -2, arena -3.
  int EncodedLevel() const;
  void InitCallback();
  void OnHideGame(bool isGameShown);

 private:
  // Life cycle
  void ReadStoredProgress();
  void BuildPlayer();
  void BuildLevel();
  void MarkEnemies();
  void ApplyLevelLook();
  void FindSpawner();
  void HandPlayerToCamera();
  int64_t Now() const;
  void SetLabel(const Ref<Entity>& label, const std::string& text);
  void SendLevelStartEvent();
  void SendLevelEndEvent(bool win);
  void SendEvent(const std::string& name, const std::vector<std::pair<std::string, int>>& fields);
  void SocialPlatformHandOff();
  void SetIntroModeFromLevel();
  void SetPlayerOnSpawner();
  void PayRoundResultAndRestart();
  void ScalePanelIn(Entity& panel);
  // The player's record
  void ReadStoredRecord();
  void WriteRecord();
  bool RoundUnderWay() const;
  void CountRoundStart();
  void CountRoundEnd(bool win);
  void CountRoundPayment(int result);
  // The stand-off hint: the clock, run every frame of an active numbered round.
  void StandoffStep(float deltaTime);
  void ShowStandoffHint(bool shown);
  // The living enemy the round waits for nearest to the player, within `within` units (or any
  // distance); null when there is none.
  StickmanGeneralController* NearestListedEnemy(float within = -1) const;
  // Accessibility
  void ReadStoredAccessibility();
  // The marks' visibility and, with them, the safe shadow colours over the level's own.
  void ApplyAccessibility();

  int currentCharacterIndex = 0;
  // What Save writes as the current character: the choice of the menus (and of the store).
  int storedCharacterIndex = 0;
  int currentLevelIndex = 0;
  int maxAvailableLevelIndex = 0;
  LevelType levelTypeSelected = LevelType::Normal;
  float slomoProbability = DEFAULT_SLOMO_PROBABILITY;
  bool swiperSilhuetteEnabled = false, swiperArrowEnabled = true, swiperStaminaEnabled = true;
  Ref<Entity> playerObject;
  Ref<StickmanGeneralController> player;
  Ref<Entity> level;
  Ref<LevelSettings> currentLevelSettings;
  Ref<RoundSpawner> idleSpawner;
  Ref<RoundSpawner> arenaSpawner;
  Ref<IdleAndArenaOverlayController> idleAndArenaOverlayController;
  std::array<bool, NUMBER_OF_CHARACTERS> characterAvailableForSale{};
  std::array<bool, NUMBER_OF_CHARACTERS> characterSold{};
  int gold = 0, energy = MAX_ENERGY;
  float energyTimer = 0;
  float cumulativeWinTime = 0, cumulativeLoseTime = 0, cumulativeTimer = 0;
  float levelDuration = 0;
  int sessionGoldResult_prePanel = 0;
  int saveFailuresShown = 0;
  bool endSequenceStarted = false;
  // The player's death closes the round: a kill by a slash already on its way after it is no
  // part of the round, in the record or in the gold.
  bool playerDied = false;
  PlayerRecord record;
  PersonalBests bests;
  std::optional<RoundResult> lastRoundResult;
  int roundKills = 0, roundSnowballs = 0;
  bool colourVisionMarks = false;
  int textSizePercent = 100;
  bool screenShake = true;
  float standoffSeconds = 0;
  bool standoffHintShown = false;
  // Whether the player was slashing last frame: a slash is seen as it begins.
  bool playerWasSlashing = false;
  Ref<StickmanGeneralController> markedEnemy;
};

}  // namespace fb
