#pragma once
// The one component that drives every stickman: the player's fighter, the enemies and the
// character menu's show figure. Its concerns live in separate sources: set-up and body states
// (stickman_general_controller.cpp), weapon moves (stickman_weapon_moves.cpp), body physics
// (stickman_body_physics.cpp), enemy decisions (stickman_enemy_decisions.cpp), intro sword
// play (stickman_intro_play.cpp) and swipe input (stickman_swipe_input.cpp).
//
// The round's state and settings come from the scene's GameSession. A scene without one (a
// test arena, the showcase scene) is fought as an active round: no intro wait, the swipe aids
// on, no slow motion, deaths reported to no one.
#include <deque>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "fighter/fighter_services.h"
#include "fighter/weapon_move.h"
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "session/game_session.h"

namespace fb {

class Entity;
class Transform;
class RigidBody;
class Collider;
class SpriteRenderer;
class SlashMeshController;
class Slider;
class StickmanAnimator;
struct Sprite;

// The tags (PLAYER_TAG, WALL_TAG, ...) are GameTags', named here as the stickman's own.
class StickmanGeneralController : public Component, public GameTags {
 public:
  using WeaponMove = fb::WeaponMove;

  // Serves both as globalStrategy, the overall plan, and as currentStrategy, the kind of the next
  // move. RandomGlobal is a plan that draws each next kind by weight; other plans get theirs from
  // FirstStrategy and NextStrategy.
  enum class EnemyAttackStrategy {
    Random = 0,
    RotateTowards = 1,
    MoveTowards = 2,
    MoveTowardsAdvanced = 3,
    InterchangeMoveAndRotate = 4,
    InterchangeMoveAdvancedAndRotate = 5,
    RandomGlobal = 6,
    Still = 7,
    Retreat = 8,
    RetreatAdvanced = 9,
    InterchangeMoveAdvancedAndRetreat = 10,
    InterchangeMoveAdvancedAndRetreatAndRotate = 11,
    InterchangeMoveAdvancedAndRetreatAdvancedAndRotate = 12,
  };

  // Random starts at the centre and glides to random points; the other two start at X = 1 and
  // swing between the sides at a fixed Y, -1 for bottom and 1 for top.
  enum class IntroModeType { Random = 0, FromSideToSideThroughBottom = 1, FromSideToSideThroughTop = 2 };

  // Layers.
  static constexpr int LAYER_DEFAULT = 0;
  static constexpr int LAYER_ENEMY_RAGDOLL = 6;
  static constexpr int LAYER_ENEMY_SLICEABLE = 7;
  static constexpr int LAYER_PLAYER = 8;
  static constexpr int LAYER_WEAPON_PLAYER = 9;
  static constexpr int LAYER_WEAPON_ENEMY = 10;
  // Given to the whole active tree, one entity per frame, after SetDead.
  static constexpr int LAYER_DEAD = 11;
  static constexpr int LAYER_PLAYER_RAGDOLL_BONE = 12;
  static constexpr int LAYER_ENEMY_RAGDOLL_BONE = 13;

  // The model a menu index shows: 0, 1 and 2 stay, 3 is the golden model 9, the rest move up one.
  static constexpr int ModelForMenuIndex(int index) { return index <= 2 ? index : (index == 3 ? 9 : index - 1); }
  // At zero every release passes the length test in SwipeInput, a plain tap included.
  static constexpr float MIN_SWIPE_LENGTH = 0.0f;
  // Degrees to radians: 90 times this is about 1.5708.
  static constexpr float TwoPiDividedByThreeSixty = 0.01745329238474369f;
  static constexpr const char* ANIMATOR_X_KEY = "x";
  static constexpr const char* ANIMATOR_Y_KEY = "y";

  // The public fields are what a template sets (tuning, looks, scene parts) and the side's
  // flags and references its creator sets (IsPlayer, Player, IntroMode). The run-time state is
  // private, read through the views further down and changed by a few narrow commands.

  // --- Sword moves ------------------------------------------------------------------------
  float slashTime = 0.5f;
  float slashPrepMaxTime = 1.0f;
  float slashSpeedMultiplierGeneral = 1.0f;
  float slashSpeedMultiplierFrontAxis = 1.0f;
  float slashSpeedMultiplierSideAxis = 1.0f;
  float slashTorqueMultiplier = 1.0f;
  // The speed given along the contact normal, off walls and off other fighters alike.
  float wallBounceMultiplier = 1.0f;
  float wallRandomTorqueMultiplier = 5.0f;
  Ref<SpriteRenderer> slashTrail;
  const Sprite* slashSprite = nullptr;  // owned by the template's texture set
  Ref<Entity> slashMesh;
  // Where the slash volume rests and each move starts, in the stickman's own frame (units);
  // a template may set it, and Start keeps it.
  glm::vec3 slashLocalStartPosition{0, 1, 1.85f};
  float slashFlySpeed = 1.0f;
  Color slashStartColor{1, 1, 1, 0.9f};
  Color slashEndColor{1, 1, 1, 0.0f};

