#pragma once
// A fresh game per test: its own data folder and settings store, the game's scenes registered,
// a fixed device memory and language service, and helpers to step, press and read the interface
// the way a player would see it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/GameManager.h"
#include "platform/DeviceInfo.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Text.h"
#include "platform/UiSystem.h"
#include "runner/Harness.h"
#include "startup/GameScenes.h"

namespace testgame {

namespace fs = std::filesystem;

class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetConsole(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("toystore-game-" + std::to_string(::getpid()) + "-" +
                                           info->test_suite_name() + "-" + info->name());
        fs::remove_all(dir);
        options.headless = true;
        options.dataDir = dir.string();
        platform::DeviceInfo::OverrideTotalMemoryMB(8192);
        platform::Localization::Reset();
    }
    void TearDown() override {
        harness.reset();
        platform::DeviceInfo::OverrideTotalMemoryMB(std::nullopt);
        platform::Localization::Reset();
        fs::remove_all(dir);
    }

    // Opens the store and its settings store without starting a scene, so a test can seed a save.
    runner::Harness& Open() {
        if (!harness) {
            harness = std::make_unique<runner::Harness>(options);
            startup::RegisterGameScenes(harness->engine());
        }
        return *harness;
    }
    platform::Prefs& Prefs() { return Open().prefs(); }
    // A save of a player who finished the tutorial long ago: no reset, no gift.
    void SeedReturningPlayer(float cash, int energy = 100, int shopLevel = 0) {
        Prefs().SetInt("StartGame", 1);
        Prefs().SetInt("isv16", 1);
        Prefs().SetFloat("cash", cash);
        Prefs().SetInt("energy", energy);
        Prefs().SetInt("shopLevel", shopLevel);
    }
    // Loads the game scene directly and steps until the game manager's start-up is done.
    core::GameManager& StartGameScene() {
        Open().engine().LoadScene("level0");
        harness->Step();
        const bool done = harness->StepUntil(
            [] { return core::GameManager::Instance && core::GameManager::Instance->StartUpDone(); }, 10);
        EXPECT_TRUE(done) << "the game manager did not finish its start-up";
        return *core::GameManager::Instance;
    }

    void StepFor(double seconds) { harness->StepFor(seconds); }
    bool Press(const std::string& name) { return platform::UiSystem::Current()->Press(name); }
    platform::GameObject* Element(const std::string& name) {
        return platform::UiSystem::Current()->FindElement(name);
    }
    // Whether the element is on screen: active in the hierarchy (hidden ones are not found).
    bool Shown(const std::string& name) { return Element(name) != nullptr; }
    std::string TextOf(const std::string& name) {
        platform::GameObject* o = Element(name);
        platform::Text* t = o ? o->GetComponent<platform::Text>() : nullptr;
        return t ? t->text : "<no text " + name + ">";
    }

    fs::path dir;
    runner::Options options;
    std::unique_ptr<runner::Harness> harness;
};

}  // namespace testgame
