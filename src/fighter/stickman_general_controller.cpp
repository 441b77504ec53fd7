// Set-up of a stickman and its body states: alive, ragdoll, dead and removal.
#include "fighter/stickman_general_controller.h"

#include "fighter/fighter_rules.h"
#include "fighter/stickman_animator.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/math_util.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/slider.h"
#include "slash/slash_mesh_controller.h"

namespace fb {

namespace {

// Lists the active tree, parents before children; an inactive entity hides everything below it.
// The entries are Refs because the removal routine walks the list over many frames, in which parts
// may be destroyed.
void CollectActive(Entity* e, std::vector<Ref<Entity>>& out) {
  if (!e || !e->IsAlive() || !e->ActiveInHierarchy()) return;
  out.emplace_back(e);
  for (Entity* ch : e->Children()) CollectActive(ch, out);
}

// Inactive branches keep their old tag and layer, so what must be marked has to be active by the
// time Start calls this.
void MarkTree(Entity* e, const char* tag, int layer) {
  if (!e || !e->IsAlive() || !e->ActiveInHierarchy()) return;
  e->SetTag(tag);
  e->SetLayer(layer);
  for (Entity* ch : e->Children()) MarkTree(ch, tag, layer);
}

}  // namespace

// Looks the services up on first use and keeps the pointer; the const_cast lets const callers fill
// that cache.
FighterServices& StickmanGeneralController::Services() const {
  if (services) return *services;
  auto* self = const_cast<StickmanGeneralController*>(this);
  self->services = &GetFighterServices(GetEngine());
  return *services;
}

void StickmanGeneralController::OnEnable() {
  // The show figure resumes its sword play whenever the character menu shows it again.
  if (IsForShowOnly && setUp) StartIntroMode();
}

// Keeps the look at the index and hides the others on a show figure, or destroys them on a
// fighter. An index outside the list matches nothing, so chosen stays as it was and no look
// remains visible. Only a show figure keeps its list, which SetCharacterForShow needs for
// switching later.
void StickmanGeneralController::WalkLooks(std::vector<Ref<Entity>>& list, int index, Ref<Entity>& chosen) {
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    Entity* e = list[i].Get();
    if (!e) continue;
    if (i == index) {
      e->SetActive(true);
      chosen = e;
    } else if (IsForShowOnly) {
      e->SetActive(false);
    } else {
      GetEngine().Destroy(e);
    }
  }
  if (!IsForShowOnly) list.clear();
}

