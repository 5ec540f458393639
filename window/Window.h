#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context (or the OpenGL ES 3.0 one a
// phone offers), and its event pump.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/Math.h"

namespace window {

struct WindowOptions {
    std::string title = "Toystore";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool vsync = true;
    // An OpenGL ES 3.0 context instead of desktop GL 3.3: what the phone's renderer runs on.
    bool gles = false;
};

class Window {
public:
    // Opens the window and makes its context current. Without a display or a usable GL 3.3 (or
    // GL ES 3.0) driver it returns null and says why in *error (one readable line).
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
    // Picks the video driver the next Open uses, the same way for every program that opens a
    // window: a driver named in SDL_VIDEODRIVER wins; with only an X display, X11 (probing for
    // Wayland first prints noise); with no display at all, the offscreen surface for drawing
    // pictures (screenshots, benchmarks). Returns false when a window to play in is asked for
    // and there is no display to show it on.
    static bool ChooseVideoDriver(bool forPictures);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window_; }
    // Pixels drawn (differs from the window size on high-density displays).
    platform::Vector2 DrawableSize() const;
    platform::Vector2 WindowSize() const;
    // The whole display the window is on.
    platform::Vector2 DisplaySize() const;
    void SetSize(int width, int height);
    // False when the driver cannot sync to the display.
    bool SetVsync(bool on);
    // The display's refresh rate in frames a second (60 when it does not say).
    double DisplayRefreshRate() const;

    // Next pending event, or false when none waits.
    bool PollEvent(SDL_Event& event) { return SDL_PollEvent(&event) != 0; }
    void Present() { SDL_GL_SwapWindow(window_); }
    // Waits until the GPU has drawn everything sent so far, so a measurement counts its work.
    void Finish();
    // Makes this window's GL context the one drawn with (after another window was used).
    bool MakeCurrent() { return SDL_GL_MakeCurrent(window_, context_) == 0; }

    // "x11", "wayland", "offscreen", ...
    std::string VideoDriver() const;
    // The GL implementation, e.g. "llvmpipe (LLVM 15.0.6, 256 bits) / 4.5 (Core Profile) Mesa 22.3.6".
    std::string GlDescription() const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace window
