// The toystore executable: a window where a display exists (or a screenshot is asked for),
// else the headless runner. Everything it plays lives in the libraries; this file only wires.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/StopSignal.h"
#include "runner/CommandLine.h"
#include "runner/HeadlessRun.h"
#include "runner/ScriptPlayer.h"
#include "window/WindowFrontEnd.h"

namespace {

bool HasDisplay() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v && *v) return true;
    return false;
}

int RunWindowed(const runner::Options& options) {
    std::optional<runner::Script> script;
    int exitCode = 0;
    auto harness = runner::StartGame(options, script, exitCode);
    if (!harness) return exitCode;
    if (script) harness->engine().GetSystem<runner::ScriptPlayer>()->Play(std::move(*script));
    return window::RunWindow(*harness);
}

int Run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = runner::ParseCommandLine(args, &error);
    if (!options) {
        std::fprintf(stderr, "toystore: %s\n%s", error.c_str(), runner::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(runner::Usage(), stdout);
        return 0;
    }
    // The demo is played headless: its bot steps the game itself, faster than a window's frames.
    if (!options->headless && !options->demo && (options->screenshot || HasDisplay())) {
        int code = RunWindowed(*options);
        // A screenshot without a window cannot be made headless: say so through the exit code.
        if (code != window::kNoWindowExitCode || options->screenshot) return code;
        platform::Log::Warning("No window could be opened; playing headless instead");
    }
    // Without a display the game command plays the demo, so a person still sees what happens.
    if (!options->headless && !options->script && !options->screenshot) options->demo = true;
    return runner::RunHeadless(*options);
}

}  // namespace

int main(int argc, char** argv) {
    platform::StopSignal::Install();
    const int code = Run(argc, argv);
    // Saved and closed like a quit; the exit status still says the run was stopped.
    if (const int signal = platform::StopSignal::Received()) return 128 + signal;
    return code;
}
