// Switching colliders off and on again: the world keeps a disabled collider's record, so
// coming back allocates nothing (the slash volume does it on every slash), yet a collider that
// changed while it was off is built afresh, and one whose body went meanwhile is static.
#include "physics_fixture.h"
#include "support/allocation_counter.h"

namespace fb::test {
namespace {

using ColliderReuseTest = PhysicsTest;

// A slash volume in small: a kinematic body with trigger boxes on child entities, passing
// over a static post, its boxes switched on one after another and the body switching between
// kinematic and dynamic.
TEST_F(ColliderReuseTest, SwitchingTriggersAndKinematicOnAndOffAllocatesNothingAfterTheFirstTime) {
  Entity* post = StaticBox({0, 0, 0}, glm::vec3(0.5f));
  Probe* postProbe = AddProbe(post);
  Entity* volume = engine.CreateEntity("volume");
  auto* rb = volume->AddComponent<RigidBody>(1.0f);
  rb->SetKinematic(true);
  rb->SetUseGravity(false);
  std::vector<Collider*> boxes;
  for (int i = 0; i < 3; ++i) {
    Entity* child = engine.CreateEntity("box", volume);
    child->GetTransform().SetLocalPosition({0, 0, float(i) - 1});
    auto* box = child->AddComponent<BoxCollider>(glm::vec3(0.6f));
    box->SetTrigger(true);
    box->SetEnabled(false);
    boxes.push_back(box);
  }
  postProbe->enters.reserve(64);
  postProbe->exits.reserve(64);
  Step();

  // One slash: each box in turn over the post, then all off and the body still again.
  auto slash = [&] {
    rb->SetKinematic(false);
    for (Collider* box : boxes) {
      box->SetEnabled(true);
      Step();
      box->SetEnabled(false);
    }
    rb->SetKinematic(true);
    Step();
  };
  slash();  // the first time builds the records
  ASSERT_EQ(postProbe->enters.size(), 1u) << "only the middle box reaches the post";
  postProbe->Clear();
  EXPECT_EQ(AllocationsDuring([&] {
              for (int i = 0; i < 3; ++i) slash();
            }),
            0);
  EXPECT_EQ(postProbe->enters.size(), 3u) << "the middle box enters afresh on every slash";
  EXPECT_TRUE(postProbe->exits.empty()) << "a switched-off trigger leaves silently";
}

// Two trigger boxes of a body that keeps changing kind, over a static post; between two
// steps one of them is switched off and on again, switched off and destroyed, or destroyed.
// Whatever was done to it, the other box and the body go on as before.
enum class Toggle { OFF_AND_ON, OFF_THEN_DESTROYED, DESTROYED };
struct ToggleCase {
  const char* name;
  Toggle toggle;
  size_t entersOfFirst;  // the post's enters from the first box in the step after
};
const ToggleCase TOGGLE_CASES[] = {
    {"off and on again", Toggle::OFF_AND_ON, 1},
    {"off, then destroyed", Toggle::OFF_THEN_DESTROYED, 0},
    {"destroyed while on", Toggle::DESTROYED, 0},
};

TEST_F(ColliderReuseTest, ATriggerSwitchedOrDestroyedBetweenStepsLeavesTheOthersWorking) {
  for (const ToggleCase& c : TOGGLE_CASES) {
    SCOPED_TRACE(c.name);
    Engine local;
    PhysicsWorld::Install(local);
    auto step = [&] { local.Tick(local.GetTime().fixedDeltaTime); };
    Entity* post = local.CreateEntity("post");
    post->AddComponent<BoxCollider>(glm::vec3(0.5f));
    Probe* probe = post->AddComponent<Probe>();
    Entity* volume = local.CreateEntity("volume");
    auto* rb = volume->AddComponent<RigidBody>(1.0f);
    rb->SetKinematic(true);
    rb->SetUseGravity(false);
    Collider* boxes[2];
    for (Collider*& box : boxes) {
      box = local.CreateEntity("box", volume)->AddComponent<BoxCollider>(glm::vec3(0.6f));
      box->SetTrigger(true);
    }
    step();
    ASSERT_EQ(probe->enters.size(), 2u);
    probe->Clear();
    Collider* first = boxes[0];
    rb->SetKinematic(false);
    switch (c.toggle) {
      case Toggle::OFF_AND_ON:
        first->SetEnabled(false);
        first->SetEnabled(true);
        break;
      case Toggle::OFF_THEN_DESTROYED:
        first->SetEnabled(false);
        local.Destroy(&first->GetEntity());
        break;
      case Toggle::DESTROYED: local.Destroy(&first->GetEntity()); break;
    }
    step();
    EXPECT_EQ(probe->enters.size(), c.entersOfFirst);
    for (int i = 0; i < 3; ++i) {
      probe->Clear();
      rb->SetKinematic(i % 2 == 0);
      boxes[1]->SetEnabled(false);
      step();
      boxes[1]->SetEnabled(true);
      step();
      ASSERT_EQ(probe->enters.size(), 1u) << "the second box enters afresh each time it comes back";
      EXPECT_EQ(probe->enters[0], boxes[1]);
    }
  }
}

TEST_F(ColliderReuseTest, SolidColliderSwitchedBackOnStopsItsBodyAgainWithoutAllocating) {
  Floor();
  Entity* ball = Ball({0, 0.5f, 0});
  Collider* sphere = ball->GetComponent<Collider>();
  Run(0.5f);
  sphere->SetEnabled(false);
  Step();
  sphere->SetEnabled(true);
  Body(ball)->SetVelocity(glm::vec3(0));
  ball->GetTransform().SetPosition({0, 0.5f, 0});
  Step();
  EXPECT_EQ(AllocationsDuring([&] {
              for (int i = 0; i < 5; ++i) {
                sphere->SetEnabled(false);
                Step();
                sphere->SetEnabled(true);
                ball->GetTransform().SetPosition({0, 0.5f, 0});
                Step();
              }
            }),
            0);
  Run(0.5f);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f) << "the ball rests on the floor again";
}

// What may change while a collider is off, and what must show when it comes back: a trigger
// box at the origin, switched off, changed, switched on beside a static post at x = 1.
enum class Change { NONE, SIZE, SCALE, CENTER, TO_SOLID };
struct ChangeCase {
  const char* name;
  Change change;
  bool reachesPost;
};
const ChangeCase CHANGE_CASES[] = {
    {"unchanged", Change::NONE, false},
    {"size grown", Change::SIZE, true},
    {"entity scaled up", Change::SCALE, true},
    {"centre moved", Change::CENTER, true},
    {"turned solid: no trigger event", Change::TO_SOLID, false},
};

TEST_F(ColliderReuseTest, AColliderChangedWhileOffComesBackAsItIsNow) {
  for (const ChangeCase& c : CHANGE_CASES) {
    SCOPED_TRACE(c.name);
    Engine local;
    PhysicsWorld::Install(local);
    Entity* post = local.CreateEntity("post");
    post->GetTransform().SetPosition({1.0f, 0, 0});
    post->AddComponent<BoxCollider>(glm::vec3(0.5f));
    Entity* zone = local.CreateEntity("zone");
    auto* box = zone->AddComponent<BoxCollider>(glm::vec3(0.5f));
    box->SetTrigger(true);
    Probe* probe = zone->AddComponent<Probe>();
    local.Tick(local.GetTime().fixedDeltaTime);
    ASSERT_TRUE(probe->enters.empty());
    box->SetEnabled(false);
    local.Tick(local.GetTime().fixedDeltaTime);
    switch (c.change) {
      case Change::NONE: break;
      case Change::SIZE: box->SetSize(glm::vec3(1.5f)); break;
      case Change::SCALE: zone->GetTransform().SetLocalScale(glm::vec3(3)); break;
      case Change::CENTER: box->SetCenter({0.8f, 0, 0}); break;
      case Change::TO_SOLID:
        box->SetSize(glm::vec3(1.5f));
        box->SetTrigger(false);
        break;
    }
    box->SetEnabled(true);
    local.Tick(local.GetTime().fixedDeltaTime);
    EXPECT_EQ(probe->enters.size(), c.reachesPost ? 1u : 0u);
  }
}

// Lifetimes around a kept record: destroyed while off, its body gone while it is off, and
// the world going first.
TEST_F(ColliderReuseTest, KeptRecordsOutliveNothingTheyPointAt) {
  Floor();
  // A collider destroyed while off.
  Entity* gone = Ball({3, 0.5f, 0});
  gone->GetComponent<Collider>()->SetEnabled(false);
  Step();
  engine.Destroy(gone);
  Step();

  // A collider whose body is destroyed while it is off comes back static: a ball dropped on
  // it lands on it.
  Entity* holder = engine.CreateEntity("holder");
  holder->GetTransform().SetPosition({0, 0.5f, 0});
  holder->AddComponent<RigidBody>(1.0f);
  auto* block = holder->AddComponent<BoxCollider>(glm::vec3(1));
  Step();
  block->SetEnabled(false);
  Step();
  engine.Destroy(holder->GetComponent<RigidBody>());
  Step();
  const float blockY = holder->GetTransform().Position().y;
  block->SetEnabled(true);
  Entity* ball = Ball({0, blockY + 1.5f, 0});
  Run(1.0f);
  EXPECT_EQ(block->AttachedBody(), nullptr);
  EXPECT_EQ(holder->GetTransform().Position().y, blockY) << "the block stays where it was";
  EXPECT_NEAR(ball->GetTransform().Position().y, blockY + 1.0f, 0.02f) << "the ball lies on the block";

  // The world goes while a collider is off; the collider is destroyed after it.
  {
    Engine local;
    PhysicsWorld::Install(local);
    Entity* e = local.CreateEntity("e");
    auto* c = e->AddComponent<SphereCollider>(0.5f);
    local.Tick(local.GetTime().fixedDeltaTime);
    c->SetEnabled(false);
    local.Tick(local.GetTime().fixedDeltaTime);
  }
}

// A body with no solid collider changes kind where it stands in the world (the slash volume
// thrown and caught): thrown it flies and falls, caught it stays where its entity puts it,
// and a sphere added to it while it switches still lands it on the floor.
TEST_F(ColliderReuseTest, AnEmptyBodyChangingKindMovesAsItsKindSaysAndCanStillTakeASolidCollider) {
  Floor();
  Entity* volume = engine.CreateEntity("volume");
  volume->GetTransform().SetPosition({0, 3, 0});
  auto* rb = volume->AddComponent<RigidBody>(1.0f);
  rb->SetKinematic(true);
  Run(0.2f);
  EXPECT_NEAR(volume->GetTransform().Position().y, 3, 1e-5f) << "kinematic: it stays put";

  rb->SetKinematic(false);
  rb->SetVelocity({2, 0, 0});
  Run(0.5f);
  const glm::vec3 thrown = volume->GetTransform().Position();
  EXPECT_NEAR(thrown.x, 1, 0.05f);
  EXPECT_NEAR(thrown.y, 3 - 0.5f * 9.81f * 0.25f, 0.1f) << "dynamic: it falls";

  rb->SetKinematic(true);
  volume->GetTransform().SetPosition({0, 3, 0});
  Run(0.2f);
  EXPECT_NEAR(volume->GetTransform().Position().y, 3, 1e-5f) << "kinematic again: it holds where it was put";

  volume->AddComponent<SphereCollider>(0.5f);
  rb->SetKinematic(false);
  Run(2.0f);
  EXPECT_NEAR(volume->GetTransform().Position().y, 0.5f, 0.02f) << "with a sphere it rests on the floor";
}

// A kinematic body with nothing solid and no joint rests in Bullet between slashes, yet it
// must still do all a kinematic body does: report the speed a MovePosition gives it, carry a
// trigger band that sees what it passes, and push what it meets once it takes a solid box.
enum class IdleUse { MOVE_POSITION_SPEED, CARRIED_BAND_SEES_A_POST, SOLID_BOX_PUSHES_A_BALL };
struct IdleCase {
  const char* name;
  IdleUse use;
};
const IdleCase IDLE_CASES[] = {
    {"MovePosition gives it a velocity", IdleUse::MOVE_POSITION_SPEED},
    {"a band on a child enters and leaves a post", IdleUse::CARRIED_BAND_SEES_A_POST},
    {"a solid box added later pushes a resting ball", IdleUse::SOLID_BOX_PUSHES_A_BALL},
};

TEST_F(ColliderReuseTest, AnEmptyKinematicBodyStillMovesSeesAndPushes) {
  for (const IdleCase& c : IDLE_CASES) {
    SCOPED_TRACE(c.name);
    Engine local;
    PhysicsWorld::Install(local);
    const float h = local.GetTime().fixedDeltaTime;
    Entity* holder = local.CreateEntity("holder");
    holder->GetTransform().SetPosition({-3, 1, 0});
    auto* rb = holder->AddComponent<RigidBody>(1.0f);
    rb->SetKinematic(true);
    rb->SetUseGravity(false);
    for (int i = 0; i < 5; ++i) local.Tick(h);  // settled in the world, nothing solid on it

    switch (c.use) {
      case IdleUse::MOVE_POSITION_SPEED: {
        for (int i = 1; i <= 3; ++i) {
          rb->MovePosition({-3 + 2.0f * h * float(i), 1, 0});
          local.Tick(h);
        }
        EXPECT_NEAR(rb->Velocity().x, 2, 1e-3f);
        EXPECT_NEAR(holder->GetTransform().Position().x, -3 + 6 * h, 1e-5f);
        break;
      }
      case IdleUse::CARRIED_BAND_SEES_A_POST: {
        Entity* post = local.CreateEntity("post");
        post->GetTransform().SetPosition({0, 1, 0});
        post->AddComponent<BoxCollider>(glm::vec3(0.4f));
        Entity* band = local.CreateEntity("band", holder);
        band->AddComponent<BoxCollider>(glm::vec3(0.3f))->SetTrigger(true);
        Probe* probe = band->AddComponent<Probe>();
        for (int i = 1; i <= 100; ++i) {
          holder->GetTransform().SetPosition({-3 + 0.06f * float(i), 1, 0});
          local.Tick(h);
        }
        EXPECT_EQ(probe->enters.size(), 1u);
        EXPECT_EQ(probe->exits.size(), 1u);
        break;
      }
      case IdleUse::SOLID_BOX_PUSHES_A_BALL: {
        Entity* ball = local.CreateEntity("ball");
        ball->GetTransform().SetPosition({0, 1, 0});
        auto* ballBody = ball->AddComponent<RigidBody>(1.0f);
        ballBody->SetUseGravity(false);
        ball->AddComponent<SphereCollider>(0.25f);
        for (int i = 0; i < 300; ++i) local.Tick(h);  // the ball falls asleep
        holder->AddComponent<BoxCollider>(glm::vec3(0.5f));
        for (int i = 1; i <= 60; ++i) {
          rb->MovePosition({-3 + 0.05f * float(i), 1, 0});
          local.Tick(h);
        }
        EXPECT_GT(ball->GetTransform().Position().x, 0.2f);
        break;
      }
    }
  }
}

}  // namespace
}  // namespace fb::test
