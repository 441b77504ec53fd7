#pragma once
// The component that holds a round together: it reads the stored progress, builds the player
// and the level, keeps the game state, runs the energy clock, ends rounds and pays their
// rewards, and reports to analytics. One class, implemented in one file per concern:
//   game_controller_lifecycle.cpp  start-up, level and player building, per-frame hook
//   game_controller_progress.cpp   stored keys, setters, Save
//   game_controller_energy.cpp     the energy clock
//   game_controller_round_end.cpp  deaths, the end sequence, rewards and unlocks
//   game_controller_services.cpp   analytics events and the social-platform hand-off
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity_template.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace fb {

class Entity;
class Material;
class LevelSettings;
class StickmanGeneralController;
class StickmanOnSwipeController;
class IdleSpawner;
class ArenaSpawner;
class AudioPlayer;
class IdleAndArenaOverlayController;

class GameController : public Component {
 public:
  enum class GameState : int32_t { Menu = 0, Intro = 1, Active = 2, End = 3 };

  // Part of the life cycle -------------------------------------------------
  static constexpr float FLOOR_HEIGHT = 0.6f;
  static constexpr const char* GAME_CONTROLLER_OBJECT_NAME = "GameController";
  static constexpr const char* LEVEL_PREFIX = "Level ";
  static constexpr const char* CHALLENGE_PREFIX = "Challenge ";
  static constexpr int LEVEL_TYPE_NORMAL = 0;
  static constexpr int LEVEL_TYPE_IDLE = 1;
  static constexpr int LEVEL_TYPE_ARENA = 2;
  static constexpr int NUMBER_OF_CHARACTERS = 10;
  static constexpr const char* MAIN_SCENE_NAME = "MainScene";
  static constexpr int TARGET_FRAME_RATE = 120;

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
  // The sound player owns these two; Save writes them with the rest.
  static constexpr const char* AUDIO_VOLUME_PREF_KEY = "AudioVolume";
  static constexpr const char* MUSIC_VOLUME_PREF_KEY = "MusicVolume";
  static constexpr float DEFAULT_SLOMO_PROBABILITY = 0.2f;

  // Energy -----------------------------------------------------------------
  static constexpr int MAX_ENERGY = 200;
  static constexpr int ENERGY_RESPAWN_TIME = 300;

  // Round end --------------------------------------------------------------
  static constexpr float ENDGAME_WAIT_SECONDS = 2.0f;
  static constexpr float PANEL_TWEEN_SECONDS = 1.0f;
  static constexpr float ICON_FADE_SECONDS = 1.0f;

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
  Ref<AudioPlayer> audioPlayer;
  Ref<StickmanOnSwipeController> swiper;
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

  // The wall clock in whole Unix seconds; tests replace it.
  std::function<int64_t()> nowSeconds;

  // Public run-time state --------------------------------------------------
  GameState CurrentGameState = GameState::Menu;
  bool SlomoInProgress = false;

  // Hooks ------------------------------------------------------------------
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  // Read-only properties ---------------------------------------------------
  bool IsGameActive() const { return CurrentGameState == GameState::Active; }
  bool IsGameIntro() const { return CurrentGameState == GameState::Intro; }
  bool IsGameMenuOrIntro() const { return static_cast<int>(CurrentGameState) < 2; }
  int CurrentCharacterIndex() const { return currentCharacterIndex; }
  int CurrentLevelIndex() const { return currentLevelIndex; }
  int MaxAvailableLevelIndex() const { return maxAvailableLevelIndex; }
  float SlomoProbability() const { return slomoProbability; }
  bool SwiperSilhuetteEnabled() const { return swiperSilhuetteEnabled; }
  bool SwiperArrowEnabled() const { return swiperArrowEnabled; }
  bool SwiperStaminaEnabled() const { return swiperStaminaEnabled; }
  int LevelTypeSelected() const { return levelTypeSelected; }
  int Gold() const { return gold; }
  int Energy() const { return energy; }
  float EnergyTimer() const { return energyTimer; }
  // The live arrays, not copies: the shop and the debug panel change them in place.
  std::array<bool, NUMBER_OF_CHARACTERS>& CharacterAvailableForSale() { return characterAvailableForSale; }
  std::array<bool, NUMBER_OF_CHARACTERS>& CharacterSold() { return characterSold; }
  Entity* PlayerObject() const { return playerObject.Get(); }
  StickmanGeneralController* Player() const { return player.Get(); }
  Entity* LevelObject() const { return level.Get(); }
  LevelSettings* CurrentLevelSettings() const { return currentLevelSettings.Get(); }
  IdleAndArenaOverlayController* Overlay() const { return idleAndArenaOverlayController.Get(); }
  int SessionGoldResultPrePanel() const { return sessionGoldResult_prePanel; }
  float CumulativeWinTime() const { return cumulativeWinTime; }
  float CumulativeLoseTime() const { return cumulativeLoseTime; }
  float CumulativeTimer() const { return cumulativeTimer; }
  float LevelDuration() const { return levelDuration; }
  // What a label shows (its MenuLabel's text; empty if it has none).
  static std::string ShownText(const Ref<Entity>& label);

  // Life cycle and level building -------------------------------------------
  void InitializeLevelAndCharacter();
  // The player alone, into the level that exists.
  void InitializeCharacter();
  // The level alone, around the player that exists.
  void InitializeLevel();
  void ResetLevelAndCharacter();
  void ResetCharacter();
  void ResetLevel();
  void ClearLevelAndCharacter();
  void ClearCharacter();
  void ClearLevel();
  // The player's first accepted swipe: the round becomes Active.
  void SetGameActive();
  // "Level 1" for index 0 ... "Level 60", then "Challenge 1" for index 60.
  static std::string GetLevelName(int index);
  // Save, send "main_menu", load "MainScene" anew.
  void SaveAndRestart();

  // Stored progress ----------------------------------------------------------
  void SetGold(int _gold);
  void SetEnergy(int _energy);
  void SetEnergyTimer(int _energyTimer);
  void SetSwiperSilhuette(bool enabled);
  void SetSwiperArrow(bool enabled);
  void SetSwiperStamina(bool enabled);
  void SetSlomo(float probability);
  void SetCharacter(int index);
  void SetLevel(int index);
  void SetLevelTypeSelected(int type);
  void SetMaxAbailableLevel(int index);
  void SetCharacterAvailableForSale(int index, bool available);
  void SetCharacterSold(int index, bool sold);
  // Writes every key from the fields and commits the store.
  void Save();

  // Energy -------------------------------------------------------------------
  // Restores energy and countdown from the store, crediting the time since the last Save.
  void CalculateEnergyAndSetTimer();
  // Charges the chosen round's cost; the energy may go below 0.
  void DeductEnergyOnStart();
  void ShowFormattedEnergyTimer();
  // "mm:ss" of a countdown value (the text ShowFormattedEnergyTimer writes).
  static std::string FormatEnergyTimer(float seconds);
  void OnEnergyButtonClicked() {}
  void ShowRewardedAd() {}

  // Round end ----------------------------------------------------------------
  // A stickman reports its death; its IsPlayer flag says which side lost a fighter.
  void CharacterDead(StickmanGeneralController* character);
  void SnowballDead(Entity* snowball, bool byPlayer);
  void OnReturnToMainMenuButtonClicked();
  Routine WaitForEndgame(bool win, bool typeNormal);
  void Endgame(bool win, bool typeNormal);
  void CalculateResultsAndSetupEngamePanel(bool win, bool typeNormal);
  void RecalculateMaxAvailableLevelAndCharacter();
  void OnClaimButtonClicked();
  void OnAcceptButtonClicked();
  void OnX2ButtonClicked() {}
  void ShowNoConnectionIcon(Entity* icon);
  // The character offered for sale when level index `levelIndex` is won, or -1.
  static int CharacterOfferedForLevel(int levelIndex);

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
  void PlayEndSound(bool win);
  void PayRoundResultAndRestart();
  void ScalePanelIn(Entity& panel);

  int currentCharacterIndex = 0;
  int currentLevelIndex = 0;
  int maxAvailableLevelIndex = 0;
  int levelTypeSelected = 0;
  float slomoProbability = DEFAULT_SLOMO_PROBABILITY;
  bool swiperSilhuetteEnabled = false, swiperArrowEnabled = true, swiperStaminaEnabled = true;
  Ref<Entity> playerObject;
  Ref<StickmanGeneralController> player;
  Ref<Entity> level;
  Ref<LevelSettings> currentLevelSettings;
  Ref<IdleSpawner> idleSpawner;
  Ref<ArenaSpawner> arenaSpawner;
  Ref<IdleAndArenaOverlayController> idleAndArenaOverlayController;
  std::array<bool, NUMBER_OF_CHARACTERS> characterAvailableForSale{};
  std::array<bool, NUMBER_OF_CHARACTERS> characterSold{};
  int gold = 0, energy = MAX_ENERGY;
  float energyTimer = 0;
  float cumulativeWinTime = 0, cumulativeLoseTime = 0, cumulativeTimer = 0;
  float levelDuration = 0;
  int sessionGoldResult_prePanel = 0;
  bool endSequenceStarted = false;
};

}  // namespace fb
