/*
 * Carries the fighters' requests for sound, pooled effects, slow motion and hit-stops to the
 * scene's own objects. GetFighterServices returns the installed module or adds the scene's version
 * on first use. That version finds the sound player, the pool and the camera when first asked and
 * keeps references to them, while the camera controller and the session are fetched on each call.
 * An effect passes through three calls: TakeEffect hands out an entity, the caller places it, then
 * PlayEffect starts it and StopEffect ends it.
 */
#include "fighter/fighter_services.h"

#include "camera/camera_controller.h"
#include "fx/audio_player.h"
#include "fx/game_object_pool.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "session/game_session.h"

namespace fb {

// Takes the pixel position relative to the camera's own rectangle, so a view that does not start
// at the window's edge still pans correctly. In a view 800 pixels wide starting at 0, a point at
// pixel 600 gives 0.75 * 2 - 1 = 0.5, halfway to the right. The width is checked before it is
// divided by.
float ScreenPan(Engine& engine, glm::vec3 where) {
  const Camera* cam = Camera::Main(engine);
  if (!cam) return 0.0f;
  const glm::ivec4 rect = cam->PixelRect();
  if (rect.z <= 0) return 0.0f;
  const glm::vec3 p = cam->WorldToScreenPoint(where);
  if (p.z <= 0) return 0.0f;  // behind the camera: heard from the middle
  return glm::clamp((p.x - static_cast<float>(rect.x)) / static_cast<float>(rect.z) * 2.0f - 1.0f, -1.0f, 1.0f);
}

namespace {

// Reaches the scene's singletons by entity name. A scene without one of them (a test arena)
// gets neutral answers: no sound, no effect, no camera move.
class SceneFighterServices final : public FighterServices {
 public:
  // Hit-stops in seconds of real time; shakes in metres of the view's first swing.
  static constexpr float KILL_HIT_STOP = 0.065f, PARRY_HIT_STOP = 0.04f;
  static constexpr float KILL_SHAKE = 0.09f, PARRY_SHAKE = 0.045f;
  explicit SceneFighterServices(Engine& engine) : engine_(engine) {}

