// Sleeping: a body lying still falls asleep, and everything that should move it wakes it.
#include "physics_fixture.h"

namespace fb::test {
namespace {

using SleepingTest = PhysicsTest;

enum class Waker { VELOCITY, FORCE, TELEPORT, FLOOR_DISABLED, FLOOR_MOVED_DOWN, BALL_DROPPED_ON, GRAVITY, TURNED_KINEMATIC_AND_BACK };
// movesDown is also true for the two cases that first lift the ball by one metre. Their fall is
// measured from the raised height, not from the resting one.
struct WakeCase {
  const char* name;
  Waker waker;
  bool movesDown;  // false: moves up or sideways
};
const WakeCase WAKE_CASES[] = {
    {"velocity change", Waker::VELOCITY, false},
    {"force", Waker::FORCE, false},
    {"teleport upwards", Waker::TELEPORT, true},
    {"floor switched off", Waker::FLOOR_DISABLED, true},
    {"floor moved down", Waker::FLOOR_MOVED_DOWN, true},
    {"a ball dropped on it, off centre", Waker::BALL_DROPPED_ON, false},
    {"gravity turned upwards", Waker::GRAVITY, false},
    {"kinematic and back, then lifted", Waker::TURNED_KINEMATIC_AND_BACK, true},
};

TEST_F(SleepingTest, ABodyAtRestSleepsAndWhatMovesItWakesIt) {
  for (const WakeCase& c : WAKE_CASES) {
    SCOPED_TRACE(c.name);
    Engine local;
    PhysicsWorld& w = PhysicsWorld::Install(local);
    const float h = local.GetTime().fixedDeltaTime;
    // Rounds to the nearest number of ticks, since a float quotient such as 3 / 0.02 could
    // otherwise be cut to one tick too few.
    auto run = [&](float seconds) {
      for (int i = 0; i < int(seconds / h + 0.5f); ++i) local.Tick(h);
    };
    Entity* floor = local.CreateEntity("floor");
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>(glm::vec3(20, 1, 20));
    Entity* ball = local.CreateEntity("ball");
    // The floor's top is at y = 0, so the ball starts out just touching it and has the full three
    // seconds to settle.
    ball->GetTransform().SetPosition({0, 0.5f, 0});
    auto* rb = ball->AddComponent<RigidBody>(1.0f);
    ball->AddComponent<SphereCollider>(0.5f);
    Probe* probe = ball->AddComponent<Probe>();
    run(3.0f);
    // If the ball were still awake, moving it later would prove nothing about waking, so the case
    // stops here.
    ASSERT_EQ(w.AwakeBodyCount(), 0) << "lying still for seconds";
    EXPECT_EQ(probe->collisions.size(), 1u) << "one landing, nothing more while asleep";
    const glm::vec3 rest = ball->GetTransform().Position();

    switch (c.waker) {
      case Waker::VELOCITY: rb->AddVelocityChange({2, 0, 0}); break;
      case Waker::FORCE:
        // A force lasts for one step, so it is added again before each tick. Against gravity, 50 N
        // on one kilogram gives about 40 m/s² for 0.2 s, roughly 8 m/s upwards.
        for (int i = 0; i < 10; ++i) {
          rb->AddForce({0, 50, 0});
          local.Tick(h);
        }
        break;
      case Waker::TELEPORT: ball->GetTransform().SetPosition(rest + glm::vec3(0, 1, 0)); break;
      // Here and in the next case nothing touches the ball itself; losing its support has to wake
      // it.
      case Waker::FLOOR_DISABLED: floor->GetComponent<Collider>()->SetEnabled(false); break;
      case Waker::FLOOR_MOVED_DOWN: floor->GetTransform().SetPosition({0, -1.5f, 0}); break;
      case Waker::BALL_DROPPED_ON: {
        Entity* other = local.CreateEntity("other");
        // The 0.3 offset makes the blow push the ball sideways. A hit from straight above would
        // only press it into the floor and leave it where it was.
        other->GetTransform().SetPosition({0.3f, 2.0f, 0});
        other->AddComponent<RigidBody>(5.0f);
        other->AddComponent<SphereCollider>(0.5f);
        break;
      }
      case Waker::GRAVITY: w.SetGravity({0, 9.81f, 0}); break;
      case Waker::TURNED_KINEMATIC_AND_BACK:
        rb->SetKinematic(true);
        // The ticks let the physics step once with the body kinematic and once with it in its
        // raised place, before it turns dynamic and has to fall.
        local.Tick(h);
        ball->GetTransform().SetPosition(rest + glm::vec3(0, 1, 0));
        local.Tick(h);
        rb->SetKinematic(false);
        break;
    }
    run(1.0f);
    const glm::vec3 now = ball->GetTransform().Position();
    if (c.movesDown)
      EXPECT_LT(now.y, (c.waker == Waker::TELEPORT || c.waker == Waker::TURNED_KINEMATIC_AND_BACK ? rest.y + 1 : rest.y) - 0.1f);
    else
      EXPECT_GT(glm::length(now - rest), 0.1f);
  }
}

TEST_F(SleepingTest, SlowSlidingOnIceAndAWakingBodysEventsGoOn) {
  // Sliding slowly on a slippery floor is motion, not rest.
  Entity* floor = Floor();
  // Friction is removed from both the floor and the puck, so nothing slows the slide.
  floor->GetComponent<Collider>()->SetFriction(0);
  Entity* puck = engine.CreateEntity("puck");
  puck->GetTransform().SetPosition({0, 0.25f, 0});
  auto* rb = puck->AddComponent<RigidBody>(1.0f);
  rb->SetFriction(0);
  // Without rotation the puck can only slide, so its position follows from its speed alone.
  rb->FreezeRotation(true, true, true);
  puck->AddComponent<BoxCollider>(glm::vec3(0.5f));
  Run(0.5f);
  rb->SetVelocity({0.2f, 0, 0});
  // 0.2 m/s for 4 s gives 0.8 m. Had the puck been put to sleep on the way, it would have stopped
  // short.
  Run(4.0f);
  EXPECT_EQ(world->AwakeBodyCount(), 1);
  EXPECT_NEAR(puck->GetTransform().Position().x, 0.8f, 0.05f);

  // A sleeping body still reports a newcomer landing on it.
  rb->SetVelocity(glm::vec3(0));
  Run(3.0f);
  ASSERT_EQ(world->AwakeBodyCount(), 0);
  // The probe is added once the puck already rests on the floor, so the single collision it
  // records has to be the ball.
  Probe* probe = AddProbe(puck);
  // About one metre separates the two surfaces, a fall of roughly 0.45 s, so one second is enough
  // for the landing.
  Entity* ball = Ball(puck->GetTransform().Position() + glm::vec3(0, 1.5f, 0), 0.25f);
  Run(1.0f);
  ASSERT_EQ(probe->collisions.size(), 1u);
  EXPECT_EQ(&probe->collisions[0].otherEntity->GetTransform(), &ball->GetTransform());
}

}  // namespace
}  // namespace fb::test
