#include "runner/HeadlessRun.h"

#include <cstdio>

#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "sandbox/SandboxScene.h"
#include "startup/GameScenes.h"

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
// The game's bot plays the run the save calls for (a first run or a returning player's).
std::string DemoBotScript(const std::string& scene, const platform::Prefs& prefs) {
    return scene == sandbox::kSceneName ? sandbox::DemoBotScript() : startup::DemoBotScriptFor(prefs);
}

}  // namespace

std::unique_ptr<Harness> StartGame(const Options& options, std::optional<Script>& script, int& exitCode) {
    const std::string first = options.scene.value_or(DefaultScene());
    ScriptError error{};
    if (options.script) {
        script = Script::Load(*options.script, &error);
        if (!script) {
            Log::Error("{}:{}: {}", *options.script, error.line, error.message);
            exitCode = 2;
            return nullptr;
        }
    }
    auto harness = std::make_unique<Harness>(options);
    // Without a writable settings store the game cannot tell a first run from a returning
    // player, and its first-run reset would delete a save that is only not readable right now.
    if (harness->prefs().OpenFailed()) {
        if (harness->prefs().IsLocked())
            Log::Error("Another copy of the game is using the data folder '{}'; close it and start again",
                       platform::DataFolder::Path().string());
        else
            Log::Error("The settings store '{}' cannot be opened for writing; the game stops so that no saved "
                       "data is lost",
                       harness->prefs().File().string());
        exitCode = 2;
        return nullptr;
    }
    if (!options.script && options.demo) {
        script = Script::Parse(DemoBotScript(first, harness->prefs()), &error);
        if (!script) {
            Log::Error("demo bot script line {}: {}", error.line, error.message);
            exitCode = 2;
            return nullptr;
        }
    }
    RegisterScenes(harness->engine());
    if (!harness->engine().HasScene(first)) {
        Log::Error("No scene named '{}'", first);
        exitCode = 2;
        return nullptr;
    }
    harness->engine().LoadScene(first);
    harness->Step();
    // The game asks to quit at start when its content files cannot be used (already logged).
    if (harness->engine().QuitRequested()) {
        exitCode = 2;
        return nullptr;
    }
    exitCode = 0;
    return harness;
}

int RunHeadless(const Options& options) {
    std::optional<Script> script;
    int exitCode = 0;
    auto harness = StartGame(options, script, exitCode);
    if (!harness) return exitCode;

    int failures = 0;
    if (script) failures = harness->Play(*script);
    if (options.seconds)
        harness->StepFor(*options.seconds);
    else if (!script)
        harness->StepFor(10);

    const auto& time = harness->engine().time;
    Log::Info("Ran {} frames: {:.2f} s of game time", time.frameCount, time.gameTime);
    if (options.dumpState && !harness->WriteState(*options.dumpState)) failures++;
    if (options.demo) std::printf("%s\n", harness->DumpState().dump(2).c_str());
    return failures ? 1 : 0;
}

}  // namespace runner
