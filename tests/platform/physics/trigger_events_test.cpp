// Trigger enter/exit: with dynamic, kinematic and static partners, leaving silently, coming
// back, and handlers that destroy what they are told about.
#include "physics_fixture.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

namespace fb::test {
namespace {

using TriggerTest = PhysicsTest;

// A DYNAMIC mover travels by its own velocity, while the other three are placed anew before each
// tick. STATIC_MOVED has no RigidBody at all.
enum class Drive { DYNAMIC, KINEMATIC_MOVE, KINEMATIC_TELEPORT, STATIC_MOVED };

struct PassCase {
  const char* name;
  Drive drive;
  bool moverIsTrigger;  // false: the mover is solid and passes a static trigger zone
};

const PassCase PASS_CASES[] = {
    {"dynamic body through trigger", Drive::DYNAMIC, false},
    {"kinematic MovePosition through trigger", Drive::KINEMATIC_MOVE, false},
    {"kinematic teleports through trigger", Drive::KINEMATIC_TELEPORT, false},
    {"static collider moved through trigger", Drive::STATIC_MOVED, false},
    {"trigger on dynamic body past static wall", Drive::DYNAMIC, true},
    {"trigger on kinematic body past static wall", Drive::KINEMATIC_MOVE, true},
    {"static trigger moved past static wall", Drive::STATIC_MOVED, true},
};

TEST_F(TriggerTest, PassingThroughSendsOneEnterAndOneExitToBothSides) {
  for (const PassCase& c : PASS_CASES) {
    SCOPED_TRACE(c.name);
    Engine local;
    PhysicsWorld::Install(local);
    Entity* zone = local.CreateEntity("zone");
    auto* zoneBox = zone->AddComponent<BoxCollider>(glm::vec3(1));
    // Exactly one of the two boxes is a trigger: the zone when the mover is solid, the mover
    // otherwise.
    zoneBox->SetTrigger(!c.moverIsTrigger);
    Probe* zoneProbe = zone->AddComponent<Probe>();

    // One hundred steps of 3 * 0.02 = 0.06 carry the mover from x = -3 to x = 3, clear of the zone
    // at both ends.
    const float speed = 3, startX = -3;
    Entity* mover = local.CreateEntity("mover");
    mover->GetTransform().SetPosition({startX, 0, 0});
    RigidBody* rb = nullptr;
    if (c.drive != Drive::STATIC_MOVED) {
      rb = mover->AddComponent<RigidBody>();
      rb->SetUseGravity(false);
      rb->SetKinematic(c.drive != Drive::DYNAMIC);
    }
    // The trigger hangs off a child; its body's own solid collider rides high above the zone
    // and must never show up in the trigger's events.
    Entity* shapeHolder = c.moverIsTrigger ? local.CreateEntity("volume", mover) : mover;
    // Collider and probe sit on the same entity, which is the child when the mover is the trigger.
    // The body stays on the parent, so events must reach the entity that holds the shape.
    auto* moverBox = shapeHolder->AddComponent<BoxCollider>(glm::vec3(0.5f));
    moverBox->SetTrigger(c.moverIsTrigger);
    // The sphere is centred at y = 3 while the zone ends at y = 0.5, so the two never meet.
    if (c.moverIsTrigger && rb) mover->AddComponent<SphereCollider>(0.2f, glm::vec3(0, 3, 0));
    Probe* moverProbe = shapeHolder->AddComponent<Probe>();
    if (rb && c.drive == Drive::DYNAMIC) rb->SetVelocity({speed, 0, 0});

    const float h = local.GetTime().fixedDeltaTime;
    // 99 means not seen yet; the mover stays between -3 and 3, so no real position can equal it.
    float enterX = 99, exitX = 99;
    for (int i = 1; i <= 100; ++i) {
      const float x = startX + speed * h * i;
      if (c.drive == Drive::KINEMATIC_MOVE) rb->MovePosition({x, 0, 0});
      if (c.drive == Drive::KINEMATIC_TELEPORT || c.drive == Drive::STATIC_MOVED)
        mover->GetTransform().SetPosition({x, 0, 0});
      local.Tick(h);
      const float at = mover->GetTransform().Position().x;
      // The list keeps its single entry after the first enter, so without the test for 99 the
      // position would be overwritten in each later step.
      if (zoneProbe->enters.size() == 1 && enterX == 99) enterX = at;
      if (zoneProbe->exits.size() == 1 && exitX == 99) exitX = at;
    }
    // These are ASSERTs because the first elements are read right after. A count of one also rules
    // out repeated events while the boxes overlap.
    ASSERT_EQ(zoneProbe->enters.size(), 1u);
    ASSERT_EQ(zoneProbe->exits.size(), 1u);
    EXPECT_EQ(zoneProbe->enters[0], moverBox);
    EXPECT_EQ(zoneProbe->exits[0], moverBox);
    ASSERT_EQ(moverProbe->enters.size(), 1u);
    ASSERT_EQ(moverProbe->exits.size(), 1u);
    // Each side is told about the other one's collider, not about its own.
    EXPECT_EQ(moverProbe->enters[0], zoneBox);
    EXPECT_EQ(moverProbe->exits[0], zoneBox);
    // The boxes meet at x = -0.75 and part at x = 0.75; a dynamic body is seen a step late.
    EXPECT_NEAR(enterX, -0.75f, 2 * speed * h + 0.01f);
    // Two steps of 0.06 plus 0.01 allow an error of 0.13, enough for an event reported one step
    // late.
    EXPECT_NEAR(exitX, 0.75f, 2 * speed * h + 0.01f);
  }
}

// A box trigger that is not turned answers an upright capsule or a sphere without Bullet; a
// cube turned a quarter about y is the same volume and goes through Bullet. Each shape is
// teleported across both, and both must see it enter and leave at the same steps.
enum class Mover { UPRIGHT_CAPSULE, SPHERE };

struct CrossCase {
  const char* name;
  Mover mover;
  glm::vec3 from;  // the path runs along x from here, 0.037 m a step
  bool touches;
};

const CrossCase CROSS_CASES[] = {
    {"capsule through the middle", Mover::UPRIGHT_CAPSULE, {-3, 0, 0}, true},
    {"capsule across a vertical edge", Mover::UPRIGHT_CAPSULE, {-3, 0, 0.72f}, true},
    {"capsule grazing the top", Mover::UPRIGHT_CAPSULE, {-3, 1.39f, 0.2f}, true},
    {"capsule clearing the top", Mover::UPRIGHT_CAPSULE, {-3, 1.42f, 0.2f}, false},
    {"sphere past a corner", Mover::SPHERE, {-3, 0.62f, 0.62f}, true},
    {"sphere clearing a corner", Mover::SPHERE, {-3, 0.68f, 0.68f}, false},
};

// The steps at which the mover entered and left the zone (-1: never).
std::pair<int, int> CrossingSteps(const CrossCase& c, glm::quat zoneTurn) {
  Engine local;
  PhysicsWorld::Install(local);
  Entity* zone = local.CreateEntity("zone");
  zone->GetTransform().SetRotation(zoneTurn);
  zone->AddComponent<BoxCollider>(glm::vec3(1))->SetTrigger(true);
  Probe* probe = zone->AddComponent<Probe>();
  Entity* mover = local.CreateEntity("mover");
  mover->GetTransform().SetPosition(c.from);
  mover->AddComponent<RigidBody>()->SetKinematic(true);
  if (c.mover == Mover::UPRIGHT_CAPSULE)
    mover->AddComponent<CapsuleCollider>(0.3f, 1.8f);
  else
    mover->AddComponent<SphereCollider>(0.25f);
  const float h = local.GetTime().fixedDeltaTime;
  int entered = -1, left = -1;
  for (int i = 1; i <= 160; ++i) {
    mover->GetTransform().SetPosition(c.from + glm::vec3(0.037f * static_cast<float>(i), 0, 0));
    local.Tick(h);
    if (!probe->enters.empty() && entered < 0) entered = i;
    if (!probe->exits.empty() && left < 0) left = i;
  }
  return {entered, left};
}

TEST_F(TriggerTest, AnUnturnedBoxSeesWhatTheSameBoxTurnedSees) {
  const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  for (const CrossCase& c : CROSS_CASES) {
    SCOPED_TRACE(c.name);
    const auto straight = CrossingSteps(c, glm::quat(1, 0, 0, 0));
    const auto turned = CrossingSteps(c, quarter);
    EXPECT_EQ(straight, turned);
    EXPECT_EQ(straight.first >= 0, c.touches);
    EXPECT_EQ(straight.second >= 0, c.touches);
  }
}

enum class Leave { DISABLE_COLLIDER, DEACTIVATE_ENTITY, DESTROY_ENTITY, DISABLE_TRIGGER };

struct LeaveCase {
  const char* name;
  Leave leave;
};

const LeaveCase LEAVE_CASES[] = {
    {"collider disabled", Leave::DISABLE_COLLIDER},
    {"entity deactivated", Leave::DEACTIVATE_ENTITY},
    {"entity destroyed", Leave::DESTROY_ENTITY},
    {"trigger disabled", Leave::DISABLE_TRIGGER},
};

TEST_F(TriggerTest, LeavingSendsNoExitAndComingBackEntersAgain) {
  for (const LeaveCase& c : LEAVE_CASES) {
    SCOPED_TRACE(c.name);
    Engine local;
    PhysicsWorld::Install(local);
    Entity* zone = local.CreateEntity("zone");
    auto* zoneBox = zone->AddComponent<BoxCollider>(glm::vec3(2));
    zoneBox->SetTrigger(true);
    Probe* zoneProbe = zone->AddComponent<Probe>();
    // Used for the first ball and again for its replacement after destruction. Both appear at the
    // origin, already inside the zone.
    auto makeBall = [&] {
      Entity* ball = local.CreateEntity("ball");
      ball->AddComponent<RigidBody>()->SetUseGravity(false);
      ball->AddComponent<SphereCollider>(0.3f);
      return ball;
    };
    Entity* ball = makeBall();
    // The probe is added outside makeBall, so a replacement ball has none and only the zone's side
    // is checked for it.
    Probe* ballProbe = ball->AddComponent<Probe>();
    auto step = [&](int n) {
      for (int i = 0; i < n; ++i) local.Tick(local.GetTime().fixedDeltaTime);
    };
    step(2);
    // An enter is needed first; without it, a missing exit later would mean nothing.
    ASSERT_EQ(zoneProbe->enters.size(), 1u);
    ASSERT_EQ(ballProbe->enters.size(), 1u);

    switch (c.leave) {
      case Leave::DISABLE_COLLIDER: ball->GetComponent<Collider>()->SetEnabled(false); break;
      case Leave::DEACTIVATE_ENTITY: ball->SetActive(false); break;
      case Leave::DESTROY_ENTITY: local.Destroy(ball); break;
      case Leave::DISABLE_TRIGGER: zoneBox->SetEnabled(false); break;
    }
    // Several steps run so that an exit arriving late would be caught too.
    step(3);
    EXPECT_TRUE(zoneProbe->exits.empty());
    // After destruction the ball's probe must not be read any more, so this pointer is used only
    // in the other cases.
    if (c.leave != Leave::DESTROY_ENTITY) {
      EXPECT_TRUE(ballProbe->exits.empty());
    }

    // Undoes what the first switch did. In the destroyed case a new ball takes the place of the
    // old one.
    switch (c.leave) {
      case Leave::DISABLE_COLLIDER: ball->GetComponent<Collider>()->SetEnabled(true); break;
      case Leave::DEACTIVATE_ENTITY: ball->SetActive(true); break;
      case Leave::DESTROY_ENTITY: makeBall(); break;
      case Leave::DISABLE_TRIGGER: zoneBox->SetEnabled(true); break;
    }
    step(2);
    // The lists are not cleared in between, so two means the first enter plus one for the return.
    EXPECT_EQ(zoneProbe->enters.size(), 2u);
    EXPECT_TRUE(zoneProbe->exits.empty());
    if (c.leave != Leave::DESTROY_ENTITY) {
      EXPECT_EQ(ballProbe->enters.size(), 2u);
    }
  }
}

TEST_F(TriggerTest, ABodyWhollyInsideATurnedZoneTouchesItWithEveryCollider) {
  // A two-collider body slid through a zone turned 30 degrees: while both colliders are inside,
  // both touch it (each with its own enter), and each leaves with its own exit as it crosses
  // the zone's far side.
  Entity* zone = StaticBox({0, 0, 0}, {4, 2, 2}, true);
  zone->GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
  Probe* zoneProbe = AddProbe(zone);
  Entity* body = engine.CreateEntity("body");
  auto* rb = body->AddComponent<RigidBody>();
  rb->SetUseGravity(false);
  rb->SetKinematic(true);
  auto* lead = body->AddComponent<SphereCollider>(0.2f, glm::vec3(0.5f, 0, 0));
  auto* tail = body->AddComponent<BoxCollider>(glm::vec3(0.3f), glm::vec3(-0.5f, 0, 0));
  const glm::vec3 along = zone->GetTransform().Right();
  struct Stop {
    float at;  // distance of the body's centre along the zone's long axis
    std::vector<Collider*> entered, left;
  };
  const Stop stops[] = {
      {0.0f, {lead, tail}, {}},  // both deep inside
      {0.4f, {lead, tail}, {}},  // still inside
      {1.95f, {lead, tail}, {lead}},  // the lead's ball is past the end, the tail's box is not
      {3.5f, {lead, tail}, {lead, tail}},
  };
  for (const Stop& s : stops) {
    SCOPED_TRACE(s.at);
    body->GetTransform().SetPosition(along * s.at);
    body->GetTransform().SetRotation(zone->GetTransform().Rotation());
    Step(2);
    EXPECT_EQ(zoneProbe->enters, s.entered);
    std::vector<Collider*> left = zoneProbe->exits;
    std::sort(left.begin(), left.end());
    std::vector<Collider*> want = s.left;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(left, want);
  }
}

// A trigger on no body is tested by the world itself against what its layers meet, so that
// set must follow the world: a zone made after the mover, a mover moved onto a layer the zone
// meets, a zone moved through another zone, and a round zone that needs Bullet's own test.
enum class ZoneSetUp { ZONE_AFTER_MOVER, MOVER_CHANGES_LAYER, ZONE_THROUGH_ZONE, ROUND_ZONE };
struct ZoneCase {
  const char* name;
  ZoneSetUp setUp;
};
const ZoneCase ZONE_CASES[] = {
    {"zone made after the mover", ZoneSetUp::ZONE_AFTER_MOVER},
    {"mover moved onto a layer the zone meets", ZoneSetUp::MOVER_CHANGES_LAYER},
    {"zone teleported through a zone", ZoneSetUp::ZONE_THROUGH_ZONE},
    {"round zone", ZoneSetUp::ROUND_ZONE},
};

TEST_F(TriggerTest, AZoneOnNoBodySeesWhatItsLayersMeetWhenEverItCame) {
  constexpr int ZONE_LAYER = 3, MOVER_LAYER = 4, OTHER_LAYER = 5;
  LayerMatrix layers;
  layers.SetOnly(ZONE_LAYER, 1u << MOVER_LAYER);
  for (const ZoneCase& c : ZONE_CASES) {
    SCOPED_TRACE(c.name);
    Engine local;
    PhysicsWorld::Install(local, layers);
    const float h = local.GetTime().fixedDeltaTime;
    auto makeZone = [&] {
      Entity* zone = local.CreateEntity("zone");
      zone->SetLayer(ZONE_LAYER);
      if (c.setUp == ZoneSetUp::ROUND_ZONE)
        zone->AddComponent<SphereCollider>(0.5f)->SetTrigger(true);
      else
        zone->AddComponent<BoxCollider>(glm::vec3(1))->SetTrigger(true);
      return zone->AddComponent<Probe>();
    };
    Probe* zoneProbe = c.setUp == ZoneSetUp::ZONE_AFTER_MOVER ? nullptr : makeZone();

    Entity* mover = local.CreateEntity("mover");
    mover->SetLayer(c.setUp == ZoneSetUp::MOVER_CHANGES_LAYER ? OTHER_LAYER : MOVER_LAYER);
    mover->GetTransform().SetPosition({-3, 0, 0});
    if (c.setUp != ZoneSetUp::ZONE_THROUGH_ZONE) mover->AddComponent<RigidBody>()->SetKinematic(true);
    mover->AddComponent<BoxCollider>(glm::vec3(0.5f))->SetTrigger(c.setUp == ZoneSetUp::ZONE_THROUGH_ZONE);
    Probe* moverProbe = mover->AddComponent<Probe>();
    for (int i = 0; i < 3; ++i) local.Tick(h);
    if (c.setUp == ZoneSetUp::ZONE_AFTER_MOVER) zoneProbe = makeZone();
    if (c.setUp == ZoneSetUp::MOVER_CHANGES_LAYER) mover->SetLayer(MOVER_LAYER);

    for (int i = 1; i <= 100; ++i) {
      mover->GetTransform().SetPosition({-3 + 0.06f * float(i), 0, 0});
      local.Tick(h);
    }
    EXPECT_EQ(zoneProbe->enters.size(), 1u);
    EXPECT_EQ(zoneProbe->exits.size(), 1u);
    EXPECT_EQ(moverProbe->enters.size(), 1u);
    EXPECT_EQ(moverProbe->exits.size(), 1u);
  }
}

// Destroys whatever enters it.
class Crusher : public Component {
 public:
  // Asks for the destruction from inside the callback, while the step's events are still being
  // delivered.
  void OnTriggerEnter(Collider& other) override {
    crushed++;
    GetEngine().Destroy(&other.GetEntity());
  }
  int crushed = 0;
};

// Counts into the test's variable, which outlives the destroyed entity.
class EnterCounter : public Component {
 public:
  void OnTriggerEnter(Collider&) override { (*count)++; }
  // Must be set before the first step in which something overlaps, since the handler dereferences
  // it unchecked.
  int* count = nullptr;
};

TEST_F(TriggerTest, HandlerDestroyingTheOtherSideStopsFurtherDeliveryAboutIt) {
  Entity* zone = StaticBox({0, 0, 0}, glm::vec3(4), true);
  // The crusher is added before the probe, and the checks below depend on that order: the zone's
  // first handler destroys the ball before the second could hear of it.
  auto* crusher = zone->AddComponent<Crusher>();
  Probe* zoneProbe = AddProbe(zone);
  int ballEnters = 0;
  // The centres lie at x = -1, 0 and 1, inside a zone reaching from -2 to 2. With a radius of 0.3
  // the balls do not touch each other, so all events come from the zone.
  for (int i = 0; i < 3; ++i) Ball({i - 1.0f, 0, 0}, 0.3f, 1, false)->AddComponent<EnterCounter>()->count = &ballEnters;
  Step(1);
  EXPECT_EQ(crusher->crushed, 3);
  // The crusher came first on the zone; nothing else hears about a body already destroyed.
  EXPECT_TRUE(zoneProbe->enters.empty());
  EXPECT_EQ(ballEnters, 0);
  Step(3);
  EXPECT_TRUE(zoneProbe->exits.empty());
  // No exit is sent, yet the pairs of the destroyed balls must still be forgotten.
  EXPECT_EQ(world->TouchingPairCount(), 0u);
}

}  // namespace
}  // namespace fb::test
