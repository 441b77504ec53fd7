/*
 * Answers the fighter's queries from public fields and logs most of its requests in vectors, so a
 * test sets the fields before ticking and reads the vectors afterwards. Taking an effect adds an
 * entry, and playing it later marks that same entry, matched by entity. Nothing clears the logs
 * between moves, so counts cover the whole life of the object.
 */
#pragma once
// A stand-in for the session controller, sound player, effect pools and camera rig that
// records what the fighter asks of them.
#include <algorithm>
#include <vector>

#include "fighter/fighter_services.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace fb::test {

class FakeFighterServices : public FighterServices {
 public:
  FighterGameState state = FighterGameState::Active;
  bool arrow = true, staminaBar = true;
  float slomoProbability = 0.0f;
  bool slomo = false;
  int setGameActiveCalls = 0;
  std::vector<StickmanGeneralController*> deaths;
  std::vector<Entity*> snowballs;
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

  size_t CountClips(FighterClipList l) const { return static_cast<size_t>(std::count(clips.begin(), clips.end(), l)); }
  // The pointers lead into `effects`, so read them before the next TakeEffect, which may move the
  // vector's storage.
  std::vector<const TakenEffect*> EffectsOf(FighterEffect kind) const {
    std::vector<const TakenEffect*> out;
    for (const TakenEffect& e : effects)
      if (e.kind == kind) out.push_back(&e);
    return out;
  }

  FighterGameState CurrentGameState() override { return state; }
  // Also moves the state on, so the fighter's next CurrentGameState call sees the round running.
  void SetGameActive() override {
    ++setGameActiveCalls;
    state = FighterGameState::Active;
  }
  bool SwiperArrowEnabled() override { return arrow; }
  bool SwiperStaminaEnabled() override { return staminaBar; }
  void CharacterDead(StickmanGeneralController& s) override { deaths.push_back(&s); }
  void SnowballDead(Entity& e, bool) override { snowballs.push_back(&e); }
  float SlomoProbability() override { return slomoProbability; }
  bool SlomoInProgress() override { return slomo; }
  void SetSlomoInProgress(bool on) override { slomo = on; }
  // Only logs the switch; `slomo` changes through SetSlomoInProgress or the test itself.
  void SetSlomoMode(bool enabled, Transform*, float) override { slomoModes.push_back(enabled); }
  glm::vec3 CameraForward() override { return {0, -0.5f, 1}; }
  void PlayRandomClip(FighterClipList l, float, float, bool, float, float) override { clips.push_back(l); }
  Entity* TakeEffect(FighterEffect kind) override {
    // Without an engine the request is not logged either, so EffectsOf stays empty.
    if (!effectsFrom) return nullptr;
    Entity* e = effectsFrom->CreateEntity("effect");
    effects.push_back({kind, Ref<Entity>(e)});
    return e;
  }
  void PlayEffect(Entity& e) override {
    for (TakenEffect& t : effects)
      if (t.entity.Get() == &e) t.played = true;
  }
  // The entry stays in `effects` with its `played` mark, so a test can still check it after the
  // stop.
  void StopEffect(Entity& e) override { e.SetActive(false); }
};

}  // namespace fb::test