  // --- Stamina ----------------------------------------------------------------------------
  float maxStamina = 100.0f;
  // Per second: at 30, the 25 spent on one move are back in about 0.83 seconds.
  float staminaDeltaRecovery = 30.0f;
  // Taken when a move is requested. A full bar of 100 pays for four moves in quick succession.
  float staminaConsumptionPerSlash = 25.0f;

  // --- Body physics -----------------------------------------------------------------------
  float antiInertiaTime = 1.0f;
  float parryHitImpulseMultiplier = 1.0f;
  float wallHitImpulseMultiplier = 1.0f;
  // Copied into parryPSHeightOffset in Start; later changes have no effect on the parry effect's
  // place.
  float parryPSHeight = 1.5f;

  // --- Side and state ---------------------------------------------------------------------
  bool IsPlayer = false;
  Ref<Entity> armature;
  // Such a figure keeps all its looks, stays kinematic and gets no fighter tags or layers.
  bool IsForShowOnly = false;

  // --- Enemy decisions --------------------------------------------------------------------
  float enemyDecisionTickBase = 2.0f;
  float enemyDecisionTickVariationBounds = 0.5f;
  EnemyAttackStrategy globalStrategy = EnemyAttackStrategy::Random;
  Ref<StickmanGeneralController> Player;
  float moveTowardsAndHorizontalSlashTHreshold = 2.0f;
  std::vector<float> strategyProbabilityWeightDistribution;

  // --- Looks ------------------------------------------------------------------------------
  std::vector<Ref<Entity>> Characters;
  std::vector<Ref<Entity>> Cloaks;
  std::vector<Ref<Entity>> Swords;
  int CharacterIndex = 0;
  int CloakIndex = 0;
  int SwordIndex = 0;

  // --- Scene parts ------------------------------------------------------------------------
  Ref<Entity> arrow;
  // The entity of the world-space canvas that carries the stamina bar over the player's head.
  Ref<Entity> staminaCanvas;
  // Its entity is destroyed on death, which is why users test the Ref before each use.
  Ref<Slider> staminaSlider;
  Ref<Entity> shadow;
  Ref<Entity> playerShadowOutline;
  IntroModeType IntroMode = IntroModeType::Random;

  // --- Operations: set-up and body states -------------------------------------------------
  void SetCharacterForShow(int index);
  void DetermineSwooshesPitch();
  void SetRagdoll(bool enabled);
  void SetDead();
  void SetBoneColliders(bool enabled);
  void AddSwordImpulse(glm::vec3 impulse, RigidBody* bone);

  // --- Operations: weapon moves -----------------------------------------------------------
  void NewComboMoveAdded(const WeaponMove& slash);
  void ExecuteNextCombo();
  void ReadyForNextSlash(const WeaponMove& lastPrep);
  void SetupForNextSlash(const WeaponMove& lastSlash);
  glm::vec3 GetInertia(glm::vec3 slashTo3d) const;

  // --- Operations: body physics -----------------------------------------------------------
  void NewImpulseAdded(glm::vec3 impulse, glm::vec3 angularVelocity);
  void ParriedOnCurrentSlash(StickmanGeneralController& attacker);
  void HitWallOnCurrentSlash(glm::vec3 closestWallPoint);

  // --- Operations: enemy decisions --------------------------------------------------------
  void SetEnemyDecisionTimer();
  void SelectRandomStrategy();
  void AddNewMoveAccordingToStrategy();
  // An enemy that keeps away comes to fight instead, for the rest of its life: each retreat of
  // its strategy is played as the matching move towards the player (the session asks this
  // after a long stand-off, so that the round comes to an end). The strategies' order stays.
  void GiveUpKeepingAway() { keepingAwayGivenUp = true; }
  bool KeepingAwayGivenUp() const { return keepingAwayGivenUp; }

  // --- Operations: intro sword play -------------------------------------------------------
  void StartIntroMode();
  glm::vec2 RandomUnitSquareVector();

  // --- Run-time state: views and narrow commands ------------------------------------------
  // Where the sword is held in the move plane (X, Y), each nominally in -1..1.
  glm::vec2 SwordPosition() const { return {X, Y}; }
  // Puts the sword there at once (tests and tools setting up a move; the animator follows
  // when the next move or intro step mirrors it).
  void PlaceSword(glm::vec2 position) {
    X = position.x;
    Y = position.y;
  }
  // The live value: the swipe preview keeps its address to show it.
  const float& Stamina() const { return stamina; }
  void SetStamina(float value) { stamina = value; }
  // Whether the current slash has touched an opposing bone: cleared as each slash starts, set
  // by the slash volume.
  bool EnemyDamagedOnCurrentSlash() const { return enemyDamagedOnCurrentSlash; }
  void SetEnemyDamagedOnCurrentSlash(bool damaged) { enemyDamagedOnCurrentSlash = damaged; }
  // Seconds to the enemy's next decision; ScheduleNextDecision sets them outright (where
  // SetEnemyDecisionTimer draws them).
  float EnemyDecisionTimer() const { return enemyDecisionTimer; }
  void ScheduleNextDecision(float seconds) { enemyDecisionTimer = seconds; }
  // The behaviour of the enemy's next move.
  EnemyAttackStrategy CurrentStrategy() const { return currentStrategy; }
  void SetCurrentStrategy(EnemyAttackStrategy strategy) { currentStrategy = strategy; }

