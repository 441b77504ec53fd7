#pragma once
// A flat arena on the real physics with the game's layer table, the session, sound, effect and
// camera singletons faked, and the real stickman templates. The round is on (Active) and slow
// motion never starts unless a test asks for it.
#include <algorithm>

#include "world/stickman_templates.h"
#include "fighter/fake_fighter_services.h"
#include "fighter/layer_setup.h"
#include "fighter/stickman_general_controller.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/math_util.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "slash/slash_mesh_controller.h"
#include "support/fake_session.h"

namespace fb::test {

struct StickmanArena {
  using S = StickmanGeneralController;

  explicit StickmanArena(float step = 0.02f) : engine(Config(step)) {
    fake = engine.AddModule<FakeFighterServices>();
    fake->effectsFrom = &engine;
    session = FakeSession::Install(engine);
    session->CurrentGameState = GameState::Active;
    session->slomoProbability = 0.0f;
    PhysicsWorld::Install(engine, MakeGameLayerMatrix());
    // The floor's top is at y = 0.6, where stickmen stand.
    Entity* floor = engine.CreateEntity("Floor");
    floor->SetTag(S::FLOOR_TAG);
    floor->GetTransform().SetPosition({0, 0.1f, 0});
    floor->AddComponent<BoxCollider>(glm::vec3(40, 1, 40));
  }
  static EngineConfig Config(float step) {
    EngineConfig c;
    c.seed = 7;
    c.fixedDeltaTime = step;
    return c;
  }
  // The player's fighter of character `model`. Unless `asShipped`, it takes the values a
  // fighter has when its template sets none (half a second a slash, a second to turn the sword
  // round, a lunge of speed 1, ...), so that the rules are checked apart from any character's
  // tuning; its look and its band are the template's.
  S* Player(glm::vec3 at = {0, 0.6f, 0}, float yawDegrees = 0, int model = 0, bool asShipped = false) {
    Entity* e = engine.Instantiate(PlayerCharacterTemplate(model), at, EulerToQuat({0, yawDegrees, 0}));
    player = e->GetComponent<S>();
    player->IsPlayer = true;
    if (!asShipped) UsePlainValues(*player);
    return player;
  }
  static void UsePlainValues(S& s) {
    const S plain;
    s.slashTime = plain.slashTime;
    s.slashPrepMaxTime = plain.slashPrepMaxTime;
    s.slashFlySpeed = plain.slashFlySpeed;
    s.slashSpeedMultiplierGeneral = plain.slashSpeedMultiplierGeneral;
    s.slashSpeedMultiplierFrontAxis = plain.slashSpeedMultiplierFrontAxis;
    s.slashSpeedMultiplierSideAxis = plain.slashSpeedMultiplierSideAxis;
    s.slashTorqueMultiplier = plain.slashTorqueMultiplier;
    s.wallBounceMultiplier = plain.wallBounceMultiplier;
    s.parryHitImpulseMultiplier = plain.parryHitImpulseMultiplier;
    s.wallHitImpulseMultiplier = plain.wallHitImpulseMultiplier;
    s.maxStamina = plain.maxStamina;
    s.staminaDeltaRecovery = plain.staminaDeltaRecovery;
    if (s.slashMesh)
      if (auto* m = s.slashMesh->GetComponent<SlashMeshController>()) m->swordImpulseMultiplier = SlashMeshController().swordImpulseMultiplier;
  }
  // An enemy facing the player's side (turned about) unless told otherwise.
  S* Enemy(EnemyKind kind, glm::vec3 at, float yawDegrees = 180) {
    Entity* e = engine.Instantiate(EnemyTemplate(kind), at, EulerToQuat({0, yawDegrees, 0}));
    S* s = e->GetComponent<S>();
    s->IsPlayer = false;
    s->Player = player;
    return s;
  }
  Entity* Wall(glm::vec3 at, glm::vec3 size) {
    Entity* w = engine.CreateEntity("Wall");
    w->SetTag(S::WALL_TAG);
    w->GetTransform().SetPosition(at);
    w->AddComponent<BoxCollider>(size);
    return w;
  }
  void Run(float seconds, float dt = 1.0f / 60.0f) {
    for (float t = 0; t < seconds; t += dt) engine.Tick(dt);
  }
  // Ticks until `done` holds or `limit` seconds have passed; the seconds it took.
  template <class F>
  float RunUntil(F done, float limit, float dt = 0.01f) {
    float t = 0;
    while (!done() && t < limit) {
      engine.Tick(dt);
      t += dt;
    }
    return t;
  }
  void Swipe(glm::vec2 from, glm::vec2 to) {
    engine.GetInput().QueuePointerDown(from);
    engine.Tick(1.0f / 60.0f);
    engine.GetInput().QueuePointerMove(to);
    engine.Tick(1.0f / 60.0f);
    engine.GetInput().QueuePointerUp(to);
    engine.Tick(1.0f / 60.0f);
  }
  Engine engine;
  FakeFighterServices* fake = nullptr;
  FakeSession* session = nullptr;
  S* player = nullptr;
};

}  // namespace fb::test
