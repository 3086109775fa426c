#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
// Records every moment it is given, with its object's name, into a shared journal.
std::vector<std::string>* journal = nullptr;

struct Recorder : Component {
  void Note(const char* what) {
    if (journal) journal->push_back(name() + ":" + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("Quit"); }
};
ENGINE_COMPONENT(Recorder);

struct LifecycleTest : ::testing::Test {
  std::vector<std::string> log;
  Runtime rt{{.headless = true, .fixedFrameSeconds = 1.0 / 50.0}};  // one fixed step per frame
  void SetUp() override { journal = &log; }
  void TearDown() override { journal = nullptr; }
  GameObject* Make(const char* name, Transform* parent = nullptr) {
    GameObject* go = rt.world().CreateObject(name, parent);
    go->AddComponent<Recorder>();
    return go;
  }
};
}  // namespace

TEST_F(LifecycleTest, FrameRunsTheMomentsInOrder) {
  Make("A");
  EXPECT_EQ(log, (std::vector<std::string>{"A:Awake", "A:OnEnable"}));
  log.clear();
  rt.Frame();
  // Fixed steps come before Start: a component's first FixedUpdate waits for its Start.
  EXPECT_EQ(log, (std::vector<std::string>{"A:Start", "A:Update", "A:LateUpdate"}));
  log.clear();
  rt.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"A:FixedUpdate", "A:Update", "A:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
  GameObject* parent = rt.world().CreateObject("P");
  parent->SetActive(false);
  Make("C", parent->transform());
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(parent->transform()->GetChild(0)->gameObject()->activeInHierarchy());
  EXPECT_TRUE(parent->transform()->GetChild(0)->gameObject()->activeSelf());
  rt.Frame();
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"C:Awake", "C:OnEnable"}));
  log.clear();
  parent->SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"C:OnDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButKeepsRoutines) {
  GameObject* a = Make("A");
  auto* rec = a->GetComponent<Recorder>();
  rt.Frame();
  log.clear();
  rec->setEnabled(false);
  EXPECT_EQ(log, (std::vector<std::string>{"A:OnDisable"}));
  log.clear();
  rt.Frame();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(a->activeInHierarchy());
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrame) {
  GameObject* a = Make("A");
  Make("B", a->transform());
  Ref<GameObject> ref = a;
  Ref<Recorder> child = a->transform()->GetChild(0)->gameObject()->GetComponent<Recorder>();
  rt.Frame();
  log.clear();
  rt.world().Destroy(a);
  EXPECT_TRUE(ref);  // still there until the frame ends
  EXPECT_EQ(a->transform()->childCount(), 1);
  rt.Frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(child);
  EXPECT_EQ(ref.get(), nullptr);
  // The frame's updates still ran; callbacks came at its end.
  const std::vector<std::string> expected = {"A:FixedUpdate", "B:FixedUpdate", "A:Update",    "B:Update",
                                             "A:LateUpdate",  "B:LateUpdate",  "B:OnDisable", "B:OnDestroy",
                                             "A:OnDisable",   "A:OnDestroy"};
  EXPECT_EQ(log, expected);
}

TEST_F(LifecycleTest, ImmediateDestructionDuringUpdateIsSafe) {
  struct Killer : Component {
    Ref<GameObject> victim;
    void Update() override {
      if (victim) World::Current()->DestroyImmediate(victim);
    }
  };
  GameObject* k = rt.world().CreateObject("K");
  GameObject* v = Make("V");
  k->AddComponent<Killer>()->victim = v;
  rt.Frame();
  rt.Frame();
  EXPECT_EQ(std::count(log.begin(), log.end(), "V:OnDestroy"), 1);
}

TEST_F(LifecycleTest, ReferencesToReusedSlotsStayDead) {
  GameObject* a = rt.world().CreateObject("A");
  Ref<GameObject> old = a;
  rt.world().DestroyImmediate(a);
  GameObject* b = rt.world().CreateObject("B");  // may take the freed slot
  EXPECT_FALSE(old);
  EXPECT_TRUE(Ref<GameObject>(b));
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneLoads) {
  ASSERT_TRUE(rt.world().LoadSceneFromJson("One", R"({"objects":[{"name":"Keep"},{"name":"Drop"}]})"));
  Ref<GameObject> keep = rt.world().Find("Keep");
  Ref<GameObject> drop = rt.world().Find("Drop");
  ASSERT_TRUE(keep && drop);
  rt.world().DontDestroyOnLoad(keep);
  rt.world().LoadScene("Main");
  EXPECT_TRUE(drop);  // loads happen at the end of the frame
  rt.Frame();
  EXPECT_TRUE(keep);
  EXPECT_FALSE(drop);
  EXPECT_EQ(rt.world().activeSceneName(), "Main");
}

