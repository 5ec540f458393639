// The script commands that act on the world by name, and expect lines, played in the sandbox.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Camera.h"
#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "platform/Guid.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PhysicsWorld.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/WallClock.h"
#include "runner/Harness.h"
#include "runner/ScriptPlayer.h"
#include "sandbox/SandboxScene.h"

using namespace runner;
using namespace platform;
namespace fs = std::filesystem;

namespace {

// Each test starts with the sandbox loaded and its welcome panel closed, on a data folder of its
// own. The harness is shared by all the scripts of a test, so position, preferences and game time
// carry over from one Play to the next.
class ScriptCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("toystore-commands-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        options.headless = true;
        options.dataDir = dir.string();
        harness = std::make_unique<Harness>(options);
        sandbox::RegisterScenes(harness->engine());
        harness->engine().LoadScene(sandbox::kSceneName);
        harness->Step();
        Play("press CloseWelcome\n");
    }
    // Members are destroyed only after TearDown, so the harness is ended by hand first; otherwise
    // the folder would be removed while its preferences are still open there.
    void TearDown() override {
        harness.reset();
        fs::remove_all(dir);
    }
    // Returns the number of failed commands, or -1 for text that does not parse, which cannot be
    // mistaken for a count.
    int Play(const std::string& text) {
        ScriptError error{};
        auto script = Script::Parse(text, &error);
        EXPECT_TRUE(script) << error.line << ": " << error.message;
        return script ? harness->Play(*script) : -1;
    }
    GameObject& Player() { return *harness->engine().Find("Player"); }
    // Measures on the floor from the player to the nearest point of the object's bounds, leaving
    // height out. Clamping finds that point: with the player at x = 5 and bounds from 1 to 3 it is
    // 3, so the x part is -2. Inside the bounds the distance is 0.
    float FlatDistanceTo(const char* name) {
        Bounds b = ScriptPlayer::ObjectBounds(*harness->engine().Find(name));
        Vector3 p = Player().Position();
        Vector3 lo = b.Min(), hi = b.Max();
        Vector2 d{std::clamp(p.x, lo.x, hi.x) - p.x, std::clamp(p.z, lo.z, hi.z) - p.z};
        return d.Magnitude();
    }
    // What the crosshair sees: the first collider on the camera's forward ray.
    std::string Aimed() {
        // The ray ends after 50 units, and a view that meets nothing gives an empty name.
        GameObject* camera = harness->engine().Find("MainCamera");
        RaycastHit hit;
        if (!PhysicsWorld::Current()->Raycast(camera->Position(), camera->Forward(), 50, LayerMask::Everything(), hit))
            return "";
        return hit.gameObject->name;
    }

    fs::path dir;
    Options options;
    std::unique_ptr<Harness> harness;
};

TEST_F(ScriptCommandsTest, WalkToGoesAroundFurnitureUntilTheObjectIsInReachAndAimLooksAtIt) {
    // The display stands behind the shelf as seen from the start: a straight walk would bump it.
    ASSERT_GT(FlatDistanceTo("Display"), 4.0f);
    EXPECT_EQ(Play("walk-to Display\naim Display\n"), 0);
    // Reach is measured to the object's edge, not its centre, with 0.05 of tolerance on where the
    // walk stops.
    EXPECT_LE(FlatDistanceTo("Display"), ScriptPlayer::kReach + 0.05f);
    EXPECT_EQ(Aimed(), "Display");
    // This walk starts where the last one ended, beside the display, not at the scene's starting
    // point.
    EXPECT_EQ(Play("walk-to Shelf\naim Shelf\n"), 0);
    EXPECT_LE(FlatDistanceTo("Shelf"), ScriptPlayer::kReach + 0.05f);
    EXPECT_EQ(Aimed(), "Shelf");
}

TEST_F(ScriptCommandsTest, WalkToSaysWhyItCannotGoThere) {
    // This object exists, so the name lookup succeeds and the walk has to fail on the floor around
    // it instead.
    harness->engine().CreateObject("OutsideTheWalls").localPosition = {30, 0, 30};
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"walk-to Nowhere", "there is no object named 'Nowhere'"},
        {"walk-to OutsideTheWalls", "walk-to OutsideTheWalls: there is no walkable floor near it"},
        {"aim Nowhere", "there is no object named 'Nowhere'"},
        {"tap-object Nowhere", "there is no object named 'Nowhere'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new capture for each case, so a message logged by an earlier line cannot satisfy the
        // check of a later one.
        LogCapture log;
        EXPECT_EQ(Play(std::string(c.line) + "\n"), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message));
    }
}

