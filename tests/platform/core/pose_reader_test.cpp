// The pose reader keeps what it found up the parent chain; whatever changes where, each read
// must give bit for bit the walk's pose and the chain's stamp, and nothing while nothing moved;
// a reader lent another's rotations must give the walk's pose too.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine.h"
#include "platform/core/pose_reader.h"

namespace fb {
namespace {

TEST(PoseReaderTest, EachReadIsTheWalksPoseWhereverTheChainChanged) {
  Engine engine;
  Entity* top = engine.CreateEntity("top");
  top->GetTransform().SetLocalPosition({1, 2, 3});
  top->GetTransform().SetLocalEulerAngles({0, 35, 0});
  Entity* mid = engine.CreateEntity("mid", top);
  mid->GetTransform().SetLocalPosition({0.2f, 0.9f, -0.1f});
  mid->GetTransform().SetLocalEulerAngles({-30, 15, 40});
  Entity* leaf = engine.CreateEntity("leaf", mid);
  leaf->GetTransform().SetLocalPosition({0, -0.45f, 0.1f});
  leaf->GetTransform().SetLocalEulerAngles({5, 0, -60});
  Entity* other = engine.CreateEntity("other");
  other->GetTransform().SetLocalPosition({-4, 0, 1});
  other->GetTransform().SetLocalEulerAngles({10, 20, 30});
  Entity* sibling = engine.CreateEntity("sibling", mid);
  sibling->GetTransform().SetLocalPosition({0.3f, 0, 0});

  struct Change {
    const char* name;
    std::function<void()> make;
    const Transform* read;  // the transform read after the change
  };
  const Transform* l = &leaf->GetTransform();
  const Change changes[] = {
      {"nothing", [] {}, l},
      {"the top turns", [&] { top->GetTransform().SetLocalEulerAngles({0, -20, 5}); }, l},
      {"the top moves again", [&] { top->GetTransform().SetLocalPosition({1, 2.5f, 3}); }, l},
      {"the middle is scaled", [&] { mid->GetTransform().SetLocalScale({1, 2, 0.5f}); }, l},
      {"the leaf itself moves", [&] { leaf->GetTransform().SetLocalPosition({0.1f, -0.4f, 0}); }, l},
      {"the middle goes under another parent", [&] { mid->SetParent(other, false); }, l},
      {"the old top moves, no longer above", [&] { top->GetTransform().SetLocalPosition({9, 9, 9}); }, l},
      {"the new top gains a parent", [&] { other->SetParent(top, false); }, l},
      {"the leaf goes to the top of the tree", [&] { leaf->SetParent(nullptr, false); }, l},
      {"the leaf back under its sibling", [&] { leaf->SetParent(sibling, false); }, l},
      {"another transform read by the same reader", [] {}, &sibling->GetTransform()},
      {"the first one again", [&] { top->GetTransform().SetLocalEulerAngles({3, 0, 0}); }, l},
  };
  PoseReader reader, nearby;
  glm::vec3 p;
  glm::quat q;
  uint64_t known = reader.StampAndPoseIfNewer(*l, 0, &p, &q);
  const Transform* last = l;
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.make();
    // A second reader, lent the first one's rotations (stale here, fresh after its read),
    // reads every transform of the tree.
    auto readAllNearby = [&] {
      for (Entity* e : {top, mid, leaf, other, sibling}) {
        glm::vec3 ep, np;
        glm::quat eq, nq;
        e->GetTransform().GetPositionAndRotation(&ep, &eq);
        nearby.StampAndPoseIfNewer(e->GetTransform(), 0, &np, &nq, &reader);
        EXPECT_EQ(np, ep) << e->Name();
        EXPECT_EQ(nq, eq) << e->Name();
      }
    };
    readAllNearby();
    glm::vec3 wp;
    glm::quat wq;
    c.read->GetPositionAndRotation(&wp, &wq);
    const uint64_t stamp = c.read->ChainStamp();
    glm::vec3 got(42);
    glm::quat gotQ(0, 1, 0, 0);
    const uint64_t read = reader.StampAndPoseIfNewer(*c.read, c.read == last ? known : 0, &got, &gotQ);
    EXPECT_EQ(read, stamp);
    if (c.read == last && stamp == known) {
      EXPECT_EQ(got, glm::vec3(42)) << "nothing moved: nothing is written";
    } else {
      EXPECT_EQ(got, wp);
      EXPECT_EQ(gotQ, wq);
    }
    // Read again with the stamp just found: nothing to write; with 0: the same pose.
    EXPECT_EQ(reader.StampAndPoseIfNewer(*c.read, read, &got, &gotQ), read);
    glm::vec3 again;
    glm::quat againQ;
    reader.StampAndPoseIfNewer(*c.read, 0, &again, &againQ);
    EXPECT_EQ(again, wp);
    EXPECT_EQ(againQ, wq);
    readAllNearby();
    known = read;
    last = c.read;
  }
}

}  // namespace
}  // namespace fb
