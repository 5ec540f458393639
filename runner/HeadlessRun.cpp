#include "runner/HeadlessRun.h"

#include <cstdio>

#include "platform/Log.h"
#include "runner/Harness.h"
#include "sandbox/SandboxScene.h"

namespace runner {

using platform::Log;

int RunHeadless(const Options& options) {
    std::optional<Script> script;
    if (options.script) {
        ScriptError error{};
        script = Script::Load(*options.script, &error);
        if (!script) {
            Log::Error("{}:{}: {}", *options.script, error.line, error.message);
            return 2;
        }
    } else if (options.demo) {
        ScriptError error{};
        script = Script::Parse(sandbox::DemoBotScript(), &error);
        if (!script) {
            Log::Error("demo bot script line {}: {}", error.line, error.message);
            return 2;
        }
    }

    Harness harness(options);
    sandbox::RegisterScenes(harness.engine());
    std::string first = options.scene.value_or(sandbox::kSceneName);
    if (!harness.engine().HasScene(first)) {
        Log::Error("No scene named '{}'", first);
        return 2;
    }
    harness.engine().LoadScene(first);
    harness.Step();

    int failures = 0;
    if (script) failures = harness.Play(*script);
    if (options.seconds) harness.StepFor(*options.seconds);
    else if (!script) harness.StepFor(10);

    const auto& time = harness.engine().time;
    Log::Info("Ran {} frames: {:.2f} s of game time", time.frameCount, time.gameTime);
    if (options.dumpState && !harness.WriteState(*options.dumpState)) failures++;
    if (options.demo) std::printf("%s\n", harness.DumpState().dump(2).c_str());
    return failures ? 1 : 0;
}

}  // namespace runner
