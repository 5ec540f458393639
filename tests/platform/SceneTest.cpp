/*
 * Exercises the platform engine through its public calls and checks what objects and components go
 * through: hook order, switching on and off, deferred destruction, parented transforms, searches,
 * templates, scene loads and quitting. The fixture gives a test a fresh engine and a shared log;
 * Recorder components write the hooks they receive into that log, while Counter just counts its
 * updates. A test builds objects, advances time with Frame, then compares the log, a count or a
 * search result. Destroyed objects are freed at the end of a frame, so checks on freed objects
 * come after another Frame. Tests with several phases clear the log between them, so that each
 * expected list covers one phase.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <tuple>

#include "platform/Engine.h"
#include "platform/Log.h"

using namespace platform;

namespace {

// Records every lifecycle call, so tests can compare the engine's call order.
struct Recorder : Component {
    // Keeps a bare pointer to the caller's vector, which must therefore live longer than the
    // component. The id prefixes the entries, so several recorders can share one log and still be
    // told apart.
    explicit Recorder(std::vector<std::string>* out, std::string name = "c")
        : log(out), id(std::move(name)) {}
    std::vector<std::string>* log;
    std::string id;
    void Note(const char* what) { log->push_back(id + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // One hook carries both directions, so the flag is turned into two different words; otherwise
    // a pause and a resume would look the same in the log.
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
};

struct Counter : Component {
    int updates = 0;
    void Update() override { ++updates; }
};

class SceneTest : public ::testing::Test {
protected:
    // Makes a fixed step as long as the frame that Frame() runs, so one frame gives one
    // FixedUpdate. The expected logs below count on that one-to-one match.
    void SetUp() override { engine.time.fixedDeltaTime = 1.0f / 30.0f; }
    void Frame() { engine.Frame(1.0f / 30.0f); }
    std::vector<std::string> log;  // outlives the engine, whose teardown still reports into it
    // Has to stay declared below log: members are destroyed in reverse order, so the engine goes
    // first and its last hooks still find a live vector.
    Engine engine;
};

TEST_F(SceneTest, LifecycleRunsInEngineOrder) {
    auto& obj = engine.CreateObject("Box");
    obj.AddComponent<Recorder>(&log);
    // On an active object both hooks run inside AddComponent, before a frame has passed. Start
    // waits for the first frame, where it comes ahead of FixedUpdate.
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.FixedUpdate", "c.Update",
                                             "c.LateUpdate"}));
    log.clear();
    engine.SetPaused(true);
    engine.SetPaused(false);
    obj.SetActive(false);
    // Adds nothing to the log, because the object is switched off: OnDisable is followed directly
    // by OnEnable in the list below.
    Frame();
    // Sends OnEnable again but neither Awake nor Start, which a component gets once in its life.
    obj.SetActive(true);
    engine.Destroy(&obj);
    EXPECT_FALSE(log.empty());
    // Destroy only marked the object, so it still gets a full round of updates in this frame.
    // OnDisable and OnDestroy follow at the frame's end, which is why they close the list.
    Frame();
    EXPECT_EQ(log,
              (std::vector<std::string>{"c.Pause", "c.Resume", "c.OnDisable", "c.OnEnable", "c.FixedUpdate",
                                        "c.Update", "c.LateUpdate", "c.OnDisable", "c.OnDestroy"}));
}

TEST_F(SceneTest, InactiveObjectAwakensOnlyWhenActivated) {
    auto& parent = engine.CreateObject("Panel");
    // Switched off before the child exists, so the child is never active in the hierarchy and its
    // Awake is held back, unlike in the test above.
    parent.SetActive(false);
    auto& child = engine.CreateObject("Label", &parent);
    child.AddComponent<Recorder>(&log);
    Frame();
    EXPECT_TRUE(log.empty());
    // The child itself was never switched off; the answer is false because its parent is inactive.
    EXPECT_FALSE(child.ActiveInHierarchy());
    // Delivers the held-back Awake and OnEnable; Start and the updates then follow in the next
    // frame.
    parent.SetActive(true);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.FixedUpdate", "c.Update",
                                             "c.LateUpdate"}));
}

TEST_F(SceneTest, DisabledComponentSkipsUpdatesButKeepsAwake) {
    auto& obj = engine.CreateObject("Shelf");
    auto& counter = obj.AddComponent<Counter>();
    Frame();
    counter.SetEnabled(false);
    Frame();
    Frame();
    // Three frames have run but the component was disabled for two of them, so the count stays at
    // 1. The frame after enabling it again takes it to 2.
    EXPECT_EQ(counter.updates, 1);
    counter.SetEnabled(true);
    Frame();
    EXPECT_EQ(counter.updates, 2);
}

TEST_F(SceneTest, FixedStepsFollowGameTimeAndScale) {
    engine.time.fixedDeltaTime = 0.02f;
    auto& obj = engine.CreateObject("Physics");
    obj.AddComponent<Recorder>(&log);
    engine.Frame(0.1f);  // 5 steps of 0.02
    EXPECT_EQ(std::count(log.begin(), log.end(), "c.FixedUpdate"), 5);
    log.clear();
    // A static call that acts on this engine's clock. With scale 0 the next frame adds no game
    // time, so no fixed step falls due, yet Update still runs once.
    Time::SetTimeScale(0);
    engine.Frame(0.1f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c.FixedUpdate"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c.Update"), 1);
    // Real time adds up both frames, 0.1 + 0.1 = 0.2, while game time adds 0.1 and then 0.1 * 0,
    // so it stays at 0.1.
    EXPECT_NEAR(engine.time.realTime, 0.2, 1e-6);
    EXPECT_NEAR(engine.time.gameTime, 0.1, 1e-6);
}

TEST_F(SceneTest, DestructionIsDeferredAndReferencesReadEmpty) {
    auto& parent = engine.CreateObject("Rack");
    auto& child = engine.CreateObject("Shelf", &parent);
    auto& comp = child.AddComponent<Counter>();
    Ref<GameObject> parentRef = &parent;
    Ref<GameObject> childRef = &child;
    Ref<Counter> compRef = &comp;
    Frame();
    // Names only the parent, but the child and the child's component go with it, as the three refs
    // show after the next frame.
    engine.Destroy(&parent);
    // Still there until the frame ends, like a list being walked must see it.
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(compRef);
    // The destroyed mark is set at once, while the refs still read as full. The two answers differ
    // until the frame ends.
    EXPECT_TRUE(parent.IsDestroyed());
    Frame();
    // From here on parent, child and comp are dangling references, so the checks may ask only the
    // refs, which turn empty when their object is freed.
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(parentRef.Get(), nullptr);
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(SceneTest, DestroyingOneComponentKeepsTheObject) {
    auto& obj = engine.CreateObject("Box");
    auto& a = obj.AddComponent<Counter>();
    obj.AddComponent<Recorder>(&log);
    Ref<Counter> ref = &a;
    // Takes out this one component. The object and its Recorder stay, and a lookup by type no
    // longer finds a Counter on it.
    engine.Destroy(&a);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(obj.GetComponent<Counter>(), nullptr);
    EXPECT_NE(obj.GetComponent<Recorder>(), nullptr);
}

TEST_F(SceneTest, DestroyWithDelayWaitsForGameTime) {
    auto& obj = engine.CreateObject("Box");
    Ref<GameObject> ref = &obj;
    engine.Destroy(&obj, 0.5f);
    // The two runs add up to 0.4 s and then 0.6 s, which puts the 0.5 s delay between them with
    // 0.1 s to spare on either side for frame rounding.
    engine.RunFor(0.4);
    EXPECT_TRUE(ref);
    engine.RunFor(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(SceneTest, WorldTransformComposesThroughParents) {
    auto& parent = engine.CreateObject("Rack");
    parent.localPosition = {10, 0, 0};
    parent.localRotation = Quaternion::Euler(0, 90, 0);
    parent.localScale = {2, 2, 2};
    auto& child = engine.CreateObject("Slot", &parent);
    child.localPosition = {0, 0, 1};
    // Scale comes first, then rotation, then the offset: (0,0,1) doubles to (0,0,2), a quarter
    // turn about y makes it (2,0,0), and the parent's position brings it to (12,0,0).
    Vector3 p = child.Position();
    EXPECT_NEAR(p.x, 12, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    // Takes a world position and has to undo the parent's transform to store it: (0,5,0) less the
    // parent's position is (-10,5,0), turned back (0,5,-10), halved (0,2.5,-5).
    child.SetPosition({0, 5, 0});
    EXPECT_NEAR(child.Position().y, 5, 1e-4);
    EXPECT_NEAR(child.Position().x, 0, 1e-4);
    // Re-parenting keeps the world placement.
    child.SetParent(nullptr);
    EXPECT_NEAR(child.Position().y, 5, 1e-4);
    // The child never had a scale of its own set, so this 2 came from the old parent and must have
    // been carried over into the child's local scale.
    EXPECT_NEAR(child.LossyScale().x, 2, 1e-4);
}

// The frame loop leaves out classes without a hook; the others keep their turn, the order the
// components were made in, whatever their class or object, and a hook taken over from a base
// class runs too.
TEST_F(SceneTest, UpdatesRunInTheOrderComponentsWereMadeAcrossClassesAndObjects) {
    // Has two hooks, so the test can tell whether a whole pass of Update finishes before
    // LateUpdate begins.
    struct Walker : Component {
        Walker(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
        std::vector<std::string>* log;
        std::string id;
        void Update() override { log->push_back(id + ".Update"); }
        void LateUpdate() override { log->push_back(id + ".Late"); }
    };
    struct Runner : Walker {
        using Walker::Walker;
    };
    struct Stepper : Component {
        explicit Stepper(std::vector<std::string>* l) : log(l) {}
        std::vector<std::string>* log;
        void FixedUpdate() override { log->push_back("step.Fixed"); }
    };
    struct Bare : Component {};
    auto& first = engine.CreateObject("First");
    auto& second = engine.CreateObject("Second");
    first.AddComponent<Walker>(&log, "a");
    first.AddComponent<Bare>();
    second.AddComponent<Runner>(&log, "b");
    second.AddComponent<Stepper>(&log);
    first.AddComponent<Walker>(&log, "c");  // made last: its turn is last, on the first object too
    // Each pass runs over both objects before the next one starts. So step.Fixed leads the log
    // although its component was made fourth, and the updates come as a, b, c before the first
    // Late.
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"step.Fixed", "a.Update", "b.Update", "c.Update", "a.Late", "b.Late",
                                             "c.Late"}));
}

// Type searches keep up with the scene: a component added to an earlier object is found in that
// object's place, a freed one is gone, an object switched off or being destroyed is left out.
TEST_F(SceneTest, TypeSearchesFollowComponentsAddedFreedAndSwitchedOff) {
    auto& x = engine.CreateObject("X");
    auto& y = engine.CreateObject("Y");
    Counter& onY = y.AddComponent<Counter>();
    EXPECT_EQ(engine.FindObjectsOfType<Counter>(), (std::vector<Counter*>{&onY}));
    Counter& onX = x.AddComponent<Counter>();
    // Results follow the order in which the objects were made, not the components: onX is newer
    // than onY, but X is older than Y.
    EXPECT_EQ(engine.FindObjectsOfType<Counter>(), (std::vector<Counter*>{&onX, &onY}));
    engine.Destroy(&onY);
    Frame();
    auto& z = engine.CreateObject("Z");
    Counter& onZ = z.AddComponent<Counter>();
    EXPECT_EQ(engine.FindObjectsOfType<Counter>(), (std::vector<Counter*>{&onX, &onZ}));
    x.SetActive(false);
    // X is inactive, so the search passes over onX and lands on the next match.
    EXPECT_EQ(engine.FindObjectOfType<Counter>(), &onZ);
    // Passing true lets inactive objects in.
    EXPECT_EQ(engine.FindObjectsOfType<Counter>(true), (std::vector<Counter*>{&onX, &onZ}));
    engine.Destroy(&z);
    // Even with true, an object marked for destruction is left out at once, before the frame that
    // frees it.
    EXPECT_EQ(engine.FindObjectsOfType<Counter>(true), (std::vector<Counter*>{&onX}));
    Frame();
    EXPECT_EQ(engine.FindObjectsOfType<Counter>(true), (std::vector<Counter*>{&onX}));
}

TEST_F(SceneTest, TheWorldPoseOfADeepObjectIsItsPositionRotationAndScale) {
    // Null makes the first level a root. After the loop this points at the deepest object, the one
    // whose pose is checked.
    GameObject* parent = nullptr;
    // A shelf's unit sits several levels down, each turned and scaled its own way.
    for (int level = 0; level < 5; ++level) {
        auto& o = engine.CreateObject("Level" + std::to_string(level), parent);
        o.localPosition = {1.5f * static_cast<float>(level), 0.3f, -0.7f};
        o.localRotation = Quaternion::Euler(10.0f * static_cast<float>(level), 35, 5);
        // Odd levels get a negative z scale, so levels 1 and 3 mirror the chain and the pose must
        // cope with flipped axes as well as uneven ones.
        o.localScale = {1.1f, 0.9f, level % 2 ? -1.0f : 1.2f};
        parent = &o;
    }
    const GameObject::WorldTransform w = parent->World();
    const Vector3 p = parent->Position(), s = parent->LossyScale();
    const Quaternion r = parent->Rotation();
    // The very same numbers, so a renderer may take either.
    EXPECT_EQ(std::make_tuple(w.position.x, w.position.y, w.position.z), std::make_tuple(p.x, p.y, p.z));
    EXPECT_EQ(std::make_tuple(w.rotation.x, w.rotation.y, w.rotation.z, w.rotation.w),
              std::make_tuple(r.x, r.y, r.z, r.w));
    EXPECT_EQ(std::make_tuple(w.scale.x, w.scale.y, w.scale.z), std::make_tuple(s.x, s.y, s.z));
    const Vector3 corner = parent->TransformPoint({0.5f, 0.5f, 0.5f});
    // Rebuilds the corner from the pose: scale, rotate, then shift. It is compared within a
    // tolerance, unlike the pose itself, which must match bit for bit.
    const Vector3 expected = p + r * Scale(s, Vector3{0.5f, 0.5f, 0.5f});
    EXPECT_NEAR(Distance(corner, expected), 0, 1e-5f);
}

TEST_F(SceneTest, FindersSeeOnlyActiveObjects) {
    auto& a = engine.CreateObject("Laptop");
    a.tag = "Laptop";
    auto& b = engine.CreateObject("Board");
    b.tag = "Board";
    b.AddComponent<Counter>();
    auto& panel = engine.CreateObject("Panel", &a);
    engine.CreateObject("Title", &panel);
    EXPECT_EQ(engine.Find("Laptop"), &a);
    EXPECT_EQ(engine.FindWithTag("Board"), &b);
    // The path is read relative to a, one child name per slash, so a itself isn't part of it. A
    // missing step gives null.
    EXPECT_EQ(a.Find("Panel/Title")->name, "Title");
    EXPECT_EQ(a.Find("Panel/Missing"), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Counter>(), b.GetComponent<Counter>());
    b.SetActive(false);
    EXPECT_EQ(engine.FindWithTag("Board"), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Counter>(), nullptr);
    EXPECT_NE(engine.FindObjectOfType<Counter>(true), nullptr);
}

TEST_F(SceneTest, TemplatesMakeClonesAwakenedAsAWhole) {
    // Awake of the root already sees the child the builder added after it.
    struct NeedsChild : Component {
        bool sawChild = false;
        void Awake() override { sawChild = gameObject().Find("Lid") != nullptr; }
    };
    engine.RegisterTemplate("Box", [](GameObject& root) {
        root.tag = "Box";
        // Added before the lid on purpose of the check: if Awake ran right here, as it does on an
        // ordinary active object, sawChild would stay false.
        root.AddComponent<NeedsChild>();
        root.engine().CreateObject("Lid", &root);
    });
    GameObject* box = engine.Instantiate("Box", Vector3{1, 2, 3}, Quaternion::Identity());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->name, "Box(Clone)");
    EXPECT_TRUE(box->GetComponent<NeedsChild>()->sawChild);
    EXPECT_EQ(box->Position(), (Vector3{1, 2, 3}));
    // Has to exist before the failing call, since it is what picks up the logged error.
    LogCapture capture;
    EXPECT_EQ(engine.Instantiate("Nope"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "No template named 'Nope'"));
}

TEST_F(SceneTest, SceneLoadReplacesAllButPersistentObjects) {
    engine.RegisterScene("Splash", [](Engine& e) { e.CreateObject("Logo"); });
    engine.RegisterScene("level0", [](Engine& e) { e.CreateObject("Store").AddComponent<Counter>(); });
    engine.LoadScene("Splash");
    Frame();
    auto& ads = engine.CreateObject("AdManager");
    // Without this mark the object would be dropped with Splash, in which it was made.
    engine.DontDestroyOnLoad(ads);
    Ref<GameObject> logo = engine.Find("Logo");
    ASSERT_TRUE(logo);
    EXPECT_EQ(engine.ActiveScene(), "Splash");

    auto load = engine.LoadSceneAsync("level0");
    // Must be set before the next Frame, or the load could finish before the held state is looked
    // at. While held, progress stops at 0.9 and the old scene lives on.
    load->allowSceneActivation = false;
    Frame();
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(engine.Find("Store"), nullptr);  // built but not yet switched on
    Frame();
    EXPECT_TRUE(logo);
    load->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(load->isDone);
    EXPECT_FALSE(logo);
    EXPECT_NE(engine.Find("AdManager"), nullptr);
    ASSERT_NE(engine.Find("Store"), nullptr);
    Frame();
    // Two frames have run since activation was allowed, but the count is 1: the new scene was
    // switched on too late in the first to get an Update there.
    EXPECT_EQ(engine.Find("Store")->GetComponent<Counter>()->updates, 1);
    EXPECT_EQ(engine.ActiveScene(), "level0");
}

TEST_F(SceneTest, QuitTellsEveryComponentThenDestroys) {
    engine.CreateObject("A").AddComponent<Recorder>(&log, "a");
    auto& b = engine.CreateObject("B");
    b.SetActive(false);
    b.AddComponent<Recorder>(&log, "b");  // never awoken: hears nothing
    Frame();
    log.clear();
    engine.Quit();
    // No Frame comes between Quit and this check, so the quit hook and the teardown both run
    // inside the call.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Quit", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(SceneTest, QuitFromACallbackEndsThePassSafely) {
    struct Quitter : Component {
        // Calls Quit in the middle of the Update pass, while the recorder on the next object is
        // still waiting for its turn.
        void Update() override { engine().Quit(); }
    };
    engine.CreateObject("Menu").AddComponent<Quitter>();
    engine.CreateObject("Other").AddComponent<Recorder>(&log, "other");
    Frame();  // must not touch the freed components after the quit
    EXPECT_EQ(engine.ObjectCount(), 0u);
    // A frame on the emptied engine has to work too.
    Frame();
}

TEST_F(SceneTest, ComponentsAddedDuringUpdateStartNextFrame) {
    struct Spawner : Component {
        std::vector<std::string>* log;
        explicit Spawner(std::vector<std::string>* l) : log(l) {}
        void Update() override {
            // The flag limits this to one kid; a second would add its own entries to the log in
            // the next frame.
            if (!done) gameObject().engine().CreateObject("Kid").AddComponent<Recorder>(log, "kid");
            done = true;
        }
        bool done = false;
    };
    engine.CreateObject("Parent").AddComponent<Spawner>(&log);
    Frame();
    // Awake and OnEnable come at once, in the middle of the pass, but the kid gets no Start,
    // Update or LateUpdate in the frame that made it.
    EXPECT_EQ(log, (std::vector<std::string>{"kid.Awake", "kid.OnEnable"}));
    Frame();
    EXPECT_EQ(log[2], "kid.Start");
}

}  // namespace
