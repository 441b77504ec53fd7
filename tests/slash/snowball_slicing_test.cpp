// Snowballs struck by a slash volume, cut on the real slicer and physics, headless, with the
// session, sound and effect pools faked.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "spawning/snowball_template.h"
#include "fighter/fake_fighter_services.h"
#include "fighter/layer_setup.h"
#include "fighter/stickman_general_controller.h"
#include "platform/core/engine.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/physics/collider.h"
#include "platform/physics/convex_hull_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "slash/enemy_sliced_part_controller.h"
#include "slash/slash_mesh_controller.h"
#include "slash/sliced_piece_builder.h"

namespace fb {
namespace {

using S = StickmanGeneralController;
constexpr float kFrame = 1.0f / 60.0f;

struct SlashArena {
  SlashArena() : engine(Config()) {
    engine.AddModule<test::FakeFighterServices>();
    // No gravity and no floor: a snowball keeps the velocity it is given, so the pieces'
    // velocity can be compared with it exactly.
    PhysicsWorld::Install(engine, MakeGameLayerMatrix()).SetGravity(glm::vec3(0));
    Entity* volume = engine.CreateEntity("slashMesh");
    slash = volume->AddComponent<SlashMeshController>();
    // A downward chop: the plane is vertical and faces the stickman's right.
    slash->SetPlane({0, 1, 0}, {1, 0, 0}, {0, -1, 0});
  }
  static EngineConfig Config() {
    EngineConfig c;
    c.seed = 3;
    return c;
  }
  Entity* Snowball(glm::vec3 at, glm::vec3 velocity) {
    Entity* e = engine.Instantiate(MakeSnowballTemplate(), at);
    e->GetComponent<RigidBody>()->SetVelocity(velocity);
    return e;
  }
  void Strike(Entity& snowball) { slash->OnTriggerEnter(*snowball.GetComponent<Collider>()); }
  std::vector<Entity*> Pieces() { return engine.FindAllWithTag(S::ENEMY_SLICEABLE_PART_TAG); }
  // Pieces are the tagged entities that are not snowballs.
  std::vector<Entity*> CutPieces() {
    std::vector<Entity*> out;
    for (Entity* e : Pieces())
      if (e->GetComponent<EnemySlicedPartController>()) out.push_back(e);
    return out;
  }

