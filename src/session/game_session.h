#pragma once
// The session as the rest of the game sees it. GameState and LevelType name the round's states
// and kinds; GameTags names the tags that classify the game's entities; GameSession is the one
// interface through which the fighter, the slash volume, the spawners, the swipe preview, the
// menus and the debug panel read and change the round. GameController implements it (its
// operations for the others are in game/game_controller_session.cpp) and sits on the entity
// named GAME_CONTROLLER_OBJECT_NAME, where FindGameSession finds it; tests put a fake there.
//
// Game states and level types are stored and reported as their numbers, which are fixed.
// Character and level indices are plain ints: 0 to NUMBER_OF_CHARACTERS - 1 and 0 to
// LevelCount() - 1. The player's record, personal bests and the last round's result are
// described in session/player_record.h, personal_bests.h and round_result.h.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fb {

class Engine;
class Entity;
class StickmanGeneralController;
struct PlayerRecord;
struct PersonalBests;
struct RoundResult;

enum class GameState : int32_t { Menu = 0, Intro = 1, Active = 2, End = 3 };

// The kind of round: a numbered level, the idle mode or the arena mode.
enum class LevelType : int32_t { Normal = 0, Idle = 1, Arena = 2 };

// The tags that classify the game's entities. StickmanGeneralController derives from this, so
// they read as StickmanGeneralController::PLAYER_TAG too; code below the fighter (the camera
// rig) names them through GameTags.
struct GameTags {
  // The root entities of the player's and the enemies' stickmen, and their bones.
  static constexpr const char* PLAYER_TAG = "Player";
  static constexpr const char* ENEMY_RAGDOLL_TAG = "EnemyRagdoll";
  static constexpr const char* PLAYER_RAGDOLL_BONE_TAG = "PlayerRagdollBone";
  static constexpr const char* ENEMY_RAGDOLL_BONE_TAG = "EnemyRagdollBone";
  // The slash volumes of the two sides.
  static constexpr const char* WEAPON_PLAYER_TAG = "WeaponPlayer";
  static constexpr const char* WEAPON_ENEMY_TAG = "WeaponEnemy";
  // Snowballs and the pieces cut from them; a further kind of body that stickmen bounce off.
  static constexpr const char* ENEMY_SLICEABLE_PART_TAG = "EnemySliceablePart";
  static constexpr const char* ENEMY_SLICEABLE_TAG = "EnemySliceable";
  static constexpr const char* FLOOR_TAG = "Floor";
  static constexpr const char* WALL_TAG = "Wall";
};

class GameSession : public Component {
 public:
  using GameState = fb::GameState;

  static constexpr const char* GAME_CONTROLLER_OBJECT_NAME = "GameController";
  static constexpr const char* MAIN_SCENE_NAME = "MainScene";
  static constexpr int TARGET_FRAME_RATE = 120;
  static constexpr int NUMBER_OF_CHARACTERS = 10;
  static constexpr const char* LEVEL_PREFIX = "Level ";
  static constexpr const char* CHALLENGE_PREFIX = "Challenge ";
  static constexpr LevelType LEVEL_TYPE_NORMAL = LevelType::Normal;
  static constexpr LevelType LEVEL_TYPE_IDLE = LevelType::Idle;
  static constexpr LevelType LEVEL_TYPE_ARENA = LevelType::Arena;

  // The round's state. The controller moves it along; the main menu's start button writes
  // Intro; everyone else reads it.
  GameState CurrentGameState = GameState::Menu;
  // A slow motion is running: set and cleared by the slash volume's slow-motion routine.
  bool SlomoInProgress = false;

  bool IsGameActive() const { return CurrentGameState == GameState::Active; }
  bool IsGameIntro() const { return CurrentGameState == GameState::Intro; }
  bool IsGameMenuOrIntro() const { return CurrentGameState == GameState::Menu || CurrentGameState == GameState::Intro; }

  // "Level 1" for index 0 ... "Level 60", then "Challenge 1" for index 60.
  static std::string GetLevelName(int index);

  // The round ---------------------------------------------------------------------------
  // The player's first accepted swipe: the round becomes Active.
  virtual void SetGameActive() = 0;
  // A stickman reports its death; its IsPlayer flag says which side lost a fighter.
  virtual void CharacterDead(StickmanGeneralController* character) = 0;
  // A snowball was cut (`byPlayer`) or fell off the arena and was removed.
  virtual void SnowballDead(Entity* snowball, bool byPlayer) = 0;
  // Saves everything and loads the scene anew.
  virtual void SaveAndRestart() = 0;