TEST_F(ScriptCommandsTest, TapObjectTouchesTheObjectsPointOnTheScreen) {
    // The box has to be in view before it can be tapped.
    Play("aim Box1\n");
    auto* player = harness->engine().GetSystem<ScriptPlayer>();
    ScriptError error{};
    // Handing the script to the player directly leaves the stepping to the test. harness->Play
    // would run it to its end, and the finger would be gone before it could be looked at.
    player->Play(*Script::Parse("tap-object Box1\n", &error));
    harness->Step();
    const Touch* touch = Input::Current()->FindTouch(ScriptPlayer::kScriptFinger);
    ASSERT_NE(touch, nullptr);
    // Turns the touched screen point back into a ray through the world. The first thing it hits
    // must be the box, so a tap that lands on something in front of it fails here.
    Ray ray = Camera::Main()->ScreenPointToRay(touch->position);
    RaycastHit hit;
    ASSERT_TRUE(PhysicsWorld::Current()->Raycast(ray, 50, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.gameObject->name, "Box1");
    harness->StepUntil([&] { return player->Finished(); }, 1);
    EXPECT_EQ(player->Failures(), 0);

    LogCapture log;
    // The look itself succeeds; the one failure is the tap on a box that has left the view.
    EXPECT_EQ(Play("look 1800 0\ntap-object Box1\n"), 1) << "the box is behind the view now";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Box1' is not on the screen"));
}

TEST_F(ScriptCommandsTest, ExpectLinesPassOrStopTheRunNamingTheLine) {
    // A failed expect ends the run, so a case can have one failure at most. Besides wrong values,
    // the table covers a preference read as another type, which fails, and an absent one, which is
    // not taken for 0 and passes only as missing. Quotes around text are optional.
    struct Case {
        const char* line;
        int failures;
    } cases[] = {
        {"expect pref int demoTaps 0", 0},
        {"expect pref int demoTaps 3", 1},
        {"expect pref float shade 0.25", 0},
        {"expect pref float shade 0.3", 1},
        {"expect pref string name Toy Box", 0},
        {"expect pref string name \"Toy Box\"", 0},
        {"expect pref string name Toys", 1},
        {"expect pref int name 1", 1},
        {"expect pref float name 1", 1},
        {"expect pref string demoTaps 0", 1},
        {"expect pref missing nothing", 0},
        {"expect pref missing demoTaps", 1},
        {"expect pref int nothing 0", 1},
        {"expect ui TapButton visible", 0},
        {"expect ui TapButton hidden", 1},
        {"expect ui WelcomePanel hidden", 0},
        {"expect ui WelcomePanel visible", 1},
        {"expect ui TapsLabel text \"Taps: 0\"", 0},
        {"expect ui TapsLabel text \"Taps: 1\"", 1},
        {"expect world scene Sandbox", 0},
        {"expect world scene level0", 1},
        {"expect world day 1", 0},
        {"expect world shopOpen false", 0},
        {"expect world clock null", 0},
        {"expect world cash 40.00", 1},
        {"expect world no.such.field 1", 1},
    };
    // The cases read these three preferences. None is called "nothing", which the rows about a
    // missing one rely on.
    Play("set-pref int demoTaps 0\nset-pref float shade 0.25\nset-pref string name Toy Box\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LogCapture log;
        const std::string text = std::string("log before\n") + c.line + "\nset-pref int after 1\n";
        // Preferences persist between cases, so a mark left by an earlier one would hide that this
        // run stopped.
        harness->prefs().DeleteKey("after");
        EXPECT_EQ(Play(text), c.failures);
        EXPECT_EQ(harness->prefs().HasKey("after"), c.failures == 0) << "a failed expect ends the run";
        EXPECT_EQ(log.Contains(LogLevel::Error, "script line 2: expected"), c.failures == 1);
    }
}

TEST_F(ScriptCommandsTest, TenThousandsOfCommandsThatDoNotWaitRunInOneGo) {
    std::string text;
    // Four lines in each of 5000 rounds make 20000 commands, none of which waits; frames 0 counts
    // as no wait too. Each expect must see the value set just before it, and the last round leaves
    // 4999.
    for (int i = 0; i < 5000; ++i)
        text += "set-pref int counted " + std::to_string(i) + "\nexpect pref int counted " + std::to_string(i) +
                "\nframes 0\nlog line\n";
    text += "repeat 10000\nset-pref int last 1\nend\n";
    EXPECT_EQ(Play(text), 0);
    EXPECT_EQ(harness->prefs().GetInt("counted"), 4999);
    EXPECT_EQ(harness->prefs().GetInt("last"), 1);
}

TEST_F(ScriptCommandsTest, AValueTheParserTookIsWrittenAsReadAndTheRestOfTheScriptRuns) {
    // 1e-40 lies below the smallest normal float, about 1.18e-38, but can still be held with less
    // precision. It must arrive as a tiny number and not as zero.
    EXPECT_EQ(Play("set-pref float tiny 1e-40\nset-pref int after 1\n"), 0);
    EXPECT_GT(harness->prefs().GetFloat("tiny"), 0.0f);
    EXPECT_LT(harness->prefs().GetFloat("tiny"), 1e-39f);
    EXPECT_EQ(harness->prefs().GetInt("after"), 1);
}

TEST_F(ScriptCommandsTest, ARepeatedBlockRunsItsLinesInOrderAsOftenAsItSays) {
    // The inner repeat takes its command on the same line and needs no end; the one end closes the
    // outer block. Three rounds of two presses make 6.
    EXPECT_EQ(Play("set-pref int demoTaps 0\nrepeat 3\nrepeat 2 press TapButton\nwait 0.1\nend\n"), 0);
    EXPECT_EQ(harness->prefs().GetInt("demoTaps"), 6);
    const double before = harness->engine().time.gameTime;
    // Four waits of half a second make 2 seconds of game time. The tolerance is there because time
    // advances in whole frames.
    EXPECT_EQ(Play("repeat 4\nwait 0.5\nend\n"), 0);
    EXPECT_NEAR(harness->engine().time.gameTime - before, 2.0, 0.1);
}

TEST_F(ScriptCommandsTest, AHeadlessRunDrawsIdentifiersFromTheSeedAndKeepsTheWallClockOnGameTime) {
    // The cast drops the fraction, so the clock shows the start time plus the whole seconds of
    // game time.
    EXPECT_EQ(WallClock::Now(), options.startTime.AddSeconds(static_cast<int64_t>(harness->engine().time.gameTime)));
    const DateTime start = WallClock::Now();
    harness->StepFor(90);
    EXPECT_EQ(WallClock::Now().SecondsSince(start), 90);

    // Identifiers are drawn from the seeded random numbers, so setting the same seed again must
    // give the same one.
    Random::Seed(5);
    const std::string first = NewGuid();
    Random::Seed(5);
    EXPECT_EQ(NewGuid(), first);
    EXPECT_TRUE(IsGuid(first));
}

TEST_F(ScriptCommandsTest, TheDumpWritesDataFolderPathsRelativeAndAWorldSection) {
    // Only a path inside the data folder is shortened; the one outside it must come through
    // unchanged.
    harness->prefs().SetString("somePath", (DataFolder::Path() / "ShelfData" / "x.json").string());
    harness->prefs().SetString("elsewhere", "/etc/hostname");
    auto state = harness->DumpState();
    EXPECT_EQ(state["prefs"]["somePath"], "ShelfData/x.json");
    EXPECT_EQ(state["prefs"]["elsewhere"], "/etc/hostname");
    const auto& world = state["world"];
    std::vector<std::string> fields;
    for (auto& [key, value] : world.items()) fields.push_back(key);
    // Has to stop the test when there are fewer fields, since the range below would otherwise run
    // past the end of the vector.
    ASSERT_GE(fields.size(), 6u);
    // These names are not in alphabetical order, so the dump must keep its fields in the order
    // they were written.
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.begin() + 6),
              (std::vector<std::string>{"scene", "day", "clock", "shopOpen", "cash", "energy"}));
    EXPECT_EQ(world["scene"], "Sandbox");
    EXPECT_EQ(world["day"], 1);
    // The preference counts the days that have ended, and the dump shows the current one: 4
    // becomes 5, and with nothing stored it was 1.
    harness->prefs().SetInt("daycount", 4);
    harness->prefs().SetInt("ShopOpen", 1);
    harness->prefs().SetFloat("cash", 12.3456f);
    // A dump is a snapshot, so it is taken again after the changes. The world reference above
    // points into the old one, which is why the checks below go through state.
    state = harness->DumpState();
    EXPECT_EQ(state["world"]["day"], 5);
    EXPECT_EQ(state["world"]["shopOpen"], true);
    // Cash is rounded to cents, 12.3456 to 12.35, and has to equal that double exactly, without
    // the tail a float would bring along.
    EXPECT_EQ(state["world"]["cash"], 12.35);
    EXPECT_TRUE(state["world"]["shelves"].is_array());
    EXPECT_TRUE(state["world"]["boxes"].is_array());
}

}  // namespace
