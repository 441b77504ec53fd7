// The real stickman templates on the real physics, headless, with the session, sound, effect
// and camera singletons faked.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "world/stickman_templates.h"
#include "fighter/stickman_arena.h"
#include "fighter/layer_setup.h"
#include "fighter/stickman_general_controller.h"
#include "platform/core/engine.h"
#include "platform/core/math_util.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/slider.h"
#include "slash/slash_mesh_controller.h"

namespace fb {
namespace {

using S = StickmanGeneralController;

using Arena = test::StickmanArena;

TEST(StickmanSetUp, MarksSidesAndKeepsOneLook) {
  Arena a;
  a.Player();
  S* enemy = a.Enemy(EnemyKind::StillDummy, {0, 0.6f, 3});
  // Tags, layers and the choice of look are read only after this first frame, because set-up runs
  // in it.
  a.engine.Tick(1.0f / 60.0f);
  EXPECT_EQ(a.player->GetEntity().Tag(), S::PLAYER_TAG);
  EXPECT_EQ(a.player->GetEntity().Layer(), S::LAYER_PLAYER);
  EXPECT_EQ(a.player->armature->Tag(), S::PLAYER_RAGDOLL_BONE_TAG);
  EXPECT_EQ(enemy->GetEntity().Tag(), S::ENEMY_RAGDOLL_TAG);
  EXPECT_EQ(enemy->armature->Layer(), S::LAYER_ENEMY_RAGDOLL_BONE);
  EXPECT_EQ(enemy->slashMesh->Tag(), S::WEAPON_ENEMY_TAG);
  EXPECT_EQ(enemy->slashMesh->Layer(), S::LAYER_WEAPON_ENEMY);
  // After set-up the list of looks is empty and only the chosen parts remain. The show figure, by
  // contrast, keeps all ten so that it can switch between them.
  EXPECT_TRUE(a.player->Characters.empty());
  EXPECT_TRUE(a.player->ChosenSword());
  // About 0.0417 s: the half second of a slash divided by twelve.
  EXPECT_FLOAT_EQ(a.player->ChangeActiveColliderInterval(), 0.5f / 12.0f);
  EXPECT_FALSE(a.player->GetRigidBody()->IsKinematic());
  EXPECT_FALSE(a.player->shadow);
  EXPECT_TRUE(a.player->playerShadowOutline);
}

// The player and one enemy of every kind in a row across the arena, after their first frame.
std::vector<S*> OneOfEachKind(Arena& a) {
  a.Player();
  std::vector<S*> enemies;
  // Kinds stand one unit apart from x = -6, so kind 0 is at -6 and kind 3 at -3.
  for (int i = 0; i < ENEMY_KIND_COUNT; ++i)
    enemies.push_back(a.Enemy(static_cast<EnemyKind>(i), {-6.0f + 1.0f * static_cast<float>(i), 0.6f, 4}));
  // One frame runs set-up for the whole row. Without it the callers would read looks and
  // strategies that are not chosen yet.
  a.engine.Tick(1.0f / 60.0f);
  return enemies;
}

TEST(StickmanSetUp, EachEnemyKindWearsALookOfItsOwnAndSwooshesByIt) {
  // The look's index is the model's, so the pitch of the enemy's slashes is that of its look,
  // the kinds do not all sound alike, and no two kinds wear the same tunic and cloak.
  Arena a;
  const std::vector<S*> enemies = OneOfEachKind(a);
  std::set<FighterClipList> pitches;
  std::set<std::pair<uint32_t, uint32_t>> looks;
  // Packs a colour into 24 bits so that a set can compare it. Each channel is cut down to a whole
  // number from 0 to 255 and alpha is ignored: (1, 0.5, 0) becomes 255, 127, 0, or 0xFF7F00.
  // Shades closer than one such step can count as equal.
  auto colourOf = [](Entity* part) {
    const Color c = part->GetComponent<MeshRenderer>()->SharedMaterial()->color;
    return static_cast<uint32_t>(c.r * 255) << 16 | static_cast<uint32_t>(c.g * 255) << 8 | static_cast<uint32_t>(c.b * 255);
  };
  for (int i = 0; i < ENEMY_KIND_COUNT; ++i) {
    S* e = enemies[static_cast<size_t>(i)];
    SCOPED_TRACE(EnemyKindName(static_cast<EnemyKind>(i)));
    ASSERT_TRUE(e->ChosenCharacter() && e->ChosenCloak());
    EXPECT_EQ(e->ChosenCharacter()->Name(), "character" + std::to_string(e->CharacterIndex)) << "wears another look";
    EXPECT_EQ(e->CharacterIndex, EnemyModel(static_cast<EnemyKind>(i)));
    Entity* vest = e->ChosenCharacter()->FindChild("vest");
    Entity* cape = e->ChosenCloak()->FindChild("cape");
    ASSERT_TRUE(vest && cape);
    // insert reports false in second when the pair is already there. Only the pair must be unique:
    // two kinds may share a tunic if their cloaks differ.
    EXPECT_TRUE(looks.insert({colourOf(vest), colourOf(cape)}).second) << "another kind wears the same colours";
    pitches.insert(e->SwooshesList());
  }
  EXPECT_EQ(pitches.size(), 3u) << "the kinds swoosh at all three pitches";
}

TEST(StickmanSetUp, TheEnemyKindsTogetherFollowEveryStrategy) {
  // Every strategy is some kind's overall behaviour or a step of one: each kind decides many
  // times over and the strategies it goes through are gathered.
  Arena a;
  const std::vector<S*> enemies = OneOfEachKind(a);
  std::set<int> seen;
  for (S* e : enemies) {
    seen.insert(static_cast<int>(e->globalStrategy));
    // Decisions are asked for directly, with no frames in between, so neither the enemy's clock
    // nor the physics plays a part. The strategy is read before each decision, so the first
    // reading is the one the enemy starts with.
    for (int k = 0; k < 60; ++k) {
      seen.insert(static_cast<int>(e->CurrentStrategy()));
      e->AddNewMoveAccordingToStrategy();
    }
  }
  // Walks the enum by number, from 0 to its last listed value. A strategy added after that one is
  // not covered until this bound is moved.
  for (int s = 0; s <= static_cast<int>(S::EnemyAttackStrategy::InterchangeMoveAdvancedAndRetreatAdvancedAndRotate); ++s)
    EXPECT_TRUE(seen.count(s)) << "no kind follows strategy " << s;
}

TEST(StickmanSetUp, EnemyKindNamesReadBack) {
  for (int i = 0; i < ENEMY_KIND_COUNT; ++i) {
    // Starts from a fixed kind, so a lookup that returned true without writing its result would
    // fail for the other kinds.
    EnemyKind k = EnemyKind::Madcap;
    ASSERT_TRUE(EnemyKindNamed(EnemyKindName(static_cast<EnemyKind>(i)), &k));
    EXPECT_EQ(k, static_cast<EnemyKind>(i));
  }
  EnemyKind k;
  // The match is exact: a lower-case initial or a trailing blank is enough to refuse a name.
  for (const char* bad : {"", "charger", "Charger ", "Boss"}) EXPECT_FALSE(EnemyKindNamed(bad, &k)) << bad;
}

TEST(StickmanSetUp, ShowFigureKeepsAllLooksAndMapsMenuIndexes) {
  Arena a;
  S* show = a.engine.Instantiate(ShowFigureTemplate(), {0, 0.6f, 0})->GetComponent<S>();
  a.engine.Tick(1.0f / 60.0f);
  ASSERT_EQ(show->Characters.size(), 10u);
  // Menu order differs from model order: model 9 sits at menu place 3, and the places checked
  // after it are one ahead of their model, so 4 gives 3 and 9 gives 8.
  struct Case {
    int menu, model;
  } cases[] = {{0, 0}, {2, 2}, {3, 9}, {4, 3}, {9, 8}};
  for (const Case& c : cases) {
    show->SetCharacterForShow(c.menu);
    EXPECT_EQ(show->CharacterIndex, c.model);
    EXPECT_EQ(show->ChosenCharacter(), show->Characters[c.model].Get());
    EXPECT_TRUE(show->Characters[c.model]->ActiveSelf());
    // The remainder keeps the neighbour inside the list: for model 9 it is model 0, shown by the
    // first case. For model 8 it is model 9, shown two cases before, so these checks also prove
    // that an earlier look was switched off.
    EXPECT_FALSE(show->Characters[(c.model + 1) % 10]->ActiveSelf());
  }
  EXPECT_EQ(show->GetEntity().Tag(), "Untagged");
}

TEST(StickmanBraking, StopsWithinTheBrakingTime) {
  Arena a(0.02f);
  a.Player();
  a.engine.Tick(0.02f);
  a.player->NewImpulseAdded({1, 0, 0}, {0, 5, 0});
  int steps = 0;
  // The cap turns braking that never ends into a failed check instead of an endless loop.
  while (a.player->AntiInertiaInProgress() && steps < 100) {
    a.engine.Tick(0.02f);
    ++steps;
  }
  // 50 or 51 braking steps (single-precision countdown), then the stopping step.
  EXPECT_GE(steps, 51);
  EXPECT_LE(steps, 52);
  // The stop is exact; what is left is the one world step of gravity against the floor.
  EXPECT_LT(glm::length(a.player->GetRigidBody()->Velocity()), 1e-3f);
  EXPECT_LT(glm::length(a.player->GetRigidBody()->AngularVelocity()), 1e-3f);
  // Speed falling evenly from 1 to 0 over about one second covers half a unit.
  EXPECT_NEAR(a.player->GetTransform().Position().x, 0.5f, 0.05f);
}

TEST(StickmanStamina, FourQuickSwipesThenTheFifthIsDropped) {
  Arena a;
  a.Player();
  a.engine.Tick(1.0f / 60.0f);
  for (int i = 0; i < 5; ++i) {
    // Press and release need a frame each, since both in one frame count only as a press. The
    // frames are a millisecond long so that the five swipes take 0.01 s in all and almost no
    // stamina comes back between them.
    a.engine.GetInput().QueuePointerDown({100, 100});
    a.engine.Tick(0.001f);
    a.engine.GetInput().QueuePointerUp({200, 100});
    a.engine.Tick(0.001f);
  }
  // One move has started its preparation, three wait, the fifth swipe was dropped.
  EXPECT_EQ(a.player->QueuedMoves() + (a.player->IsSlashing() ? 1u : 0u), 4u);
  EXPECT_LT(a.player->Stamina(), 25.0f);
  // At 30 points a second, the 25 that a swipe needs are back after 25 / 30 s, about 0.83 s.
  a.Run(25.0f / 30.0f, 0.01f);
  EXPECT_GE(a.player->Stamina(), 25.0f);
}

TEST(StickmanSwipe, PressAndReleaseInOneFrameIsOnlyAPress) {
  Arena a;
  a.Player();
  a.engine.Tick(1.0f / 60.0f);
  a.engine.GetInput().QueuePointerDown({100, 100});
  a.engine.GetInput().QueuePointerUp({100, 300});
  a.engine.Tick(1.0f / 60.0f);
  EXPECT_EQ(a.player->QueuedMoves(), 0u);
  EXPECT_FALSE(a.player->IsPrepping());
  // Full stamina shows that the press alone was not charged.
  EXPECT_FLOAT_EQ(a.player->Stamina(), 100.0f);
}

TEST(StickmanSwipe, FirstSwipeOfTheIntroStartsTheRound) {
  Arena a;
  a.session->CurrentGameState = GameState::Intro;
  a.Player();
  a.engine.Tick(1.0f / 60.0f);
  a.Swipe({270, 600}, {270, 400});
  EXPECT_EQ(a.session->setGameActiveCalls, 1);
  // The swipe that starts the round is also carried out as a move. Either state is accepted
  // because the intro play's random legs decide where the sword is, and so whether a preparation
  // is needed.
  EXPECT_TRUE(a.player->IsPrepping() || a.player->IsSlashing());
}

TEST(StickmanMoves, ColliderCyclingCounts) {
  // Colliders can change only on a frame, so the interval of about 0.0417 s stretches to three
  // frames of 0.02 s or five of 0.01 s. In a slash of 0.5 s that gives 0.5 / 0.06, or 8 whole
  // changes, and 0.5 / 0.05, or 10, with 9 allowed when the slash ends just before the last.
  struct Case {
    float step;
    int lowest, highest;
  } cases[] = {{0.02f, 8, 8}, {0.01f, 9, 10}};
  for (const Case& c : cases) {
    Arena a(c.step);
    a.Player();
    a.engine.Tick(c.step);
    // A rightward move starts at (-1, 0). With the sword already there the path to the start has
    // no length.
    a.player->PlaceSword({-1, a.player->SwordPosition().y});
    a.player->NewComboMoveAdded(WeaponMove(glm::vec2(1, 0)));  // zero-length preparation
    EXPECT_TRUE(a.player->IsSlashing()) << "a chained slash starts in the same frame";
    int highest = 0;
    while (a.player->IsSlashing()) {
      a.engine.Tick(c.step);
      // The maximum is gathered during the slash, so the check does not depend on what the index
      // holds once the slash is over.
      highest = std::max(highest, a.player->CurrentActiveColliderIndex());
    }
    EXPECT_GE(highest, c.lowest) << c.step;
    EXPECT_LE(highest, c.highest) << c.step;
    for (auto& col : a.player->GetSlashMeshController()->colliders) EXPECT_FALSE(col->Enabled());
  }
}

TEST(StickmanMoves, RightwardSlashLungesRightAndSpinsRight) {
  Arena a(0.01f);
  a.Player();
  a.engine.Tick(0.01f);
  a.player->NewComboMoveAdded(WeaponMove(glm::vec2(1, 0)));
  EXPECT_TRUE(a.player->IsPrepping());
  // The extra 0.02 s leaves two frames of slack for rounding in the countdown.
  a.Run(0.52f, 0.01f);  // the preparation from the centre to (-1, 0) takes half a second
  EXPECT_TRUE(a.player->IsSlashing());
  a.Run(0.52f, 0.01f);
  EXPECT_FALSE(a.player->IsSlashing());
  EXPECT_GT(a.player->SwordPosition().x, 1.0f - 1e-4f);  // overshoots by up to a frame
  EXPECT_LT(a.player->AntiInertiaForce().x, 0.0f);   // braking a rightward lunge
  EXPECT_LT(a.player->AntiInertiaTorque().y, 0.0f);  // braking a rightward spin
}

TEST(SlashVolume, RootSearchLooksAtSeventeenAncestors) {
  // The two lengths sit on either side of the limit: with 17 levels the root is the seventeenth
  // ancestor of the last bone and is found, with 18 it is one too far and the result is null.
  for (int levels : {17, 18}) {
    Engine engine;
    Entity* root = engine.CreateEntity("root");
    root->SetTag(S::ENEMY_RAGDOLL_TAG);
    Entity* e = root;
    for (int i = 0; i < levels; ++i) e = engine.CreateEntity("bone", e);
    Transform* found = SlashMeshController::RecursiveFindStickmanRoot(0, &e->GetTransform(), S::ENEMY_RAGDOLL_TAG);
    EXPECT_EQ(found != nullptr, levels == 17) << levels;
  }
}

TEST(SlashVolume, SlowMotionTiming) {
  Arena a(0.01f);
  a.Player();
  a.engine.Tick(0.01f);
  SlashMeshController* smc = a.player->GetSlashMeshController();
  smc->StartRoutine(smc->SloMo(nullptr));
  // No frame has run since the routine was started, so it must apply the slowdown before its first
  // wait.
  EXPECT_FLOAT_EQ(a.engine.GetTime().timeScale, 0.25f);
  // The physics step shrinks by the same quarter as time, 0.01 to 0.0025, which keeps one physics
  // step per frame of 0.01 s.
  EXPECT_FLOAT_EQ(a.engine.GetTime().fixedDeltaTime, 0.0025f);
  EXPECT_TRUE(a.session->SlomoInProgress);
  a.Run(1.9f, 0.01f);  // 0.475 s of scaled time
  EXPECT_TRUE(a.session->SlomoInProgress);
  // Now 2.1 s have passed, 0.525 s of scaled time, which is beyond the half second that slow
  // motion lasts.
  a.Run(0.2f, 0.01f);
  EXPECT_FALSE(a.session->SlomoInProgress);
  EXPECT_FLOAT_EQ(a.engine.GetTime().timeScale, 1.0f);
  EXPECT_FLOAT_EQ(a.engine.GetTime().fixedDeltaTime, 0.01f);
  // One switch on and one switch off, with no repeats.
  EXPECT_EQ(a.fake->slomoModes, (std::vector<bool>{true, false}));
}

TEST(Scenario, ASwipeKillsTheEnemyAhead) {
  Arena a(0.01f);
  a.Player();
  S* enemy = a.Enemy(EnemyKind::StillDummy, {0, 0.6f, 1.3f});
  a.Run(0.2f);
  a.Swipe({270, 600}, {270, 400});  // downwards: a forward slash
  a.Run(1.5f);
  EXPECT_TRUE(enemy->IsDead());
  ASSERT_EQ(a.session->deaths.size(), 1u);
  EXPECT_EQ(a.session->deaths[0], enemy);
  // Death swaps the roles of the bodies: the root stops being moved by physics and the pelvis, the
  // armature's first child, starts to be.
  EXPECT_TRUE(enemy->GetRigidBody()->IsKinematic());
  EXPECT_FALSE(enemy->armature->Children()[0]->GetComponent<RigidBody>()->IsKinematic());
  EXPECT_FALSE(a.player->IsDead());
}

TEST(Scenario, AnEnemyDecisionKillsThePlayer) {
  Arena a(0.01f);
  a.Player();
  S* enemy = a.Enemy(EnemyKind::Charger, {0, 0.6f, 2.2f});
  a.Run(2.0f);
  EXPECT_TRUE(a.player->IsDead());
  // Stops the test here if nobody died, since the next line reads the first entry.
  ASSERT_FALSE(a.session->deaths.empty());
  EXPECT_EQ(a.session->deaths[0], a.player);
  EXPECT_FALSE(enemy->IsDead());
  Entity* pelvis = a.player->armature->Children()[0];
  EXPECT_GT(pelvis->GetTransform().Position().y, 0.55f);  // fell onto the floor, not through it
}

TEST(Scenario, AKilledStickmanIsRemovedAfterItsLayerAndColliderRoutine) {
  Arena a(0.01f);
  a.Player();
  S* enemy = a.Enemy(EnemyKind::StillDummy, {0, 0.6f, 2.2f});
  a.Run(0.1f);
  // The reference turns null when the entity is destroyed, which is what ends the loop below.
  Ref<Entity> body(&enemy->GetEntity());
  // N frames for the layers of N active entities, 3 s, M frames for M colliders, 3 s.
  int entities = 0;
  // Counts the active entities with an explicit stack. An inactive entity is skipped together with
  // everything under it, as the routine spends no frame on those.
  std::vector<Entity*> stack{body.Get()};
  while (!stack.empty()) {
    Entity* e = stack.back();
    stack.pop_back();
    if (!e->ActiveInHierarchy()) continue;
    ++entities;
    for (Entity* ch : e->Children()) stack.push_back(ch);
  }
  const int colliders = static_cast<int>(body->GetComponentsInChildren<Collider>().size());
  enemy->SetDead();
  enemy->SetRagdoll(true);
  EXPECT_FALSE(enemy->arrow) << "the arrow goes at once";
  EXPECT_FALSE(enemy->staminaSlider) << "and so does the stamina bar";
  int frames = 0;
  while (body && frames < 2000) {
    a.engine.Tick(0.01f);
    ++frames;
    // Ten frames after the layer pass should be done, and long before the removal. Inactive
    // children are left out because their layer is not changed.
    if (frames == entities + 10) {
      EXPECT_EQ(body->Layer(), S::LAYER_DEAD);
      for (Entity* ch : body->Children()) {
        if (ch->ActiveInHierarchy()) {
          EXPECT_EQ(ch->Layer(), S::LAYER_DEAD) << ch->Name();
        }
      }
    }
  }
  // Each wait of 3 s is 300 frames of 0.01 s. With 50 entities and 20 colliders, for example, the
  // removal would be due at frame 50 + 300 + 20 + 300 = 670, give or take 3.
  EXPECT_NEAR(frames, entities + 300 + colliders + 300, 3) << entities << " entities, " << colliders << " colliders";
}

// The bar shows only for a player whose setting is on, so either condition alone hides it. The
// pitch follows the model, whichever side wears it.
TEST(StickmanSetUp, StaminaBarAndSwooshesByCharacterAndSide) {
  struct Case {
    int model;
    bool player, staminaSetting, barShown;
    FighterClipList swooshes;
  } cases[] = {
      {0, true, true, true, FighterClipList::MidPitchSwooshes},   {0, true, false, false, FighterClipList::MidPitchSwooshes},
      {8, true, true, true, FighterClipList::LowPitchSwooshes},   {9, true, true, true, FighterClipList::HighPitchSwooshes},
      {5, true, true, true, FighterClipList::MidPitchSwooshes},   {3, false, true, false, FighterClipList::LowPitchSwooshes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << (c.player ? " player" : " enemy"));
    Arena a;
    a.session->staminaBar = c.staminaSetting;
    S* s = a.Player({0, 0.6f, 0}, 0, c.model);
    // The side and the stamina setting must be in place before the first frame, in which set-up
    // reads them.
    s->IsPlayer = c.player;
    a.engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(s->staminaCanvas->ActiveSelf(), c.barShown);
    EXPECT_EQ(s->SwooshesList(), c.swooshes);
    // The slider gets its range even when the bar is hidden.
    EXPECT_FLOAT_EQ(s->staminaSlider->maxValue, s->maxStamina);
  }
}

}  // namespace
}  // namespace fb
