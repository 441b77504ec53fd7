#pragma once
// A stand-in for the sound player, effect pools and camera rig that records what the fighter
// asks of them (the session is faked apart, by support/fake_session.h).
#include <algorithm>
#include <vector>

#include "fighter/fighter_services.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace fb::test {

class FakeFighterServices : public FighterServices {
 public:
  std::vector<FighterClipList> clips;
  std::vector<bool> slomoModes;
  // Effects are real entities when `effectsFrom` is set, so their placing can be checked.
  Engine* effectsFrom = nullptr;
  struct TakenEffect {
    FighterEffect kind;
    Ref<Entity> entity;
    bool played = false;
  };
  std::vector<TakenEffect> effects;
  std::vector<FighterImpact> impacts;

  size_t CountClips(FighterClipList l) const { return static_cast<size_t>(std::count(clips.begin(), clips.end(), l)); }
  // The pointers lead into `effects`, so read them before the next TakeEffect, which may move the
  // vector's storage.
  std::vector<const TakenEffect*> EffectsOf(FighterEffect kind) const {
    std::vector<const TakenEffect*> out;
    for (const TakenEffect& e : effects)
      if (e.kind == kind) out.push_back(&e);
    return out;
  }

  void SetSlomoMode(bool enabled, Transform*, float) override { slomoModes.push_back(enabled); }
  glm::vec3 CameraForward() override { return {0, -0.5f, 1}; }
  void PlayRandomClip(FighterClipList l, float, float, bool, float, float) override { clips.push_back(l); }
  Entity* TakeEffect(FighterEffect kind) override {
    if (!effectsFrom) return nullptr;
    Entity* e = effectsFrom->CreateEntity("effect");
    effects.push_back({kind, Ref<Entity>(e)});
    return e;
  }
  void PlayEffect(Entity& e) override {
    for (TakenEffect& t : effects)
      if (t.entity.Get() == &e) t.played = true;
  }
  void StopEffect(Entity& e) override { e.SetActive(false); }
  void Impact(FighterImpact i) override { impacts.push_back(i); }
};

}  // namespace fb::test
