/*
 * Plays the sandbox scene headless with its own bot script, then reads the log, the scene's
 * objects and a stored preference to see what the run left behind. The order matters: the data
 * directory is cleared before the harness is built on it, and the scene is registered, loaded and
 * stepped once before the script is parsed and played.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Log.h"
#include "platform/Rigidbody.h"
#include "runner/Harness.h"
#include "sandbox/SandboxScene.h"
#include "sandbox/TriggerLogger.h"
#include "sandbox/Walker.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The sandbox played through by its bot, as a person would: every world service takes part.
TEST(SandboxTest, BotPlaysThroughEveryService) {
    // The process id keeps test processes that run at the same time out of each other's data.
    fs::path dir = fs::temp_directory_path() / ("toystore-sandbox-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    runner::Options options;
    options.headless = true;
    options.dataDir = dir.string();
    LogCapture log;
    {
        runner::Harness h(options);
        sandbox::RegisterScenes(h.engine());
        h.engine().LoadScene(sandbox::kSceneName);
        h.Step();
        runner::ScriptError error{};
        auto script = runner::Script::Parse(sandbox::DemoBotScript(), &error);
        ASSERT_TRUE(script) << error.message;
        EXPECT_EQ(h.Play(*script), 0);

        for (const char* name : {"Walker1", "Walker2"}) {
            SCOPED_TRACE(name);
            GameObject* w = h.engine().Find(name);
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->GetComponent<sandbox::Walker>()->arrived);
            EXPECT_TRUE(log.Contains(std::string(name) + " entered Gate"));
            EXPECT_TRUE(log.Contains(std::string(name) + " left Gate"));
        }
        EXPECT_EQ(h.engine().Find("Gate")->GetComponent<sandbox::TriggerLogger>()->inside, 0);
        EXPECT_TRUE(log.Contains("Picked up Box1"));
        EXPECT_TRUE(log.Contains("Threw Box1"));
        // The thrown box lands on the floor and stays in the room.
        GameObject* box = h.engine().Find("Box1");
        ASSERT_NE(box, nullptr);
        Vector3 p = box->Position();
        // With this tolerance the box may rest anywhere between 0.20 and 0.30.
        EXPECT_NEAR(p.y, 0.25f, 0.05f);
        EXPECT_LT(std::abs(p.x), 8);
        EXPECT_LT(std::abs(p.z), 8);
        EXPECT_FALSE(box->GetComponent<Rigidbody>()->isKinematic);
        EXPECT_EQ(h.prefs().GetInt("demoTaps"), 3);
    }
    // The harness was destroyed at the end of the block above, so its directory goes only after
    // it.
    fs::remove_all(dir);
}

}  // namespace