  // --- Read-only views for other components and tests -------------------------------------
  // Dead once SetDead ran; it never comes back to life.
  bool IsDead() const { return isDead; }
  // The look alternatives in use (null before Start): the slash volume reads the sword.
  Entity* ChosenCharacter() const { return chosenCharacter.Get(); }
  Entity* ChosenSword() const { return chosenSword.Get(); }
  Entity* ChosenCloak() const { return chosenCloak.Get(); }
  bool IsSlashing() const { return isSlashing; }
  bool IsPrepping() const { return isPrepping; }
  size_t QueuedMoves() const { return combo.size(); }
  bool IsSwiping() const { return isSwiping; }
  bool AntiInertiaInProgress() const { return antiInertiaInProgress; }
  float AntiInertiaTimer() const { return antiInertiaTimer; }
  glm::vec3 AntiInertiaForce() const { return antiInertiaForce; }
  glm::vec3 AntiInertiaTorque() const { return antiInertiaTorque; }
  int CurrentActiveColliderIndex() const { return currentActiveColliderIndex; }
  bool SlashMeshCollidersChangingActive() const { return slashMeshCollidersChangingActive; }
  float ChangeActiveColliderInterval() const { return changeActiveColliderInterval; }
  FighterClipList SwooshesList() const { return swooshesList; }
  Color SlashMaterialColor() const { return slashMaterialColor; }
  RigidBody* GetRigidBody() const { return rigidBody.Get(); }
  SlashMeshController* GetSlashMeshController() const { return slashMeshController.Get(); }
  StickmanAnimator* GetAnimator() const { return animator.Get(); }
  glm::vec3 ParryPSHeightOffset() const { return parryPSHeightOffset; }

  // --- Hooks ------------------------------------------------------------------------------
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  Routine MoveWeapon(WeaponMove slashInstance, bool isSlash);
  Routine IntroSwordMovement();
  Routine TimerBeforeChangingLayer();
  // Throws snow chips off the ice where the limp body first comes down (once, within a few
  // seconds of going limp).
  Routine LandingChips();
  void StartMoveWeapon(const WeaponMove& move, bool isSlash);
  void SetAnimatorXY();
  void SwipeInput();
  void EnemyDecisionTick();
  void Bounce(const Collision& collision);
  void PlayBySoundRule(FighterClipList list);
  float DistanceToPlayer() const;
  void StepBraking();
  void StepColliderCycling();
  // Starts or ends the chosen sword's wake (the ribbon behind the blade while it slashes).
  void SetSwordWake(bool on);
  void WalkLooks(std::vector<Ref<Entity>>& list, int index, Ref<Entity>& chosen);
  FighterServices& Services() const;
  // The scene's session (null without one).
  GameSession* Session() { return session.Get(GetEngine()); }

  // Where the sword is held, each in -1..1: written by the swipe input, the moves and the intro.
  float X = 0;
  float Y = 0;
  float stamina = 100.0f;
  bool enemyDamagedOnCurrentSlash = false;
  float enemyDecisionTimer = 0;
  EnemyAttackStrategy currentStrategy = EnemyAttackStrategy::Random;
  bool isDead = false;
  Ref<Entity> chosenCharacter, chosenSword, chosenCloak;
  // Where the current swipe began (screen pixels).
  glm::vec3 initialSwipePosition{0};
  // The sum of the first four strategy weights, for RandomGlobal's draws.
  float strategiesTotalWeight = 0;
  bool keepingAwayGivenUp = false;
  std::deque<WeaponMove> combo;
  bool isSlashing = false;
  bool isPrepping = false;
  // The way the sword went on its last preparation that moved it (move-plane units).
  glm::vec2 swordTravel{0};
  Ref<RigidBody> rigidBody;
  Ref<RigidBody> slashRigidbody;
  std::vector<Ref<Collider>> slashColliders;
  int currentActiveColliderIndex = 0;
  float changeActiveColliderInterval = 0.5f / 12.0f;
  float changeActiveColliderTimer = 0;
  bool slashMeshCollidersChangingActive = false;
  // The trail renderer's own colour (the renderer is not shared between stickmen).
  Color slashMaterialColor{1, 1, 1, 1};
  Ref<SlashMeshController> slashMeshController;
  Ref<StickmanAnimator> animator;
  glm::vec3 antiInertiaForce{0};
  glm::vec3 antiInertiaTorque{0};
  float antiInertiaTimer = 0;
  bool antiInertiaInProgress = false;
  glm::vec3 parryPSHeightOffset{0, 1.5f, 0};
  bool isSwiping = false;
  FighterClipList swooshesList = FighterClipList::MidPitchSwooshes;
  FighterServices* services = nullptr;
  GameSessionHandle session;
  bool setUp = false;
};

using EnemyAttackStrategy = StickmanGeneralController::EnemyAttackStrategy;
using IntroModeType = StickmanGeneralController::IntroModeType;

}  // namespace fb
