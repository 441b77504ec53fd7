#pragma once
// The stickman templates: the ten player characters (each with its look, cloak, sword and
// tuning), the character menu's show figure, and the enemy kinds of the levels and the arena.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/entity_template.h"

namespace fb {

class Entity;
class Material;
class MeshRenderer;
class StickmanAnimator;

// Tuning that sets one character apart; the player's characters draw theirs from the bars
// the character menu shows for them.
struct CharacterTuning {
  float bandReach;  // how far ahead of the feet the cutting band is when a slash ends
  float wallBounceMultiplier;
  float parryHitImpulseMultiplier;
  float wallHitImpulseMultiplier;
  float slashSpeedMultiplierGeneral;
  float slashTime;
  float slashPrepMaxTime;
  float maxStamina;
  float staminaDeltaRecovery;
  float swordImpulseMultiplier;
};

// The enemy kinds of the levels, each with its own way of fighting (its overall strategy and
// timing), its own look and so its own swoosh:
//   StillDummy  never moves                      Trainee   walks in, slow to answer
//   Charger     lunges straight at you           Duelist   lunges, then turns to your side
//   Brawler     picks a move by weighted chance  Fencer    alternates a lunge and a turn
//   Skirmisher  strikes, then steps back         Lurker    keeps its distance, sweeps when near
//   Dancer      strikes, steps back, turns       Veteran   strikes, backs off sweeping, turns
//   Hunter      charges and sweeps when close    Sentry    faces you, strikes what is in front
//   Madcap      flails in random directions
enum class EnemyKind {
  StillDummy, Trainee, Charger, Duelist, Brawler, Fencer, Skirmisher, Lurker, Dancer, Veteran, Hunter, Sentry, Madcap
};
inline constexpr int ENEMY_KIND_COUNT = 13;

// The name a level file gives a kind ("Charger"), and back; false for an unknown name.
const char* EnemyKindName(EnemyKind kind);
bool EnemyKindNamed(const std::string& name, EnemyKind* out);

static constexpr int STICKMAN_MODEL_COUNT = 10;

const CharacterTuning& CharacterTuningFor(int model);
// The six bars (0-1) a model's tuning is drawn from, in the shop's rows: RANGE, STABILITY, MOVE
// SPEED, ATTACK SPEED, STAMINA, AREA IMPULSE.
std::array<float, 6> CharacterBarsFor(int model);
// The player's fighter of character model 0-9.
TemplateRef PlayerCharacterTemplate(int model);
// The figure of the character menu: all ten looks, cloaks and swords in model order.
TemplateRef ShowFigureTemplate();
TemplateRef EnemyTemplate(EnemyKind kind);
// The model (0-9) whose proportions and swoosh pitch an enemy kind takes: its character index.
// The kinds from Fencer on wear colours of their own over that model's build.
int EnemyModel(EnemyKind kind);

// A stickman's bones and limbs without bodies, posed by the StickmanAnimator it adds to `root`
// (the swipe preview's figure): the parts it draws, its chest and its sword hand.
struct PosableFigure {
  StickmanAnimator* animator = nullptr;
  Entity* chest = nullptr;
  Entity* swordHolder = nullptr;
  std::vector<MeshRenderer*> parts;
};
PosableFigure BuildPosableFigure(Entity& root, const std::shared_ptr<Material>& limbs, const std::shared_ptr<Material>& face);

// The soft blobs under the stickmen, one material for the player's and one for every enemy's,
// so the session controller can tint them for each level.
const std::shared_ptr<Material>& PlayerShadowMaterial();
const std::shared_ptr<Material>& EnemyShadowMaterial();
// The colour-vision option's marks: a shape under the player (a disc) and one per enemy
// kind (a polygon of 3 to 8 corners, solid, then hollow for the kinds after the sixth), each in
// a colour of a palette safe for colour-vision deficiencies. Hidden (clear) until the session
// controller shows them; every mark of the game is in AllFighterMarkMaterials.
const std::shared_ptr<Material>& PlayerMarkMaterial();
const std::shared_ptr<Material>& EnemyMarkMaterial(EnemyKind kind);
std::vector<std::shared_ptr<Material>> AllFighterMarkMaterials();

}  // namespace fb
