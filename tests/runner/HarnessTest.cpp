/*
 * Drives the sandbox scene through a Harness inside the test process, and starts the game
 * executable as a child process to check its exit codes, messages and files. A test prepares
 * options, starts a harness that loads the scene and steps once, plays a parsed script on it, and
 * then reads the state dump, the preferences or the log. Playing a script returns how many of its
 * commands failed. Preferences live in the data folder, so a harness has to be destroyed before a
 * second one opens the same folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/UiSystem.h"
#include "runner/Harness.h"
#include "runner/HeadlessRun.h"
#include "sandbox/SandboxScene.h"

using namespace runner;
namespace fs = std::filesystem;

namespace {

// Each test gets its own folder and options it may still change before anything is started with
// them. SetUp removes the folder but does not create it, so tests that write files there
// themselves create it first.
class HarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("toystore-harness-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        options.headless = true;
        options.dataDir = dir.string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Scenes must be registered before one can be loaded by name. The step after the load gives
    // the scene a frame before a test looks at it. The caller owns the harness, and its lifetime
    // decides how long the data folder is in use.
    std::unique_ptr<Harness> Start() {
        auto h = std::make_unique<Harness>(options);
        sandbox::RegisterScenes(h->engine());
        h->engine().LoadScene(sandbox::kSceneName);
        h->Step();
        return h;
    }
    // Text that does not parse marks the test as failed and yields an empty script, so the test
    // runs on instead of dereferencing nothing.
    Script Parse(const char* text) {
        ScriptError error{};
        auto s = Script::Parse(text, &error);
        EXPECT_TRUE(s) << error.message;
        return s.value_or(Script{});
    }

    fs::path dir;
    Options options;
};

TEST_F(HarnessTest, ScriptPressesTheSameControlsATapWould) {
    auto h = Start();
    auto* ui = platform::UiSystem::Current();
    ASSERT_NE(ui, nullptr);
    // A tap on the button's centre and a press by name count alike.
    auto* button = ui->FindElement("TapButton");
    ASSERT_NE(button, nullptr);
    // The tap goes to the middle of the button's rectangle as the UI laid it out. One press by
    // name and one tap make the two taps expected below.
    platform::Vector2 c = ui->FrameOf(*button)->rect.Center();
    std::string text = "press CloseWelcome\npress TapButton\ntap " + std::to_string(c.x) + " " +
                       std::to_string(c.y) + "\nwait 0.2\n";
    EXPECT_EQ(h->Play(Parse(text.c_str())), 0);
    auto state = h->DumpState();
    EXPECT_EQ(state["prefs"]["demoTaps"], 2);
    // Without this flag the loop would also pass when the label is missing from the list.
    bool sawLabel = false;
    for (auto& el : state["ui"]) {
        if (el["name"] == "TapsLabel") sawLabel = el["text"] == "Taps: 2";
        EXPECT_NE(el["name"], "WelcomePanel") << "the closed panel must not be listed";
    }
    EXPECT_TRUE(sawLabel);
}

TEST_F(HarnessTest, FailedCommandsAreCountedAndLogged) {
    auto h = Start();
    platform::LogCapture capture;
    EXPECT_EQ(h->Play(Parse("press NoSuchButton\nwait 0.1\npress CloseWelcome\npress CloseWelcome\n")), 2);
    EXPECT_TRUE(capture.Contains(platform::LogLevel::Error, "script line 1"));
    EXPECT_TRUE(capture.Contains(platform::LogLevel::Error, "script line 4"));
}

TEST_F(HarnessTest, MoveWalksThePlayerAndPrefsSurviveARestart) {
    {
        // The harness ends with this block, which closes its preferences before the second one
        // opens them. The 41 written here must reach the second harness, whose single press makes
        // it 42.
        auto h = Start();
        auto* player = h->engine().Find("Player");
        ASSERT_NE(player, nullptr);
        float z0 = player->Position().z;
        EXPECT_EQ(h->Play(Parse("set-pref int demoTaps 41\nmove 0 1 1\n")), 0);
        EXPECT_GT(player->Position().z, z0 + 1.0f);
    }
    auto h = Start();
    EXPECT_EQ(h->Play(Parse("press CloseWelcome\npress TapButton\n")), 0);
    EXPECT_EQ(h->prefs().GetInt("demoTaps"), 42);
}

TEST_F(HarnessTest, SameSeedAndScriptReachTheSameState) {
    auto run = [&] {
        // Preferences outlive a harness, so without this the second run would start from what the
        // first one left. The harness of the first run is already gone when the folder is removed.
        fs::remove_all(dir);
        auto h = Start();
        h->Play(Parse(sandbox::DemoBotScript().c_str()));
        return h->DumpState().dump();
    };
    EXPECT_EQ(run(), run());
}

// The executable itself: options, exit codes and the dump file, as CI and QA use it.
TEST_F(HarnessTest, ExecutableRunsScriptsAndReportsErrors) {
    fs::create_directories(dir);
    auto write = [&](const char* name, const char* text) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a child process reads it.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    std::string good = write("good.txt", "press CloseWelcome\npress TapButton\n");
    std::string bad = write("bad.txt", "wait 1\nfly away\n");
    std::string missing = write("missing.txt", "press Nope\n");
    std::string dump = (dir / "state.json").string();
    std::string base =
        std::string(TOYSTORE_BIN) + " --headless --scene Sandbox --data-dir " + (dir / "data").string();
    auto run = [](const std::string& cmd) {
        return WEXITSTATUS(std::system((cmd + " 2>/dev/null").c_str()));
    };

    // Exit code 0 means that the whole script passed, 1 that it ran and a command failed, and 2
    // that the run could not start: a bad line, an unknown option or an absent script file.
    EXPECT_EQ(run(base + " --script " + good + " --dump-state " + dump), 0);
    std::ifstream in(dump);
    auto state = nlohmann::json::parse(in);
    EXPECT_EQ(state["prefs"]["demoTaps"], 1);
    EXPECT_EQ(run(base + " --script " + bad), 2);
    EXPECT_EQ(run(base + " --script " + missing), 1);
    EXPECT_EQ(run(base + " --bogus"), 2);
    EXPECT_EQ(run(base + " --script " + (dir / "absent.txt").string()), 2);
    // The game itself refuses to start on a broken catalogue, and says so through its exit code.
    fs::create_directories(dir / "content");
    // The array is cut off, so the catalogue cannot be parsed. The variable in front of the
    // command reaches only that child process, and --seconds bounds the run should it start after
    // all.
    std::ofstream(dir / "content" / "catalogue.json") << "{\"products\": [";
    EXPECT_EQ(run("TOYSTORE_CONTENT_DIR=" + (dir / "content").string() + " " + TOYSTORE_BIN +
                  " --headless --seconds 1 --data-dir " + (dir / "data").string()),
              2);
}

// A second copy on a folder the first copy holds must not take itself for a first run: it
// would wipe the first copy's save. It stops before any scene, with exit code 2.
TEST_F(HarnessTest, ASecondCopyOnAHeldDataFolderStopsWithoutTouchingTheSave) {
    fs::create_directories(dir / "ShelfData");
    platform::Files::WriteAllText(dir / "ShelfData" / "MyDataAsset_x.json", "{\"ItemCount\":12}");
    platform::Files::WriteAllText(dir / "notes.txt", "mine");
    // This store stays open until the test returns, so the three attempts below all meet a held
    // folder.
    platform::Prefs first(dir / "prefs.db");
    // No "StartGame": the first copy is still in its tutorial, which a second copy that could not
    // read the store would take for a first run of its own.
    first.SetFloat("cash", 12);

    platform::LogCapture capture;
    std::optional<Script> script;
    int exitCode = 0;
    // A refused start gives no harness back and puts the reason for the caller into exitCode. The
    // same refusal is then checked through RunHeadless and through the executable.
    EXPECT_EQ(StartGame(options, script, exitCode), nullptr);
    EXPECT_EQ(exitCode, 2);
    EXPECT_TRUE(capture.Contains(platform::LogLevel::Error, "Another copy of the game is using the data folder"));
    options.demo = true;
    EXPECT_EQ(RunHeadless(options), 2);

    // The error stream is joined to standard output because popen reads only the latter.
    const std::string cmd = std::string(TOYSTORE_BIN) + " --headless --demo --data-dir " + dir.string() + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // pclose waits for the child and returns a wait status, as std::system does.
    EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 2);
    EXPECT_NE(output.find("Another copy of the game is using the data folder"), std::string::npos) << output;

    // A deleted file would read as an empty optional, which is unequal to this text, so the check
    // covers removal as well as change.
    EXPECT_EQ(platform::Files::ReadAllText(dir / "ShelfData" / "MyDataAsset_x.json"), "{\"ItemCount\":12}");
    EXPECT_EQ(platform::Files::ReadAllText(dir / "notes.txt"), "mine");
    EXPECT_FLOAT_EQ(first.GetFloat("cash"), 12);
    // The first copy must still be able to write its store after the others were turned away.
    EXPECT_TRUE(first.Flush());
}

}  // namespace