TEST_F(LifecycleTest, BackgroundLoadFinishesAtTheEndOfTheFrameThatAsked) {
  auto op = rt.world().LoadSceneAsync(1);
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone) << "the file is read on a worker";
  // Whatever the worker's speed, the frame waits for it: the same run every time.
  rt.Frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(rt.world().activeSceneName(), "Main");
  EXPECT_EQ(rt.world().activeSceneBuildIndex(), 1);
}

TEST_F(LifecycleTest, ApplicationQuitReachesActiveComponentsOnce) {
  Make("A");
  log.clear();
  rt.SendApplicationQuit();
  rt.SendApplicationQuit();
  EXPECT_EQ(log, (std::vector<std::string>{"A:Quit"}));
}

TEST_F(LifecycleTest, ThrowingComponentIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  rt.world().CreateObject("T")->AddComponent<Thrower>();
  Make("After");
  Log::Capture capture;
  rt.Frame();
  EXPECT_TRUE(capture.contains("Update of 'T' threw: boom"));
  EXPECT_NE(std::find(log.begin(), log.end(), "After:Update"), log.end());
}

namespace {
// In its Update, switches another component on or off (then only once).
struct Switcher : Component {
  Ref<Component> target;
  bool enable = true;
  bool done = false;

 private:
  // Overridden privately on purpose: the world must still find it.
  void Update() override {
    if (journal) journal->push_back(name() + ":Switch");
    if (!done && target) target->setEnabled(enable);
    done = true;
  }
};
ENGINE_COMPONENT(Switcher);
}  // namespace

// Components switched on during a moment keep their place: one after the switcher is met in
// the same pass, one before it on the next frame, and both run in attach order from then on.
TEST_F(LifecycleTest, ComponentsSwitchedOnKeepTheirAttachOrder) {
  // Attach order: A, S, B, T.
  Recorder* a = Make("A")->GetComponent<Recorder>();
  auto* first = rt.world().CreateObject("S")->AddComponent<Switcher>();
  Recorder* b = Make("B")->GetComponent<Recorder>();
  auto* second = rt.world().CreateObject("T")->AddComponent<Switcher>();
  first->target = b;
  second->target = a;
  first->done = second->done = true;
  rt.Frame();  // everything starts
  a->setEnabled(false);
  b->setEnabled(false);
  rt.Frame();
  log.clear();
  first->done = second->done = false;
  rt.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"S:Switch", "B:OnEnable", "B:Update", "T:Switch", "A:OnEnable",
                                           "A:LateUpdate", "B:LateUpdate"}));
  log.clear();
  rt.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"A:FixedUpdate", "B:FixedUpdate", "A:Update", "S:Switch", "B:Update",
                                           "T:Switch", "A:LateUpdate", "B:LateUpdate"}));
}

// A destroy started inside another's OnDestroy works in lists of its own: the world keeps one set
// for the outer destroy, and the inner one must not clear it under the outer's feet.
struct TakesAlong : Component {
  Ref<GameObject> other;
  void OnDestroy() override {
    if (GameObject* o = other.get()) World::Current()->DestroyImmediate(o);
  }
};
ENGINE_COMPONENT(TakesAlong);

TEST_F(LifecycleTest, ADestroyInsideOnDestroyFinishesBothTrees) {
  GameObject* outer = Make("Outer");
  Make("OuterChild", outer->transform());
  GameObject* inner = Make("Inner");
  Make("InnerChild", inner->transform());
  outer->AddComponent<TakesAlong>()->other = inner;
  rt.Frame();
  log.clear();
  rt.world().DestroyImmediate(outer);
  for (const char* name : {"Outer", "OuterChild", "Inner", "InnerChild"}) {
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string(name) + ":OnDestroy"), 1) << name;
    EXPECT_EQ(rt.world().Find(name), nullptr) << name;
  }
  // The world goes on: a new object lives and updates.
  Make("After");
  log.clear();
  rt.Frame();
  EXPECT_EQ(std::count(log.begin(), log.end(), "After:Update"), 1);
}