  void SetSlomoMode(bool enabled, Transform* toFollow, float duration) override {
    if (CameraController* cam = CameraController::OfMainCamera(engine_)) cam->SetSlomoMode(enabled, toFollow, duration);
  }
  glm::vec3 CameraForward() override {
    // Asked every frame by the player's stamina bar: the camera is looked up once.
    if (!camera_) camera_ = engine_.FindWithTag(Camera::MAIN_CAMERA_TAG);
    // Without a main camera the answer is world forward, so callers get a usable unit vector in
    // any scene.
    return camera_ ? camera_->GetTransform().Forward() : glm::vec3(0, 0, 1);
  }
  // While no sound player has been found the reference stays empty, so each call searches by name
  // again; one that appears later is still picked up. Pool works the same way.
  AudioPlayer* Audio() {
    if (!audio_) {
      if (Entity* e = engine_.Find(AudioPlayer::AUDIO_PLAYER_OBJECT_NAME)) audio_ = e->GetComponent<AudioPlayer>();
    }
    return audio_.Get();
  }
  GameObjectPool* Pool() {
    if (!pool_) {
      if (Entity* e = engine_.Find(GameObjectPool::GAMEOBJECT_POOL_OBJECT_NAME)) pool_ = e->GetComponent<GameObjectPool>();
    }
    return pool_.Get();
  }
  void PlayRandomClip(FighterClipList list, float volume, float delay, bool dropoff, float distance,
                      float maxDistance) override {
    Play(list, volume, delay, dropoff, distance, maxDistance, 0.0f);
  }
  void PlayRandomClipAt(FighterClipList list, float volume, float delay, bool dropoff, float distance,
                        float maxDistance, glm::vec3 where) override {
    // The pan is worked out now, not when a delayed clip starts, so it reflects where the sound
    // was made at the moment of the call.
    Play(list, volume, delay, dropoff, distance, maxDistance, ScreenPan(engine_, where));
  }
  // Common path of both public play calls; a pan of 0 is the middle. The lists are read from the
  // sound player on each call, and a new FighterClipList value needs a case here or clips stays
  // null.
  void Play(FighterClipList list, float volume, float delay, bool dropoff, float distance, float maxDistance,
            float pan) {
    AudioPlayer* a = Audio();
    if (!a) return;
    AudioPlayer::ClipArray clips = nullptr;
    switch (list) {
      case FighterClipList::LowPitchSwooshes: clips = a->lowPitchSwooshes; break;
      case FighterClipList::MidPitchSwooshes: clips = a->midPitchSwooshes; break;
      case FighterClipList::HighPitchSwooshes: clips = a->highPitchSwooshes; break;
      case FighterClipList::WallBumps: clips = a->wallBumps; break;
      case FighterClipList::Parries: clips = a->parries; break;
      case FighterClipList::WallHits: clips = a->wallHits; break;
      case FighterClipList::RagdollHits: clips = a->ragdollHits; break;
    }
    a->PlayRandomClip(clips, volume, delay, dropoff, distance, maxDistance, pan);
  }
  // Null means either no pool or no effect from it, so callers must check before placing the
  // result.
  Entity* TakeEffect(FighterEffect effect) override {
    GameObjectPool* p = Pool();
    if (!p) return nullptr;
    ParticleSystem* ps = nullptr;
    switch (effect) {
      case FighterEffect::ParryClash: ps = p->GetParryClashPSFromPool(); break;
      case FighterEffect::BodyClash: ps = p->GetBodyClashPSFromPool(); break;
      case FighterEffect::BloodSplash: ps = p->GetBloodSplashPSFromPool(); break;
      case FighterEffect::SnowballSlice: ps = p->GetSnowballSlicePSFromPool(); break;
      case FighterEffect::ParrySpark: ps = p->GetParrySparkPSFromPool(); break;
      case FighterEffect::LandingChips: ps = p->GetLandingChipsPSFromPool(); break;
    }
    return ps ? &ps->GetEntity() : nullptr;
  }
  void PlayEffect(Entity& effect) override {
    if (auto* ps = effect.GetComponent<ParticleSystem>()) ps->Play();
  }
  // The particles are stopped before the entity is switched off, and an entity without a particle
  // system is still switched off.
  void StopEffect(Entity& effect) override {
    if (auto* ps = effect.GetComponent<ParticleSystem>()) ps->Stop();
    effect.SetActive(false);
  }
  void Impact(FighterImpact impact) override {
    GameSession* game = FindGameSession(engine_);
    // Menus and the intro's sword play never stop.
    if (!game || game->IsGameMenuOrIntro()) return;
    const bool kill = impact == FighterImpact::Kill;
    // The freeze comes before the shake setting is checked, so a player who turns shaking off
    // still gets the hit-stop.
    engine_.GetTime().Hold(kill ? KILL_HIT_STOP : PARRY_HIT_STOP);
    if (!game->ScreenShake()) return;
    if (CameraController* cam = CameraController::OfMainCamera(engine_)) cam->Shake(kill ? KILL_SHAKE : PARRY_SHAKE);
  }

 private:
  // Held by reference, so the engine must outlive these services.
  Engine& engine_;
  Ref<AudioPlayer> audio_;
  Ref<GameObjectPool> pool_;
  Ref<Entity> camera_;
};

}  // namespace

FighterServices& GetFighterServices(Engine& engine) {
  // A fake has to be installed before the first call here, or the scene's version is added
  // instead.
  if (auto* s = engine.GetModule<FighterServices>()) return *s;
  return *engine.AddModule<SceneFighterServices>(engine);
}

// The caller owns the result, which keeps its own lookups apart from those of an installed module.
std::unique_ptr<FighterServices> MakeSceneFighterServices(Engine& engine) {
  return std::make_unique<SceneFighterServices>(engine);
}

}  // namespace fb
