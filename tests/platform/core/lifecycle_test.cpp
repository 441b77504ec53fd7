// The engine's frame order, creation and destruction rules, scene loads and app events.
#include <gtest/gtest.h>

#include "support/probe.h"

namespace fb::test {
namespace {

using Calls = std::vector<std::string>;

// The order of the members matters. The module is given both the engine and the journal, so it
// comes last, and the journal is declared before the engine so that it is still there for anything
// recorded while the engine is torn down.
struct LifecycleTest : ::testing::Test {
  Journal j;
  Engine engine;
  ProbeModule* module = engine.AddModule<ProbeModule>(j);
};

// A probe that also journals each resumption of a routine begun in Start.
class ProbeWithRoutine : public Probe {
 public:
  using Probe::Probe;
  void Start() override {
    Probe::Start();
    StartRoutine(Run());
  }
  // The wait comes before the entry, so the frame that starts the routine records nothing and the
  // first entry appears one frame later.
  Routine Run() {
    for (;;) {
      co_await NextFrame{};
      j_.Add(name_ + ".Routine");
    }
  }
};

TEST_F(LifecycleTest, OneFrameRunsEveryHookInTheDocumentedOrder) {
  Entity* e = engine.CreateEntity("a");
  e->AddComponent<ProbeWithRoutine>(j, "a");
  EXPECT_EQ(j.calls, (Calls{"a.Awake", "a.OnEnable"})) << "creation wakes the component at once";
  j.Clear();
  engine.Tick(0.02f);  // exactly one physics step
  // Start comes before the first FixedUpdate, and a.Routine is absent because the routine has only
  // just begun to wait.
  EXPECT_EQ(j.calls, (Calls{"module.FrameBegin", "a.Start", "a.FixedUpdate", "module.PhysicsStep", "a.Update",
                            "a.LateUpdate", "module.Render", "module.GuiBegin", "a.OnGUI", "module.GuiEnd",
                            "module.FrameEnd"}));
  j.Clear();
  engine.Tick(0.02f);
  // From the second frame on there is no Start, and the routine resumes between Update and
  // LateUpdate.
  EXPECT_EQ(j.calls, (Calls{"module.FrameBegin", "a.FixedUpdate", "module.PhysicsStep", "a.Update", "a.Routine",
                            "a.LateUpdate", "module.Render", "module.GuiBegin", "a.OnGUI", "module.GuiEnd",
                            "module.FrameEnd"}));
  j.Clear();
  // Destroyed before the tick, the component gets no frame hooks at all. Its OnDisable and
  // OnDestroy come after the GUI pass and before the module's FrameEnd.
  engine.Destroy(e);
  engine.Tick(0.0f);  // no physics step when no scaled time passes
  EXPECT_EQ(j.calls, (Calls{"module.FrameBegin", "module.Render", "module.GuiBegin", "module.GuiEnd", "a.OnDisable",
                            "a.OnDestroy", "module.FrameEnd"}));
}

// A frame no one would see (the window minimised) still runs the game, but draws nothing.
TEST_F(LifecycleTest, AnUnseenFrameRunsTheGameWithoutRenderingOrTheGuiPass) {
  engine.CreateEntity("a")->AddComponent<ProbeWithRoutine>(j, "a");
  // A first visible frame gets Start out of the way, so the list below shows an ordinary frame
  // without its drawing part.
  engine.Tick(0.02f);
  j.Clear();
  engine.renderFrame = false;
  engine.Tick(0.02f);
  EXPECT_EQ(j.calls, (Calls{"module.FrameBegin", "a.FixedUpdate", "module.PhysicsStep", "a.Update", "a.Routine",
                            "a.LateUpdate", "module.FrameEnd"}));
}

class OnlyUpdate : public Component {
 public:
  void Update() override {}
};

TEST_F(LifecycleTest, HooksAreVisitedOnlyWhenOverridden) {
  Entity* e = engine.CreateEntity("e");
  EXPECT_EQ(e->AddComponent<OnlyUpdate>()->Hooks(), HOOK_UPDATE);
  EXPECT_EQ(e->AddComponent<Component>()->Hooks(), 0u);
  // These are the hooks with a bit in the mask. Probe also records Awake, OnEnable, OnDisable and
  // OnDestroy, and those must add no bit.
  uint32_t all = HOOK_START | HOOK_UPDATE | HOOK_LATE_UPDATE | HOOK_FIXED_UPDATE | HOOK_GUI | HOOK_APP_PAUSE |
                 HOOK_APP_FOCUS | HOOK_APP_QUIT;
  EXPECT_EQ(e->AddComponent<Probe>(j, "p")->Hooks(), all);
}

// A component that reads a field its creator sets after Instantiate.
class NeedsField : public Probe {
 public:
  using Probe::Probe;
  // Records the field's value as Start sees it, in place of the base class's plain entry.
  void Start() override { j_.Add(name_ + ".Start field=" + std::to_string(field)); }
  int field = 0;
};

TEST_F(LifecycleTest, InstantiateWakesTheWholeTreeDepthFirstBeforeReturning) {
  auto tmpl = MakeTemplate("fighter", [&](Entity& root) {
    root.AddComponent<NeedsField>(j, "root");
    Entity* arm = root.GetEngine().CreateEntity("arm", &root);
    arm->AddComponent<Probe>(j, "arm");
    Entity* hand = root.GetEngine().CreateEntity("hand", arm);
    hand->AddComponent<Probe>(j, "hand");
    Entity* leg = root.GetEngine().CreateEntity("leg", &root);
    leg->AddComponent<Probe>(j, "leg");
    Entity* hidden = root.GetEngine().CreateEntity("hidden", &root);
    // Switched off before its component is added, so Instantiate must leave that component asleep.
    hidden->SetActive(false);
    hidden->AddComponent<Probe>(j, "hidden");
    // Added last, yet it wakes second: an entity's own components wake in the order they were
    // added, before those of its children.
    root.AddComponent<Probe>(j, "root2");
    EXPECT_TRUE(j.calls.empty()) << "nothing wakes while the tree is being built";
  });
  Entity* root = engine.Instantiate(tmpl, {1, 2, 3}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(j.calls, (Calls{"root.Awake", "root.OnEnable", "root2.Awake", "root2.OnEnable", "arm.Awake",
                            "arm.OnEnable", "hand.Awake", "hand.OnEnable", "leg.Awake", "leg.OnEnable"}));
  EXPECT_EQ(root->GetTransform().Position(), glm::vec3(1, 2, 3));
  // Awake has already run by now but Start waits for the next tick, so a creator has this gap in
  // which to fill in fields.
  root->GetComponent<NeedsField>()->field = 7;
  j.Clear();
  engine.Tick(0.0f);
  EXPECT_EQ(j.With("root.Start"), (Calls{"root.Start field=7"}));

  // The inactive child wakes when activated.
  j.Clear();
  root->FindChild("hidden")->SetActive(true);
  EXPECT_EQ(j.calls, (Calls{"hidden.Awake", "hidden.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame) {
  // Creates one entity in the middle of the Update pass; the flag keeps later frames from creating
  // more.
  struct Spawner : Component {
    Journal* j;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      GetEngine().CreateEntity("late")->AddComponent<Probe>(*j, "late");
    }
  };
  engine.CreateEntity("s")->AddComponent<Spawner>()->j = &j;
  engine.Tick(0.0f);
  // The new component wakes at once but is passed over by the rest of this frame, LateUpdate and
  // OnGUI included, because its Start has not run.
  EXPECT_EQ(j.With("late."), (Calls{"late.Awake", "late.OnEnable"}));
  j.Clear();
  engine.Tick(0.0f);
  EXPECT_EQ(j.With("late."), (Calls{"late.Start", "late.Update", "late.LateUpdate", "late.OnGUI"}));
}

TEST_F(LifecycleTest, DestroyedObjectsCountAsGoneAtOnceAndAreFreedAtFrameEnd) {
  Entity* parent = engine.CreateEntity("parent");
  parent->SetTag("Enemy");
  Entity* child = engine.CreateEntity("child", parent);
  Probe* probe = child->AddComponent<Probe>(j, "child");
  Ref<Probe> ref(probe);
  Ref<Entity> parentRef(parent);
  engine.Tick(0.0f);
  j.Clear();

  engine.Destroy(parent);
  EXPECT_FALSE(ref) << "a component of a destroyed subtree tests as empty";
  EXPECT_FALSE(parentRef);
  EXPECT_EQ(engine.Find("parent"), nullptr);
  EXPECT_EQ(engine.Find("child"), nullptr);
  EXPECT_EQ(engine.CountWithTag("Enemy"), 0);
  EXPECT_TRUE(j.calls.empty()) << "OnDestroy waits for the end of the frame";
  // Counted after Destroy, when parent and child are still held; the tick then frees both, which
  // gives the difference of two.
  size_t before = engine.EntityCount();
  engine.Tick(0.0f);
  EXPECT_EQ(j.With("child."), (Calls{"child.OnDisable", "child.OnDestroy"}));
  EXPECT_EQ(engine.EntityCount(), before - 2);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsEntity) {
  Entity* e = engine.CreateEntity("e");
  Probe* p = e->AddComponent<Probe>(j, "p");
  // The component is gone from lookups straight away, while its last hooks wait for the end of the
  // frame.
  engine.Destroy(p);
  EXPECT_EQ(e->GetComponent<Probe>(), nullptr);
  engine.Tick(0.0f);
  // The filter "p.On" would also catch p.OnGUI, so this list shows too that the destroyed
  // component was left out of the GUI pass.
  EXPECT_EQ(j.With("p.On"), (Calls{"p.OnEnable", "p.OnDisable", "p.OnDestroy"}));
  EXPECT_EQ(engine.Find("e"), e);
  EXPECT_TRUE(e->Components().empty());
}

TEST_F(LifecycleTest, LookupsSeeActiveEntitiesOnly) {
  // Both entities share a name and a tag. Find returns the earlier one, and moves on to the other
  // when the first is switched off.
  Entity* a = engine.CreateEntity("target");
  a->SetTag("T");
  Entity* b = engine.CreateEntity("target");
  b->SetTag("T");
  Entity* kid = engine.CreateEntity("kid", b);
  kid->AddComponent<OnlyUpdate>();
  EXPECT_EQ(engine.Find("target"), a);
  EXPECT_EQ(engine.CountWithTag("T"), 2);
  a->SetActive(false);
  EXPECT_EQ(engine.Find("target"), b);
  EXPECT_EQ(engine.CountWithTag("T"), 1);
  // The component sits on the child, so switching the child off hides it unless inactive entities
  // are asked for by passing true.
  EXPECT_NE(b->GetComponentInChildren<OnlyUpdate>(), nullptr);
  kid->SetActive(false);
  EXPECT_EQ(b->GetComponentInChildren<OnlyUpdate>(), nullptr);
  EXPECT_NE(b->GetComponentInChildren<OnlyUpdate>(true), nullptr);
  EXPECT_EQ(b->GetComponentsInChildren<OnlyUpdate>(true).size(), 1u);
}

TEST_F(LifecycleTest, SceneLoadIsDeferredAndKeepsSurvivors) {
  struct Counter : Component {
    int value = 0;
  };
  int builds = 0;
  // Each build numbers its probe, so the journal can tell the first scene's gc1 from the second's
  // gc2.
  engine.RegisterScene("MainScene", [&](Engine& e) {
    builds++;
    e.CreateEntity("GameController")->AddComponent<Probe>(j, "gc" + std::to_string(builds));
  });
  // This form builds the scene before returning, so there is a controller to hold a reference to
  // below.
  engine.LoadSceneNow("MainScene");
  Entity* survivor = engine.CreateEntity("SessionCounter");
  // Without this flag the entity would be destroyed along with the rest of the old scene.
  survivor->SetDontDestroyOnLoad(true);
  survivor->AddComponent<Counter>()->value = 5;
  Ref<Entity> oldController(engine.Find("GameController"));

  engine.LoadScene("MainScene");
  EXPECT_TRUE(oldController) << "the load waits for the end of the frame";
  j.Clear();
  engine.Tick(0.0f);
  EXPECT_FALSE(oldController);
  EXPECT_EQ(builds, 2);
  // The old scene finishes its whole frame, is then torn down, and the new one is built in the
  // same tick. gc2 is awake by the end, but its Start is left for the next frame.
  EXPECT_EQ(j.With("gc"), (Calls{"gc1.Start", "gc1.Update", "gc1.LateUpdate", "gc1.OnGUI", "gc1.OnDisable",
                                 "gc1.OnDestroy", "gc2.Awake", "gc2.OnEnable"}));
  ASSERT_EQ(engine.Find("SessionCounter"), survivor);
  EXPECT_EQ(survivor->GetComponent<Counter>()->value, 5);
  EXPECT_NE(engine.Find("GameController"), nullptr);
}

TEST_F(LifecycleTest, AppEventsReachActiveEnabledComponents) {
  engine.CreateEntity("a")->AddComponent<Probe>(j, "a");
  Entity* off = engine.CreateEntity("b");
  off->AddComponent<Probe>(j, "b");
  // Covers the two ways to be left out: here the entity is inactive, and below the entity is
  // active but its component is disabled.
  off->SetActive(false);
  Probe* disabled = engine.CreateEntity("c")->AddComponent<Probe>(j, "c");
  disabled->SetEnabled(false);
  j.Clear();
  engine.SendAppPause(true);
  engine.SendAppFocus(false);
  engine.SendAppQuit();
  EXPECT_EQ(j.calls, (Calls{"a.Pause", "a.Blur", "a.Quit"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsHooksAndStartsWhenEnabled) {
  Probe* p = engine.CreateEntity("a")->AddComponent<Probe>(j, "a");
  // Disabled before any tick, so its Start is still owed when it is enabled again.
  p->SetEnabled(false);
  j.Clear();
  engine.Tick(0.02f);
  EXPECT_TRUE(j.With("a.").empty());
  p->SetEnabled(true);
  engine.Tick(0.02f);
  // The journal was not cleared after the first tick, so this also confirms that Start ran just
  // once. OnEnable comes from SetEnabled itself, ahead of the tick.
  EXPECT_EQ(j.With("a."), (Calls{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI"}));
}

}  // namespace
}  // namespace fb::test