  Engine engine;
  SlashMeshController* slash = nullptr;
};

TEST(SnowballSlicing, OneCutPerFrameInStrikeOrder) {
  SlashArena a;
  const glm::vec3 v(0.5f, 0, -1.0f);
  std::vector<Ref<Entity>> balls;
  for (float x : {-3.0f, 0.0f, 3.0f}) balls.emplace_back(a.Snowball({x, 2, 5}, v));
  // Struck in a different order than they were made.
  const int order[] = {1, 2, 0};
  for (int i : order) a.Strike(*balls[i]);
  EXPECT_EQ(a.slash->SlicedQueueLength(), 3u);

  // Which snowballs are still whole after each frame.
  const bool whole[3][3] = {{true, false, true}, {true, false, false}, {false, false, false}};
  for (int frame = 0; frame < 3; ++frame) {
    a.engine.Tick(kFrame);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(static_cast<bool>(balls[k]), whole[frame][k]) << "frame " << frame << ", snowball " << k;
    EXPECT_EQ(a.CutPieces().size(), 2u * static_cast<size_t>(frame + 1)) << "frame " << frame;
  }
  EXPECT_EQ(a.slash->SlicedQueueLength(), 0u);
}

TEST(SnowballSlicing, SnowballQueuedTwiceIsCutOnce) {
  SlashArena a;
  Ref<Entity> ball(a.Snowball({0, 2, 5}, glm::vec3(0)));
  a.Strike(*ball);
  a.Strike(*ball);
  a.engine.Tick(kFrame);
  EXPECT_FALSE(ball);
  EXPECT_EQ(a.CutPieces().size(), 2u);
  a.engine.Tick(kFrame);  // the second entry finds the snowball gone
  EXPECT_EQ(a.CutPieces().size(), 2u);
  EXPECT_EQ(a.slash->SlicedQueueLength(), 0u);
}

TEST(SnowballSlicing, PiecesSplitTheVolumeAndKeepTheCourse) {
  // Several plane orientations, the snowball tilted so the cut is not along its own axes.
  const glm::vec3 normals[] = {{1, 0, 0}, {0, 1, 0}, {0.6f, 0.8f, 0}, {-1, 2, 3}};
  for (glm::vec3 n : normals) {
    SlashArena a;
    a.slash->SetPlane({0, 1, 0}, n, {0, -1, 0});
    const glm::vec3 v(1.5f, 0.25f, -2.0f);
    Entity* e = a.Snowball({1, 2, 4}, v);
    e->GetTransform().SetRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 1, 0))));
    const float whole = MeshVolume(e->GetComponent<MeshRenderer>()->mesh->Data());
    ASSERT_GT(whole, 0.0f);
    Ref<Entity> ball(e);
    a.Strike(*e);
    a.engine.Tick(kFrame);
    ASSERT_FALSE(ball);

    const std::vector<Entity*> pieces = a.CutPieces();
    ASSERT_EQ(pieces.size(), 2u) << n.x << "," << n.y << "," << n.z;
    float sum = 0.0f;
    const glm::vec3 unit = glm::normalize(n);
    for (size_t i = 0; i < pieces.size(); ++i) {
      Entity* p = pieces[i];
      const auto* r = p->GetComponent<MeshRenderer>();
      ASSERT_TRUE(r && r->mesh);
      const float piece = MeshVolume(r->mesh->Data());
      EXPECT_GT(piece, 0.1f * whole);  // a cut through the centre leaves two real halves
      // In the world, each piece lies wholly on its own side of the slash's plane through the
      // snowball's centre; the two pieces on opposite sides.
      float lo = 1e9f, hi = -1e9f;
      for (glm::vec3 q : r->mesh->Data().positions) {
        const float d = glm::dot(p->GetTransform().TransformPoint(q) - glm::vec3(1, 2, 4), unit);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
      }
      if (i == 0) {
        EXPECT_GT(lo, -1e-3f);
      } else {
        EXPECT_LT(hi, 1e-3f);
      }
      sum += piece;
      // Skin and cap draw with their own materials.
      ASSERT_EQ(r->materials.size(), static_cast<size_t>(r->mesh->SubmeshCount()));
      EXPECT_EQ(r->materials.back(), DefaultCrossSectionMaterial());
      EXPECT_NE(r->materials.front(), r->materials.back());

      EXPECT_EQ(p->Layer(), S::LAYER_DEAD);
      EXPECT_TRUE(p->GetComponent<EnemySlicedPartController>()->isMeltable);
      EXPECT_NE(p->GetComponent<ConvexHullCollider>(), nullptr);
      const RigidBody* body = p->GetComponent<RigidBody>();
      ASSERT_NE(body, nullptr);
      EXPECT_FALSE(body->IsKinematic());
      EXPECT_NEAR(glm::distance(body->Velocity(), v), 0.0f, 1e-4f);
      EXPECT_NEAR(glm::distance(p->GetTransform().Position(), glm::vec3(1, 2, 4)), 0.0f, 1e-4f);
    }
    EXPECT_NEAR(sum, whole, 0.02f * whole) << n.x << "," << n.y << "," << n.z;
  }
}

TEST(SnowballSlicing, UncuttableSnowballStaysWholeAndInPlay) {
  SlashArena a;
  Entity* e = a.Snowball({0, 2, 5}, glm::vec3(0));
  // Nothing to cut: the slicer refuses.
  e->GetComponent<MeshRenderer>()->SetMesh(Mesh::Create(MeshData{}));
  Ref<Entity> ball(e);
  a.Strike(*e);
  a.engine.Tick(kFrame);
  a.engine.Tick(kFrame);
  EXPECT_TRUE(ball);
  EXPECT_TRUE(ball->ActiveInHierarchy());
  EXPECT_TRUE(a.CutPieces().empty());
  EXPECT_EQ(a.slash->SlicedQueueLength(), 0u);
}

TEST(SnowballSlicing, SnowballRemovedBeforeItsTurnIsSkipped) {
  SlashArena a;
  Ref<Entity> first(a.Snowball({-2, 2, 5}, glm::vec3(0)));
  Ref<Entity> second(a.Snowball({2, 2, 5}, glm::vec3(0)));
  a.Strike(*first);
  a.Strike(*second);
  a.engine.Destroy(second.Get());
  a.engine.Tick(kFrame);
  a.engine.Tick(kFrame);
  EXPECT_FALSE(first);
  EXPECT_EQ(a.CutPieces().size(), 2u);
}

}  // namespace
}  // namespace fb
