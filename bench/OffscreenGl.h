#pragma once
// One offscreen GL 3.3 (or GL ES 3.0) window with the scene and interface renderers, shared by
// every render benchmark of the run (opening a context per benchmark would be measured otherwise).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Log.h"
#include "window/GlRenderer.h"
#include "window/UiRenderer.h"
#include "window/Window.h"

namespace bench {

struct OffscreenGl {
    std::unique_ptr<window::Window> win;
    std::unique_ptr<window::GlRenderer> renderer;
    std::unique_ptr<window::UiRenderer> ui;
    std::string error;
};

// Opened on first use at the given size; win is null (and error says why) without GL.
inline OffscreenGl& SharedOffscreenGl(int width, int height) {
    static OffscreenGl gl = [&] {
        OffscreenGl g;
        // The surface a screenshot draws on: the display where there is one, else offscreen.
        window::Window::ChooseVideoDriver(true);
        window::WindowOptions o;
        o.width = width;
        o.height = height;
        o.vsync = false;
        // The phone's API, to compare: TOYSTORE_BENCH_GLES=1.
        const char* gles = std::getenv("TOYSTORE_BENCH_GLES");
        o.gles = gles && *gles && *gles != '0';
        g.win = window::Window::Open(o, &g.error);
        if (!g.win) return g;
        g.renderer = std::make_unique<window::GlRenderer>();
        g.ui = std::make_unique<window::UiRenderer>();
        if (!g.renderer->Init(&g.error) || !g.ui->Init(&g.error)) g.win.reset();
        return g;
    }();
    return gl;
}

// The shared context made current with the log kept quiet, or null with the benchmark skipped
// when there is no GL here.
inline OffscreenGl* CurrentOffscreenGl(benchmark::State& state, int width, int height) {
    OffscreenGl& gl = SharedOffscreenGl(width, height);
    if (!gl.win) {
        state.SkipWithError(("no OpenGL context: " + gl.error).c_str());
        return nullptr;
    }
    gl.win->MakeCurrent();
    platform::Log::SetConsole(false);
    return &gl;
}

}  // namespace bench
