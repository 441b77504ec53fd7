#include "probe/fight_observer.h"

#include <algorithm>
#include <cmath>

#include "fighter/stickman_general_controller.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "slash/slash_mesh_controller.h"

namespace fb::probe {

using SGC = StickmanGeneralController;

namespace {

float FeetDistance(const SGC& a, const SGC& b) {
  glm::vec3 d = a.GetTransform().Position() - b.GetTransform().Position();
  d.y = 0;
  return glm::length(d);
}

glm::vec3 ColliderCentre(const Collider& c) { return c.GetTransform().TransformPoint(c.Center()); }

std::vector<SGC*> Fighters(Engine& engine) {
  std::vector<SGC*> out;
  for (const char* tag : {SGC::PLAYER_TAG, SGC::ENEMY_RAGDOLL_TAG})
    for (Entity* e : engine.FindAllWithTag(tag))
      if (auto* s = e->GetComponent<SGC>(); s && !s->IsForShowOnly) out.push_back(s);
  return out;
}

// How far the slash volume of `s` moves in a physics step of `step` seconds.
float StepTravel(const SGC& s, float step) {
  const RigidBody* volume = s.slashMesh ? s.slashMesh->GetComponent<RigidBody>() : nullptr;
  return volume ? glm::length(volume->Velocity()) * step : 0.0f;
}

// Whether `p` lies in the band `s` draws, and how far outside it when not. Contacts are found
// before a physics step moves the bodies and reported after it, so what met may have moved
// apart by `slack`, one step's travel.
void Judge(const SGC& s, glm::vec3 p, float slack, bool* inside, float* off) {
  Band band;
  if (!DrawnBand(s, &band)) {
    *inside = false;
    *off = 1e9f;
    return;
  }
  const float o = band.Outside(p, BAND_HALF_THICKNESS);
  *off = std::max(*off, o);
  *inside = *inside && o <= slack + 0.01f;
}

// The fighter of the given side whose switched-on slash collider touches `target` (or comes
// nearest to it), with that collider. A fighter killed while slashing still counts: its slash
// flies on to its end.
SGC* Toucher(Engine& engine, bool player, const Collider& target, Collider** blade) {
  SGC* best = nullptr;
  float bestGap = 1e9f;
  for (SGC* s : Fighters(engine)) {
    if (s->IsPlayer != player) continue;
    Collider* c = ActiveSlashCollider(*s);
    if (!c) continue;
    float gap;
    MeetingPoint(*c, target, &gap);
    if (gap < bestGap) bestGap = gap, best = s, *blade = c;
  }
  return best;
}

}  // namespace

float Band::Outside(glm::vec3 p, float halfThickness) const {
  const glm::vec3 d = p - centre;
  const glm::vec3 excess(std::max(std::abs(glm::dot(d, axisU)) - halfU, 0.0f),
                         std::max(std::abs(glm::dot(d, axisV)) - halfV, 0.0f),
                         std::max(std::abs(glm::dot(d, normal)) - halfThickness, 0.0f));
  return glm::length(excess);
}

bool DrawnBand(const SGC& s, Band* out) {
  const SpriteRenderer* r = s.slashTrail.Get();
  if (!r || !r->HasSprite() || !r->IsActiveAndEnabled()) return false;
  const Sprite& sp = *r->GetSprite();
  const glm::mat4 m = r->GetTransform().LocalToWorld();
  const glm::vec2 lo = -sp.pivot * sp.size, hi = (glm::vec2(1) - sp.pivot) * sp.size;
  const glm::vec2 mid = (lo + hi) * 0.5f;
  out->centre = glm::vec3(m * glm::vec4(mid, 0, 1));
  const glm::vec3 u = glm::vec3(m * glm::vec4((hi.x - lo.x) * 0.5f, 0, 0, 0));
  const glm::vec3 v = glm::vec3(m * glm::vec4(0, (hi.y - lo.y) * 0.5f, 0, 0));
  out->halfU = glm::length(u);
  out->halfV = glm::length(v);
  if (out->halfU < 1e-6f || out->halfV < 1e-6f) return false;
  out->axisU = u / out->halfU;
  out->axisV = v / out->halfV;
  out->normal = glm::normalize(glm::cross(out->axisU, out->axisV));
  return true;
}

Collider* ActiveSlashCollider(const SGC& s) {
  const SlashMeshController* m = s.GetSlashMeshController();
  if (!m) return nullptr;
  for (const auto& c : m->colliders)
    if (c && c->Enabled()) return c.Get();
  return nullptr;
}

glm::vec3 MeetingPoint(const Collider& a, const Collider& b, float* gap) {
  // Alternate projections onto the two convex shapes: they close in on a point both share
  // when they overlap, and on the nearest pair of points when they do not.
  glm::vec3 pa = ColliderCentre(a), pb = pa;
  for (int i = 0; i < 24; ++i) {
    pb = b.ClosestPoint(pa);
    pa = a.ClosestPoint(pb);
  }
  if (gap) *gap = glm::distance(pa, pb);
  return (pa + pb) * 0.5f;
}

FightObserver::FightObserver(Engine& engine) : engine_(engine), inner_(MakeSceneFighterServices(engine)) {}

void FightObserver::Clear() {
  kills.clear();
  parries.clear();
  playerSlashStarts.clear();
  wallBounces = slashWallHits = snowballsCut = 0;
}

double FightObserver::Now() const { return engine_.GetTime().time; }

void FightObserver::FrameStarts() { frameStep_ = engine_.GetTime().fixedDeltaTime; }

float FightObserver::LastStep() const { return std::max(frameStep_, engine_.GetTime().fixedDeltaTime); }

Entity* FightObserver::TakeEffect(FighterEffect effect) {
  lastTaken_ = effect;
  // A queued snowball that is still whole bursts as it is cut; a second collider's report of
  // the same ball finds it gone and takes no burst.
  if (effect == FighterEffect::SnowballSlice) ++snowballsCut;
  return inner_->TakeEffect(effect);
}

void FightObserver::PlayEffect(Entity& effect) {
  // The blood of a kill is placed on the struck bone before it plays.
  if (lastTaken_ == FighterEffect::BloodSplash) NoteKill(effect.GetTransform().Position());
  inner_->PlayEffect(effect);
}

void FightObserver::PlayRandomClip(FighterClipList list, float volume, float delayInSeconds, bool distanceDropoff,
                                   float distance, float maxDistance) {
  switch (list) {
    case FighterClipList::WallBumps: ++wallBounces; break;
    case FighterClipList::WallHits: ++slashWallHits; break;
    case FighterClipList::Parries: NoteParry(); break;
    case FighterClipList::LowPitchSwooshes:
    case FighterClipList::MidPitchSwooshes:
    case FighterClipList::HighPitchSwooshes:
      // Only the player's own sounds play without a fall-off.
      if (!distanceDropoff) playerSlashStarts.push_back(Now());
      break;
    case FighterClipList::RagdollHits: break;
  }
  inner_->PlayRandomClip(list, volume, delayInSeconds, distanceDropoff, distance, maxDistance);
}

void FightObserver::NoteKill(glm::vec3 bonePosition) {
  // The victim is the fallen fighter one of whose bones the blood sits on.
  SGC* victimOf = nullptr;
  Collider* bone = nullptr;
  for (SGC* s : Fighters(engine_)) {
    if (!s->IsDead()) continue;
    for (Collider* c : s->GetEntity().GetComponentsInChildren<Collider>()) {
      if (c->IsTrigger()) continue;
      if (glm::distance(c->GetTransform().Position(), bonePosition) < 1e-4f) {
        bone = c;
        victimOf = s;
        break;
      }
    }
    if (bone) break;
  }
  if (!bone) return;
  SGC& victim = *victimOf;
  Collider* blade = nullptr;
  SGC* killer = Toucher(engine_, !victim.IsPlayer, *bone, &blade);
  if (!killer) return;
  StruckPoint k;
  k.point = MeetingPoint(*blade, *bone, nullptr);
  k.distance = FeetDistance(*killer, victim);
  k.byPlayer = killer->IsPlayer;
  k.frame = engine_.GetTime().frameCount;
  k.insideBand = true;
  Judge(*killer, k.point, StepTravel(*killer, LastStep()), &k.insideBand, &k.offBand);
  kills.push_back(k);
}

void FightObserver::NoteParry() {
  // Both slashes of a clash report it; the pair is noted once.
  Collider* mine = nullptr;
  SGC* player = nullptr;
  for (SGC* s : Fighters(engine_))
    if (s->IsPlayer) player = s, mine = ActiveSlashCollider(*s);
  if (!mine) return;
  Collider* theirs = nullptr;
  SGC* other = Toucher(engine_, false, *mine, &theirs);
  if (!other) return;
  const double now = Now();
  if (!parries.empty() && now - lastParryTime_ < 0.1 && lastParryEnemy_ == other) return;
  lastParryTime_ = now;
  lastParryEnemy_ = other;
  StruckPoint p;
  p.point = MeetingPoint(*mine, *theirs, nullptr);
  p.distance = FeetDistance(*player, *other);
  p.byPlayer = true;
  p.frame = engine_.GetTime().frameCount;
  p.insideBand = true;
  const float slack = StepTravel(*player, LastStep()) + StepTravel(*other, LastStep());
  Judge(*player, p.point, slack, &p.insideBand, &p.offBand);
  Judge(*other, p.point, slack, &p.insideBand, &p.offBand);
  parries.push_back(p);
}

}  // namespace fb::probe
