// Hit resolution of the slash volume, slow motion after kills and the snowball cut queue.
#include "slash/slash_mesh_controller.h"

#include "fighter/fighter_services.h"
#include "fighter/stickman_animator.h"
#include "fighter/stickman_general_controller.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/math_util.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/debug_draw.h"
#include "slash/enemy_sliced_part_controller.h"
#include "slash/snowball_body.h"

namespace fb {

using SGC = StickmanGeneralController;

FighterServices& SlashMeshController::Services() const { return GetFighterServices(GetEngine()); }

// Starts the one routine that empties the queue; it runs for as long as the component does, so
// contacts only have to add entries.
void SlashMeshController::Awake() {
  slicedPartsQueue.clear();
  StartRoutine(SlicedQueueProcessing());
}

void SlashMeshController::Start() {
  Entity* parent = GetEntity().Parent();
  // The sword's fighter is looked for on the direct parent only. Without one the slash counts as
  // an enemy's, since isPLayer stays false, and the code below tests owner before using it.
  owner = parent ? parent->GetComponent<SGC>() : nullptr;
  if (owner) {
    isPLayer = owner->IsPlayer;
    slashTime = owner->slashTime;
  }
}

// The normal orients the snowball cuts and their effect, and the direction drives the impulse on
// struck bones. Both are read at the time of use, so a snowball still queued when the next slash
// sets its plane is cut along the new one.
void SlashMeshController::SetPlane(glm::vec3 _point, glm::vec3 _normale, glm::vec3 _direction) {
  point = _point;
  normale = _normale;
  direction = _direction;
}

void SlashMeshController::DisableAllColliders() {
  for (auto& c : colliders)
    if (c) c->SetEnabled(false);
}

Transform* SlashMeshController::RecursiveFindStickmanRoot(int iteration, Transform* current, const char* tag) {
  // A loop rather than recursion; the bound is the same: the parent first, 17 ancestors at most.
  while (current) {
    Transform* parent = current->Parent();
    if (!parent) return nullptr;
    if (parent->GetEntity().CompareTag(tag)) return parent;
    // Tested after the parent's tag: starting from 0, the 17th ancestor is checked with iteration
    // at 16, and only then does the search give up.
    if (iteration > 15) return nullptr;
    current = parent;
    ++iteration;
  }
  return nullptr;
}

// At 0.3 a draw of 0.29 starts slow motion and 0.3 does not. Between the two limits the draw
// decides, and exactly 0.05 or 0.95 is not meant to be relied on.
bool SlashMeshController::SlomoWanted(float probability, float draw) {
  if (probability < 0.05f) return false;
  if (probability > 0.95f) return true;
  return draw < probability;
}

void SlashMeshController::OnTriggerEnter(Collider& other) {
  Entity& o = other.GetEntity();
  // Handled before the parry and wall test, so snowballs are still cut by a slash that was already
  // stopped.
  if (o.CompareTag(SGC::ENEMY_SLICEABLE_PART_TAG)) {
    SnowballCut(o);
    return;
  }
  // After a parry or a wall hit the rest of the slash hurts nobody, until both flags are cleared
  // again.
  if (ParriedOnCurrentSlash || HitWallOnCurrentSlash) return;
  // Bones and weapons count only when they belong to the other side, so a fighter cannot hit or
  // parry itself.
  if ((o.CompareTag(SGC::ENEMY_RAGDOLL_BONE_TAG) && isPLayer) || (o.CompareTag(SGC::PLAYER_RAGDOLL_BONE_TAG) && !isPLayer)) {
    BoneHit(other);
  } else if (o.CompareTag(SGC::WEAPON_ENEMY_TAG) && isPLayer) {
    Parry(other, SGC::ENEMY_RAGDOLL_TAG);
  } else if (o.CompareTag(SGC::WEAPON_PLAYER_TAG) && !isPLayer) {
    Parry(other, SGC::PLAYER_TAG);
  } else if (o.CompareTag(SGC::WALL_TAG)) {
    WallHit(other);
  }
}

void SlashMeshController::PlaceEffectFacingSword(Entity& effect, glm::vec3 at) {
  effect.GetTransform().SetPosition(at);
  if (owner && owner->ChosenSword()) {
    const glm::vec3 toSword = owner->ChosenSword()->GetTransform().Position() - at;
    if (glm::length(toSword) > 1e-6f) effect.GetTransform().SetRotation(LookRotation(toSword, glm::vec3(0, 1, 0)));
  }
  Services().PlayEffect(effect);
}

void SlashMeshController::SnowballCut(Entity& other) {
  FighterServices& svc = Services();
  if (GameSession* game = Session()) game->SnowballDead(&other, true);
  slicedPartsQueue.emplace_back(&other);
  EnemiesSlashed += 1;
  if (Entity* fx = svc.TakeEffect(FighterEffect::BodyClash)) PlaceEffectFacingSword(*fx, other.GetTransform().Position());
  svc.PlayRandomClipAt(FighterClipList::RagdollHits, 1.0f, 0.0f, false, 0.0f, 20.0f, other.GetTransform().Position());
}

void SlashMeshController::BoneHit(Collider& other) {
  if (owner) owner->SetEnemyDamagedOnCurrentSlash(true);
  Transform* root = RecursiveFindStickmanRoot(0, &other.GetTransform(), isPLayer ? SGC::ENEMY_RAGDOLL_TAG : SGC::PLAYER_TAG);
  if (!root) return;
  SGC* victim = root->GetEntity().GetComponent<SGC>();
  if (!victim) return;
  FighterServices& svc = Services();
  if (!victim->IsDead()) {
    victim->SetDead();
    victim->SetRagdoll(true);
    EnemiesSlashed += 1;
    const glm::vec3 at = other.GetTransform().Position();
    if (Entity* fx = svc.TakeEffect(FighterEffect::BloodSplash)) PlaceEffectFacingSword(*fx, at);
    if (Entity* fx = svc.TakeEffect(FighterEffect::BodyClash)) PlaceEffectFacingSword(*fx, at);
    GameSession* game = Session();
    if (game && !game->SlomoInProgress) {
      const float p = game->SlomoProbability();
      // The draw is made only where the rule needs it.
      const bool wanted = (p < 0.05f || p > 0.95f) ? SlomoWanted(p, 0.0f) : SlomoWanted(p, GetEngine().GetRandom().Range(0.0f, 1.0f));
      // The close-up looks at the struck body's chest rather than at the bone that was hit, so
      // that a cut shin still shows the head and chest of its body.
      StickmanAnimator* body = victim->GetAnimator();
      Entity* chest = body ? body->bones[StickmanAnimator::Chest].Get() : nullptr;
      if (wanted) StartRoutine(SloMo(Ref<Entity>(chest ? chest : &other.GetEntity())));
    }
    svc.PlayRandomClipAt(FighterClipList::RagdollHits, 1.0f, 0.0f, false, 0.0f, 20.0f, at);
    svc.Impact(FighterImpact::Kill);
  }
  const glm::vec3 push = direction * swordImpulseMultiplier;
  RigidBody* bone = other.GetEntity().GetComponent<RigidBody>();
  if (!bone) bone = other.AttachedBody();
  victim->AddSwordImpulse(push, bone);
}

void SlashMeshController::Parry(Collider& other, const char* rootTag) {
  ParriedOnCurrentSlash = true;
  // Every parry has the player's sword on one side or the other.
  if (GameSession* game = Session()) game->SlashParried();
  FighterServices& svc = Services();
  // Sparks where the two blades' sheets meet: the point of the other sheet nearest to this
  // one's switched-on collider, drawn half-way back towards it.
  for (const auto& mine : colliders) {
    if (!mine || !mine->Enabled()) continue;
    const glm::vec3 theirs = other.ClosestPoint(mine->GetTransform().TransformPoint(mine->Center()));
    const glm::vec3 at = 0.5f * (theirs + mine->ClosestPoint(theirs));
    if (Entity* fx = svc.TakeEffect(FighterEffect::ParrySpark)) {
      fx->GetTransform().SetPosition(at);
      svc.PlayEffect(*fx);
    }
    break;
  }
  svc.Impact(FighterImpact::Parry);
  Transform* root = RecursiveFindStickmanRoot(0, &other.GetTransform(), rootTag);
  if (!root || !owner) return;
  if (SGC* attacker = root->GetEntity().GetComponent<SGC>()) owner->ParriedOnCurrentSlash(*attacker);
}

void SlashMeshController::WallHit(Collider& other) {
  HitWallOnCurrentSlash = true;
  // A trigger contact carries no hit point, so the wall's point nearest to the slash volume stands
  // for it.
  const glm::vec3 p = other.ClosestPoint(GetTransform().Position());
  if (owner) owner->HitWallOnCurrentSlash(p);
}

Routine SlashMeshController::SloMo(Ref<Entity> toFollow) {
  FighterServices& svc = Services();
  Time& time = GetEngine().GetTime();
  if (GameSession* game = Session()) {
    game->SlomoInProgress = true;
    game->SlowMotionStarted();
  }
  time.timeScale = SLOMO_TIME_SCALE;
  time.fixedDeltaTime = SLOMO_FIXED_DELTA_TIME;
  svc.SetSlomoMode(true, toFollow ? &toFollow->GetTransform() : nullptr, 1.0f);
  co_await WaitSeconds{0.4f};
  svc.SetSlomoMode(false, nullptr, 1.0f);
  co_await WaitSeconds{0.1f};
  time.timeScale = 1.0f;
  time.fixedDeltaTime = NORMAL_FIXED_DELTA_TIME;
  if (GameSession* game = Session()) game->SlomoInProgress = false;
}

Routine SlashMeshController::SnowballSlicePS(glm::vec3 position) {
  FighterServices& svc = Services();
  Entity* fx = svc.TakeEffect(FighterEffect::SnowballSlice);
  // The effect can disappear during the wait, so it is checked again through the Ref before it is
  // stopped.
  Ref<Entity> held(fx);
  if (fx) {
    fx->GetTransform().SetPosition(position);
    glm::vec3 fwd = owner ? owner->GetTransform().Forward() : glm::vec3(0, 0, 1);
    // The slash normal serves as the up direction, which tilts the effect with the cut.
    fx->GetTransform().SetRotation(LookRotation(fwd, normale));
    svc.PlayEffect(*fx);
  }
  co_await WaitSeconds{1.0f};
  if (held) svc.StopEffect(*held);
}

Routine SlashMeshController::DrawLine(glm::vec3 start, glm::vec3 end, Color color) {
  // A development aid: the line shows for ten seconds of scaled time, redrawn every frame.
  float timer = 10.0f;
  do {
    DebugDraw::Line(GetEngine(), start, end, color);
    timer -= GetEngine().GetTime().deltaTime;
    co_await NextFrame{};
  } while (timer > 0);
}

std::vector<Entity*> SlashMeshController::Slice(Entity& target, glm::vec3 planeWorldPosition, glm::vec3 planeWorldDirection) {
  return pieceBuilder.Cut(target, planeWorldPosition, planeWorldDirection, crossSectionMaterial);
}

Routine SlashMeshController::SlicedQueueProcessing() {
  // One cut per frame at most, whatever the length of the queue: the mesh cut is the costly
  // part and stays out of the contact handling.
  for (;;) {
    if (!slicedPartsQueue.empty()) {
      Ref<Entity> snowball = slicedPartsQueue.front();
      slicedPartsQueue.pop_front();
      // Gone already: cut by an earlier entry or removed after falling off the map.
      SnowballBody* ball = snowball ? snowball->GetComponent<SnowballBody>() : nullptr;
      if (ball) {
        const glm::vec3 at = snowball->GetTransform().Position();
        StartRoutine(SnowballSlicePS(at));
        // Through the snowball's centre, so every struck snowball splits into two real halves
        // whatever part of the sweep touched it; the slash gives the plane's orientation.
        std::vector<Entity*> pieces = Slice(*snowball, at, normale);
        // A snowball the slicer cannot cut stays whole and in play.
        if (!pieces.empty()) {
          RigidBody* ballBody = ball->Body() ? ball->Body() : snowball->GetComponent<RigidBody>();
          const glm::vec3 velocity = ballBody ? ballBody->Velocity() : glm::vec3(0);
          const float mass = ballBody ? ballBody->Mass() : 1.0f;
          const float bounciness = ballBody ? ballBody->Bounciness() : 0.0f;
          for (Entity* piece : pieces) {
            piece->SetTag(SGC::ENEMY_SLICEABLE_PART_TAG);
            piece->SetLayer(SGC::LAYER_DEAD);
            piece->GetTransform().SetPosition(at);
            piece->AddComponent<EnemySlicedPartController>()->SetMeltable(true);
            SlicedPieceBuilder::AddHullCollider(*piece);
            auto* body = piece->AddComponent<RigidBody>(mass / static_cast<float>(pieces.size()));
            body->SetBounciness(bounciness);
            // The halves keep the snowball's course; its spin is not passed on.
            body->SetVelocity(velocity);
          }
          GetEngine().Destroy(snowball.Get());
        }
      }
    }
    co_await NextFrame{};
  }
}

}  // namespace fb
