#include "runner/HeadlessRun.h"

#include <cstdio>

#include "platform/ContentFolder.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "runner/GameServices.h"
#include "runner/PlayerBot.h"
#include "sandbox/SandboxScene.h"
#include "startup/GameScenes.h"
#include "startup/ShelfReport.h"

namespace runner {

using platform::Log;

namespace {

void RegisterScenes(platform::Engine& engine) {
    sandbox::RegisterScenes(engine);
    startup::RegisterGameScenes(engine);
}
std::string DefaultScene() {
    return startup::FirstSceneName();
}

// The sandbox's demo is a script of its own; the game's is the player bot.
std::optional<Script> SandboxDemoScript() {
    ScriptError error{};
    auto script = Script::Parse(sandbox::DemoBotScript(), &error);
    if (!script) Log::Error("sandbox bot script line {}: {}", error.line, error.message);
    return script;
}

}  // namespace

std::unique_ptr<Harness> StartGame(const Options& options, std::optional<Script>& script, int& exitCode) {
    const std::string first = options.scene.value_or(DefaultScene());
    exitCode = 2;
    ScriptError error{};
    if (options.script) {
        script = Script::Load(*options.script, &error);
        if (!script) {
            Log::Error("{}:{}: {}", *options.script, error.line, error.message);
            return nullptr;
        }
    }
    auto harness = std::make_unique<Harness>(options);
    // Nothing a run does could be kept: stop before the game touches its save.
    if (!harness->DataFolderUsable()) {
        Log::Error("The data folder '{}' cannot be used; nothing would be saved, so the game does not start",
                   platform::DataFolder::Path().string());
        return nullptr;
    }
    // Without a writable settings store the game cannot tell a first run from a returning
    // player, and its first-run reset would delete a save that is only not readable right now.
    if (harness->prefs().OpenFailed() || !harness->prefs().IsPersistent()) {
        if (harness->prefs().IsLocked())
            Log::Error("Another copy of the game is using the data folder '{}'; close it and start again",
                       platform::DataFolder::Path().string());
        else
            Log::Error("The settings store '{}' cannot be opened for writing; the game stops so that no saved "
                       "data is lost",
                       harness->prefs().File().string());
        return nullptr;
    }
    if (std::string problem; !GameServices::Add(harness->engine(), options, &problem)) {
        Log::Error("The ads file {}", problem);
        return nullptr;
    }
    if (!options.script && options.demo && first == sandbox::kSceneName && !(script = SandboxDemoScript())) return nullptr;
    RegisterScenes(harness->engine());
    if (!harness->engine().HasScene(first)) {
        Log::Error("No scene named '{}'", first);
        return nullptr;
    }
    harness->engine().LoadScene(first);
    harness->Step();
    // The game asks to quit at start when its content files cannot be used (already logged).
    if (harness->engine().QuitRequested()) return nullptr;
    exitCode = 0;
    return harness;
}

int RunHeadless(const Options& options) {
    std::optional<Script> script;
    int exitCode = 0;
    auto harness = StartGame(options, script, exitCode);
    if (!harness) return exitCode;

    int failures = 0;
    std::vector<std::string> daySummaries;
    if (script) failures = harness->Play(*script);
    // The game's demo: the player bot plays on from wherever the save stands, until the day
    // under way has ended (--demo) or that many days have (--days N).
    if (options.demo && !script) {
        PlayerBot bot(*harness);
        failures += bot.PlayDays(options.days.value_or(1));
        daySummaries = bot.Summaries();
    }
    if (options.seconds)
        harness->StepFor(*options.seconds);
    else if (!script && !options.demo)
        harness->StepFor(10);

    const auto& time = harness->engine().time;
    Log::Info("Ran {} frames: {:.2f} s of game time", time.frameCount, time.gameTime);
    if (options.dumpState && !harness->WriteState(*options.dumpState)) failures++;
    // The days demo prints one line per day; the other demo what the shop holds (after the
    // first run's day). The whole state goes only where --dump-state says.
    for (const std::string& line : daySummaries) std::printf("%s\n", line.c_str());
    if (options.demo && !options.days)
        for (const std::string& line : startup::ShelfReport::Lines(harness->engine()))
            std::printf("%s\n", line.c_str());
    return failures ? 1 : 0;
}

}  // namespace runner
