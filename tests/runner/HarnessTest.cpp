#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/UiSystem.h"
#include "runner/Harness.h"
#include "sandbox/SandboxScene.h"

using namespace runner;
namespace fs = std::filesystem;

namespace {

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

    std::unique_ptr<Harness> Start() {
        auto h = std::make_unique<Harness>(options);
        sandbox::RegisterScenes(h->engine());
        h->engine().LoadScene(sandbox::kSceneName);
        h->Step();
        return h;
    }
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
    platform::Vector2 c = ui->FrameOf(*button)->rect.Center();
    std::string text = "press CloseWelcome\npress TapButton\ntap " + std::to_string(c.x) + " " +
                       std::to_string(c.y) + "\nwait 0.2\n";
    EXPECT_EQ(h->Play(Parse(text.c_str())), 0);
    auto state = h->DumpState();
    EXPECT_EQ(state["prefs"]["demoTaps"], 2);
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
    std::ofstream(dir / "content" / "catalogue.json") << "{\"products\": [";
    EXPECT_EQ(run("TOYSTORE_CONTENT_DIR=" + (dir / "content").string() + " " + TOYSTORE_BIN +
                  " --headless --seconds 1 --data-dir " + (dir / "data").string()),
              2);
}

}  // namespace