  // Levels and modes ----------------------------------------------------------------------
  virtual LevelType LevelTypeSelected() const = 0;
  virtual int CurrentLevelIndex() const = 0;
  virtual int MaxAvailableLevelIndex() const = 0;
  // How many numbered levels there are.
  virtual int LevelCount() const = 0;
  // The energy a round of `type` costs; for a numbered level that of `levelIndex` (0 outside
  // the levels).
  virtual int RoundEnergyCost(LevelType type, int levelIndex) const = 0;
  // A numbered level's base reward and reward variation (0 outside the levels).
  virtual int LevelWinBase(int levelIndex) const = 0;
  virtual int LevelWinVariation(int levelIndex) const = 0;
  virtual void SetLevelTypeSelected(LevelType type) = 0;
  virtual void SetLevel(int index) = 0;
  virtual void SetMaxAbailableLevel(int index) = 0;
  // Rebuilds the level and the player from the stored choice.
  virtual void ResetLevelAndCharacter() = 0;
  // After a won level: the next level unlocks, perhaps a character goes on sale.
  virtual void RecalculateMaxAvailableLevelAndCharacter() = 0;

  // Characters and gold -------------------------------------------------------------------
  virtual int CurrentCharacterIndex() const = 0;
  // False outside 0 to NUMBER_OF_CHARACTERS - 1.
  virtual bool CharacterAvailableForSale(int index) const = 0;
  virtual bool CharacterSold(int index) const = 0;
  virtual int Gold() const = 0;
  virtual void SetGold(int gold) = 0;
  virtual void SetCharacter(int index) = 0;
  virtual void SetCharacterSold(int index, bool sold) = 0;
  virtual void SetCharacterAvailableForSale(int index, bool available) = 0;
  // Destroys the player and builds the current character in its place.
  virtual void ResetCharacter() = 0;

  // Settings ------------------------------------------------------------------------------
  virtual float SlomoProbability() const = 0;
  virtual bool SwiperSilhuetteEnabled() const = 0;
  virtual bool SwiperArrowEnabled() const = 0;
  virtual bool SwiperStaminaEnabled() const = 0;
  virtual void SetSlomo(float probability) = 0;
  virtual void SetSwiperSilhuette(bool enabled) = 0;
  virtual void SetSwiperArrow(bool enabled) = 0;
  virtual void SetSwiperStamina(bool enabled) = 0;

  // The player's record and personal bests ------------------------------------------------
  virtual const PlayerRecord& Record() const = 0;
  virtual const PersonalBests& Bests() const = 0;
  // What the round that ended last came to, with the bests it beat; null until a round of
  // this scene load has ended.
  virtual const RoundResult* LastRoundResult() const = 0;
  // Reports for the record: a slash stopped by a sword in a fight of the player's, and a kill
  // slow motion begun (each counted while a round is under way); gold paid for a purchase.
  virtual void SlashParried() = 0;
  virtual void SlowMotionStarted() = 0;
  virtual void GoldSpent(int amount) = 0;
  // The result panel's SAVE REPLAY: writes the session's recording, ending with this round,
  // under the data directory's replays/. False (with a log line) when there is nothing to
  // save or it cannot be written; `savedFile` (may be null) gets the file written.
  virtual bool SaveReplay(std::string* savedFile) = 0;
  // The stored "CumulativeWinTime" and "CumulativeLostTime" as they stand (scaled seconds).
  virtual float CumulativeWinTime() const = 0;
  virtual float CumulativeLoseTime() const = 0;

  // Accessibility ---------------------------------------------------------------------------
  // Marks that tell the player and each enemy kind apart by shape, with shadows in colours
  // that the common colour-vision deficiencies still tell apart.
  virtual bool ColourVisionMarks() const = 0;
  virtual void SetColourVisionMarks(bool enabled) = 0;
  // The menus' text size in percent: one of TEXT_SIZES; anything else is taken as 100.
  static constexpr int TEXT_SIZES[] = {100, 125, 150};
  virtual int TextSizePercent() const = 0;
  virtual void SetTextSizePercent(int percent) = 0;
  // Whether kills and parries shake the view (the SCREEN SHAKE setting; on unless turned off).
  virtual bool ScreenShake() const = 0;
  virtual void SetScreenShake(bool enabled) = 0;
};

// The session on the scene's entity named GAME_CONTROLLER_OBJECT_NAME, or null when the scene
// has none (a test arena, the showcase scene).
GameSession* FindGameSession(Engine& engine);

// A component's hold on the session for its per-frame hooks: looked up on first use and kept
// (a scene without a session is not searched again every frame).
class GameSessionHandle {
 public:
  GameSession* Get(Engine& engine) {
    if (!lookedUp_) {
      session_ = FindGameSession(engine);
      lookedUp_ = true;
    }
    return session_.Get();
  }

 private:
  Ref<GameSession> session_;
  bool lookedUp_ = false;
};

}  // namespace fb