// The set-up, once the template's values are in place: show the chosen looks; find the
// animator, the body and the slash volume (asserting they exist) and rest the volume
// kinematic with its colliders off; a fighter takes its side's tags and layers down its whole
// tree, a show figure stays kinematic; stamina starts full; an enemy draws its first decision
// time and strategy; each side drops the shadow it does not use; then the intro starts and the
// stamina bar is shown to the player if the round wants it.
void StickmanGeneralController::Start() {
  GameSession* game = Session();
  Entity& root = GetEntity();

  WalkLooks(Characters, CharacterIndex, chosenCharacter);
  WalkLooks(Cloaks, CloakIndex, chosenCloak);
  WalkLooks(Swords, SwordIndex, chosenSword);

  animator = root.GetComponent<StickmanAnimator>();
  SetAnimatorXY();

  combo.clear();
  isSlashing = false;
  isPrepping = false;

  rigidBody = root.GetComponent<RigidBody>();
  FB_ASSERT(rigidBody, "a stickman's root needs a rigid body");

  if (slashTrail) {
    slashTrail->ClearSprite();
    slashMaterialColor = slashTrail->color;
  }

  FB_ASSERT(slashMesh, "a stickman needs its slash volume");
  slashRigidbody = slashMesh->GetComponent<RigidBody>();
  FB_ASSERT(slashRigidbody, "the slash volume needs a rigid body");
  slashRigidbody->SetKinematic(true);
  slashMeshController = slashMesh->GetComponent<SlashMeshController>();
  FB_ASSERT(slashMeshController, "the slash volume needs its SlashMeshController");
  slashColliders = slashMeshController->colliders;
  slashMeshCollidersChangingActive = false;
  // Shares the slash time among the colliders: 0.5 seconds over 12 gives about 0.042 each. An
  // empty list takes the whole time, which avoids a division by zero.
  changeActiveColliderInterval = slashColliders.empty() ? slashTime : slashTime / static_cast<float>(slashColliders.size());

  // Must follow the search for the root body, whose velocity it reads, and come before the show
  // figure's branch below: it leaves the root body dynamic, which would undo that figure's
  // kinematic setting.
  SetRagdoll(false);
  isDead = false;

  if (IsForShowOnly) {
    rigidBody->SetKinematic(true);
  } else {
    // The root's own tag and layer go on the root alone; the armature and the slash volume get
    // different ones below, so that a hit on a bone, a weapon or the body can be told apart.
    root.SetTag(IsPlayer ? PLAYER_TAG : ENEMY_RAGDOLL_TAG);
    root.SetLayer(IsPlayer ? LAYER_PLAYER : LAYER_ENEMY_RAGDOLL);
    MarkTree(armature.Get(), IsPlayer ? PLAYER_RAGDOLL_BONE_TAG : ENEMY_RAGDOLL_BONE_TAG,
             IsPlayer ? LAYER_PLAYER_RAGDOLL_BONE : LAYER_ENEMY_RAGDOLL_BONE);
    MarkTree(slashMesh.Get(), IsPlayer ? WEAPON_PLAYER_TAG : WEAPON_ENEMY_TAG,
             IsPlayer ? LAYER_WEAPON_PLAYER : LAYER_WEAPON_ENEMY);
    slashMeshController->DisableAllColliders();
  }

  glm::vec2 pointer = GetEngine().GetInput().PointerPosition();
  initialSwipePosition = glm::vec3(pointer, 0.0f);
  parryPSHeightOffset = glm::vec3(0, parryPSHeight, 0);
  stamina = maxStamina;

  if (!IsPlayer) {
    SetEnemyDecisionTimer();
    if (globalStrategy == EnemyAttackStrategy::RandomGlobal) {
      FB_ASSERT(strategyProbabilityWeightDistribution.size() >= 4, "RandomGlobal needs four strategy weights");
      strategiesTotalWeight = 0;
      // Only the first four weights count towards the total: 1, 2, 3 and 4 give draws between 0
      // and 10.
      for (int i = 0; i < 4; ++i) strategiesTotalWeight += strategyProbabilityWeightDistribution[i];
      SelectRandomStrategy();
    } else {
      currentStrategy = fighter_rules::FirstStrategy(globalStrategy);
    }
  }

  if (IsPlayer) {
    if (shadow) GetEngine().Destroy(shadow.Get());
  } else {
    if (playerShadowOutline) GetEngine().Destroy(playerShadowOutline.Get());
  }

  // From here on OnEnable may restart the intro.
  setUp = true;
  StartIntroMode();
  isSwiping = false;
  DetermineSwooshesPitch();

  // Without a session the player's bar is shown; an enemy's is hidden in either case.
  if (staminaCanvas) staminaCanvas->SetActive(IsPlayer && (!game || game->SwiperStaminaEnabled()));
  if (staminaSlider) {
    staminaSlider->minValue = 0;
    staminaSlider->maxValue = maxStamina;
    staminaSlider->SetValueWithoutNotify(stamina);
  }
}

void StickmanGeneralController::SetCharacterForShow(int index) {
  if (!IsForShowOnly) return;
  // One model number drives character, cloak and sword alike: menu index 3 shows model 9, index 4
  // shows model 3. If a list has no such entry, all its looks are hidden and the chosen reference
  // keeps its former value.
  const int model = ModelForMenuIndex(index);
  CharacterIndex = CloakIndex = SwordIndex = model;
  auto show = [model](std::vector<Ref<Entity>>& list, Ref<Entity>& chosen) {
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
      Entity* e = list[i].Get();
      if (!e) continue;
      e->SetActive(i == model);
      if (i == model) chosen = e;
    }
  };
  show(Characters, chosenCharacter);
  show(Cloaks, chosenCloak);
  show(Swords, chosenSword);
}

// Reads CharacterIndex at the moment of the call, so a later change of character takes effect on
// the sounds only with another call.
void StickmanGeneralController::DetermineSwooshesPitch() {
  switch (CharacterIndex) {
    case 3:
    case 4:
    case 8:
      swooshesList = FighterClipList::LowPitchSwooshes;
      break;
    case 7:
    case 9:
      swooshesList = FighterClipList::HighPitchSwooshes;
      break;
    default:
      swooshesList = FighterClipList::MidPitchSwooshes;
  }
}

