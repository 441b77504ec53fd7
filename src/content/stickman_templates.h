#pragma once
// The stickman templates: the ten player characters (each with its look, cloak, sword and
// tuning), the character menu's show figure, and the enemy kinds of the levels and the arena.
#include <memory>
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

// Trainee: the first level's opponent, slow to answer, so aimed swipes beat it and flailing
// does not.
enum class EnemyKind { StillDummy, Trainee, Charger, Duelist, Brawler };

static constexpr int STICKMAN_MODEL_COUNT = 10;

const CharacterTuning& CharacterTuningFor(int model);
// The player's fighter of character model 0-9.
TemplateRef PlayerCharacterTemplate(int model);
// The figure of the character menu: all ten looks, cloaks and swords in model order.
TemplateRef ShowFigureTemplate();
TemplateRef EnemyTemplate(EnemyKind kind);
// The look (model 0-9) an enemy kind wears; its character index, and so its swoosh pitch.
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
