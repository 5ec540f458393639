#include "window/WindowFrontEnd.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/AudioSystem.h"
#include "platform/DesktopNotifications.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/LinkOpener.h"
#include "platform/MemoryPressure.h"
#include "platform/Log.h"
#include "platform/RenderSettings.h"
#include "platform/UiSystem.h"
#include "runner/Harness.h"
#include "window/DebugConsoleWindow.h"
#include "window/DesktopInput.h"
#include "window/FrameTimes.h"
#include "window/GlRenderer.h"
#include "window/Screenshot.h"
#include "window/SdlAudioOutput.h"
#include "window/UiRenderer.h"
#include "window/Window.h"

namespace window {

using namespace platform;

namespace {

bool HasEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Links go to the desktop's own handler through SDL, which starts no shell.
class SdlLinks : public LinkBackend {
public:
    bool Open(const std::string& url, std::string* error) override {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        if (error) *error = SDL_GetError();
        return false;
    }
};

int NoWindow(const std::string& why) {
    std::fprintf(stderr, "toystore: no window: %s\n", why.c_str());
    return kNoWindowExitCode;
}

}  // namespace

int RunWindow(runner::Harness& harness) {
    const runner::Options& options = harness.options();
    const bool capture = options.screenshot.has_value();
    const bool driverChosen = HasEnv("SDL_VIDEODRIVER");
    // A picture needs no screen: without one, it is drawn into an offscreen surface.
    if (!Window::ChooseVideoDriver(capture))
        return NoWindow("there is no display to show a window on (DISPLAY is not set); run with --headless");

    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.resizable = !capture;
    wo.gles = options.gles;
    std::string error;
    std::unique_ptr<Window> win = Window::Open(wo, &error);
    if (!win) return NoWindow(error);
    // SDL falls back to an invisible surface when the display does not answer; playing into
    // it would leave the player looking at nothing.
    if (!capture && win->VideoDriver() == "offscreen" && !driverChosen)
        return NoWindow("the display does not answer; run with --headless");

    GlRenderer renderer;
    if (!renderer.Init(&error)) return NoWindow(error);
    for (const char* folder : {"assets/textures", "textures"}) {
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec)) {
            renderer.SetTextureFolder(folder);
            break;
        }
    }
    UiRenderer uiRenderer;
    if (!uiRenderer.Init(&error)) return NoWindow(error);
    Log::Info("Window open: {} x {} on {} ({})", options.width, options.height, win->VideoDriver(),
              win->GlDescription());

    Engine& engine = harness.engine();
    // A player at the window sees the game's reminders on the desktop; a picture run keeps
    // them in its log like a headless one.
    if (!capture) {
        DesktopNotifications::UseSessionBusIfPresent();
        LinkOpener::SetBackend(std::make_shared<SdlLinks>());
        // The kernel's memory pressure, where it tells it, stands for a phone's low-memory report.
        MemoryPressure::SetSource(MemoryPressure::SystemSource());
    }
    DebugConsoleWindow console(harness, uiRenderer.Context());
    uiRenderer.ShowConsole(&console);
    // Sound only for a person at the window; a screenshot run stays silent.
    std::optional<SdlAudioOutput> sound;
    if (!capture) sound.emplace(AudioSystem::Of(engine));
    RenderSettings& settings = RenderSettings::Of(engine);
    Input* input = engine.GetSystem<Input>();
    std::unique_ptr<DesktopInput> desktopInput;
    if (input)
        desktopInput = std::make_unique<DesktopInput>(*input);
    else
        Log::Warning("The engine has no Input system; the window's mouse and keys go nowhere");

    auto applySize = [&] {
        Vector2 size = win->DrawableSize();
        if (size.x >= 1 && size.y >= 1 && !(size == settings.ScreenSize())) settings.SetScreenSize(size);
        return size;
    };
    applySize();
    settings.SetNativeResolution(win->DisplaySize());
    uint64_t resolutionRequests = settings.ResolutionRequests();
    // A desktop window follows the display: the game's target frame rate is a phone's power
    // setting, and capping a desktop below its display makes the look choppy. Where the driver
    // cannot sync (the offscreen one), the frames are paced at the display's rate instead.
    const bool synced = !capture && win->SetVsync(true);
    const double displayHz = win->DisplayRefreshRate();

    const int captureFrame = options.frames > 0 ? options.frames : 1;
    int frame = 0;
    using Clock = std::chrono::steady_clock;
    using Ms = std::chrono::duration<double, std::milli>;
    Clock::time_point last = Clock::now();
    FrameTimes frameTimes;
    std::string scene = engine.ActiveScene();
    double sceneSince = engine.time.gameTime;
    // Logged once, however the window closes.
    struct LogFrames {
        const FrameTimes& times;
        ~LogFrames() { Log::Info("{}", times.Summary()); }
    } logFrames{frameTimes};
    while (true) {
        SDL_Event event;
        while (win->PollEvent(event)) {
            if (event.type == SDL_WINDOWEVENT) {
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.SetPaused(true);
                if (event.window.event == SDL_WINDOWEVENT_RESTORED) engine.SetPaused(false);
            }
            if (console.Handle(event, win->WindowSize(), win->DrawableSize())) continue;
            if (desktopInput)
                desktopInput->Handle(event, win->WindowSize(), win->DrawableSize());
            else if (event.type == SDL_QUIT)
                return 0;
        }
        if (desktopInput && desktopInput->QuitRequested()) return 0;
        if (engine.QuitRequested()) return 0;

        // The game asked for another resolution: a desktop window takes the size, never the
        // full screen (a screenshot keeps the size it was asked for).
        if (settings.ResolutionRequests() != resolutionRequests) {
            resolutionRequests = settings.ResolutionRequests();
            Vector2 asked = settings.ScreenSize();
            if (!capture) win->SetSize(static_cast<int>(asked.x), static_cast<int>(asked.y));
        }
        Vector2 size = applySize();

        Clock::time_point now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        FrameCost cost;
        if (capture)
            harness.Step();
        else
            engine.Frame(dt);
        ++frame;
        const Clock::time_point played = Clock::now();
        cost.game = Ms(played - now).count();

        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        renderer.Render(engine, w, h);
        const Clock::time_point drawn = Clock::now();
        cost.scene = Ms(drawn - played).count();
        uiRenderer.Render(engine.GetSystem<UiSystem>(), w, h, capture ? options.frameTime : dt, &renderer);
        const Clock::time_point overlaid = Clock::now();
        cost.interface = Ms(overlaid - drawn).count();
        if (capture && frame >= captureFrame) return WriteScreenshot(*options.screenshot, w, h) ? 0 : 1;
        win->Present();
        if (!synced && !capture)
            std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(
                                                    std::chrono::duration<double>(1.0 / displayHz)));
        const Clock::time_point shown = Clock::now();
        cost.present = Ms(shown - overlaid).count();

        if (engine.ActiveScene() != scene) {
            scene = engine.ActiveScene();
            sceneSince = engine.time.gameTime;
        }
        frameTimes.Add(cost, engine.time.gameTime - sceneSince);
    }
}

}  // namespace window
