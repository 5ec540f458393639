#pragma once
// The one world every game test runs in: the harness the game runs on (the same systems, in the
// same order), a fresh data folder and settings store per test, the random source reseeded, a
// fixed device memory and language service. A test plays the game's own scenes, or mounts a
// scene of only the builders it tests, optionally over a tiny content folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/UiSystem.h"
#include "runner/Harness.h"
#include "startup/GameScenes.h"
#include "startup/SceneContext.h"

namespace testworld {

namespace fs = std::filesystem;

class GameWorld : public ::testing::Test {
public:
    static constexpr const char* kMountedScene = "TestScene";
    static constexpr unsigned kSeed = 1;

protected:
    void SetUp() override;
    void TearDown() override;

    // The harness with the game's scenes registered, made on first use; no scene starts yet, so a
    // test can seed the save first.
    runner::Harness& Open();
    // The app quits (everything destroyed, the settings store flushed and closed) and starts
    // again on the same data folder.
    void Close();
    void Restart() {
        Close();
        Open();
    }
    platform::Engine& engine() { return Open().engine(); }
    platform::Prefs& Prefs() { return Open().prefs(); }

    // A content folder of the test's own: the game's files, with the named ones replaced.
    fs::path UseContent(const std::map<std::string, std::string>& files);
    // Loads a scene of just these builders over the content folder's content and runs its first
    // frame.
    void Mount(std::vector<startup::SceneBuilder> builders);

    // A save of a player who finished the tutorial long ago: no reset, no gift.
    void SeedReturningPlayer(float cash, int energy = 100, int shopLevel = 0);
    // Loads the game scene and steps until the game manager's start-up is done.
    core::GameManager& StartGameScene();

    void Step() { Open().Step(); }
    void StepFor(double seconds) { Open().StepFor(seconds); }
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        return Open().StepUntil(done, maxSeconds);
    }
    // The text of one of the demo bot's scripts in the content folder.
    static std::string BotScript(const char* file);

public:
    // Scripts of the tests in tests/scripts/; the first run is played for the test world's
    // fixed seed.
    static std::string FirstRunScript();
    static std::string TestScript(const std::string& name);
    // Plays script lines in the open world; the number of lines that failed (a script that
    // does not parse fails the test and counts as one).
    int PlayScript(const std::string& lines);

protected:

    // The interface as a player sees it.
    bool Press(const std::string& name);
    platform::GameObject* Element(const std::string& name);
    // On screen: active in the hierarchy (hidden ones are not found).
    bool Shown(const std::string& name) { return Element(name) != nullptr; }
    std::string TextOf(const std::string& name);

    fs::path testFolder;  // everything the test writes
    fs::path dir;         // the data folder
    runner::Options options;
    std::unique_ptr<runner::Harness> harness;
};

}  // namespace testworld