// Swaps control between the animated figure and its limp body. Going limp turns the animator and
// the root's collider off and frees the bone bodies; passing false does the reverse.
void StickmanGeneralController::SetRagdoll(bool enabled) {
  if (animator) animator->SetEnabled(!enabled);
  // The root body comes first, so its velocity doubles before the bones read it: each bone
  // keeps its own velocity plus twice the body's.
  for (RigidBody* body : GetEntity().GetComponentsInChildren<RigidBody>()) {
    body->SetKinematic(!enabled);
    body->SetVelocity(body->Velocity() + rigidBody->Velocity());
  }
  if (Collider* c = GetEntity().GetComponent<Collider>()) c->SetEnabled(!enabled);
  // The loop above treated the root like a bone, so this sets it the opposite way. It has to come
  // last, because the loop still reads the root's velocity while the bones take it over.
  rigidBody->SetKinematic(enabled);
  if (enabled && !IsForShowOnly) StartRoutine(LandingChips());
}

Routine StickmanGeneralController::LandingChips() {
  // The pelvis starts near a metre over the feet; it has landed once it is this low.
  constexpr float LANDED_HEIGHT = 0.3f, GIVE_UP_SECONDS = 3.0f;
  Entity* pelvis = animator ? animator->bones[0].Get() : nullptr;
  if (!pelvis) co_return;
  // Held as a Ref because the pelvis may be destroyed between two frames of the wait.
  const Ref<Entity> watched(pelvis);
  // The root's height on going limp stands for the floor: at 0.5 the pelvis counts as landed below
  // 0.8. If it never gets that low within the time limit, no chips appear.
  const float floorY = GetTransform().Position().y;
  for (float t = 0; t < GIVE_UP_SECONDS; t += GetEngine().GetTime().deltaTime) {
    if (!watched) co_return;
    const glm::vec3 p = watched->GetTransform().Position();
    if (p.y < floorY + LANDED_HEIGHT) {
      if (Entity* fx = Services().TakeEffect(FighterEffect::LandingChips)) {
        fx->GetTransform().SetPosition(glm::vec3(p.x, floorY + 0.02f, p.z));
        fx->GetTransform().SetRotation(AngleAxis(-90.0f, {1, 0, 0}));
        Services().PlayEffect(*fx);
      }
      co_return;
    }
    co_await NextFrame{};
  }
}

// Meant to be called once, since each call reports the death again and starts another removal. It
// does not make the body limp; that is SetRagdoll's part.
void StickmanGeneralController::SetDead() {
  // Set before the session is told, so that IsDead already holds while it handles the death.
  isDead = true;
  if (GameSession* game = Session()) game->CharacterDead(this);
  if (IsPlayer) {
    if (playerShadowOutline) GetEngine().Destroy(playerShadowOutline.Get());
  } else {
    if (shadow) GetEngine().Destroy(shadow.Get());
  }
  if (arrow) GetEngine().Destroy(arrow.Get());
  if (staminaSlider) GetEngine().Destroy(&staminaSlider->GetEntity());
  StartRoutine(TimerBeforeChangingLayer());
}

void StickmanGeneralController::SetBoneColliders(bool enabled) {
  // Covers the whole tree, the root's collider included, not just the bones.
  for (Collider* c : GetEntity().GetComponentsInChildren<Collider>()) c->SetEnabled(enabled);
}

void StickmanGeneralController::AddSwordImpulse(glm::vec3 impulse, RigidBody* bone) {
  // A velocity change takes no account of the bone's mass; a null bone is ignored.
  if (bone) bone->AddVelocityChange(impulse);
}

// Clears a dead stickman away in stages. One entity per frame moves to the dead layer and later
// one collider per frame goes off, which spreads the work: 60 entities take 60 frames, about a
// second at 60 frames per second. The waits of 3 seconds come on top of that.
Routine StickmanGeneralController::TimerBeforeChangingLayer() {
  std::vector<Ref<Entity>> tree;
  CollectActive(&GetEntity(), tree);
  for (auto& e : tree) {
    if (e) e->SetLayer(LAYER_DEAD);
    co_await NextFrame{};
  }
  co_await WaitSeconds{3.0f};
  // Gathered only now, because the tree may have lost parts during the wait. Once they are off,
  // nothing holds a limp body up, and it can sink through the floor before it is destroyed.
  std::vector<Ref<Collider>> colliders;
  for (Collider* c : GetEntity().GetComponentsInChildren<Collider>()) colliders.emplace_back(c);
  for (auto& c : colliders) {
    if (c) c->SetEnabled(false);
    co_await NextFrame{};
  }
  co_await WaitSeconds{3.0f};
  GetEngine().Destroy(&GetEntity());
}

// Only hands the values over; the bones move when the animator next applies its pose.
void StickmanGeneralController::SetAnimatorXY() {
  if (!animator) return;
  animator->SetFloat(ANIMATOR_X_KEY, X);
  animator->SetFloat(ANIMATOR_Y_KEY, Y);
}

}  // namespace fb
