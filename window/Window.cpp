/*
 * Opens an SDL window with an OpenGL context, answers questions about its size, display and
 * driver, and takes both down again. The driver choice works through SDL hints, which are read
 * when the video system starts, so it has to come before opening. Opening then runs in a fixed
 * order: video system, context attributes, window, context, stencil check, vsync. The window and
 * context handles are filled in along the way, and the destructor accepts them half filled, so a
 * failure at any step cleans up by itself.
 */
#include "window/Window.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <cstdlib>

namespace window {

namespace {

// A variable set to an empty string counts as unset.
bool HasEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

bool Window::ChooseVideoDriver(bool forPictures) {
    if (HasEnv("SDL_VIDEODRIVER")) return true;
    // With both an X and a Wayland display present no hint is set, and SDL picks the driver
    // itself.
    if (HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY")) return true;
    // Left to itself SDL never tries the offscreen surface, and without a display it finds no
    // driver that draws with GL.
    if (!forPictures) return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    return true;
}

// On failure the message is copied out of SDL before w is destroyed, so the clean-up cannot
// replace the error text.
std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return nullptr;
    };
    // Checked before SDL starts, so there is nothing to undo here.
    if (options.width < 1 || options.height < 1) return fail("window size must be at least 1 x 1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("cannot start the video system: ") + SDL_GetError());
    // SDL counts starts of the video system; each window stops it once when it goes.
    std::unique_ptr<Window> w(new Window());

    // SDL applies these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The outline highlight masks the highlighted object's own pixels with the stencil.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_)
        return fail(std::string(options.gles ? "cannot create an OpenGL ES 3.0 context: "
                                             : "cannot create an OpenGL 3.3 core context: ") +
                    SDL_GetError());
    if (SDL_GL_MakeCurrent(w->window_, w->context_) != 0)
        return fail(std::string("cannot use the OpenGL context: ") + SDL_GetError());
    // The size asked for above is only a request, so the context is asked what it really got.
    int stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    if (stencil < 8) return fail("the OpenGL context has no stencil buffer");
    w->SetVsync(options.vsync);
    return w;
}

// The context goes before its window, and the video system last.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

platform::Vector2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

platform::Vector2 Window::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

platform::Vector2 Window::DisplaySize() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    // When the display cannot be queried, the window's own drawable size stands in for it.
    if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) return DrawableSize();
    return {static_cast<float>(mode.w), static_cast<float>(mode.h)};
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
}

void Window::Finish() {
    glFinish();
}

bool Window::SetVsync(bool on) {
    // Not every driver can sync (the offscreen one cannot); a failure only means no sync.
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

double Window::DisplayRefreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // SDL reports an unspecified rate as 0; returning 60 keeps the result positive for callers
    // that divide by it, giving 1/60 s a frame.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
}

std::string Window::VideoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

// Needs a current context: glGetString gives null on failure, which shows as "?".
std::string Window::GlDescription() const {
    auto str = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_RENDERER) + " / " + str(GL_VERSION);
}

}  // namespace window
