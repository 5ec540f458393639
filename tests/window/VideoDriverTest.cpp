// The video driver a window opens on, chosen one way for the game's window, its screenshots
// and the renderer benchmark.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "window/Window.h"

using window::Window;

namespace {

// Sets the three variables the choice reads for one test and puts the old values back after.
class VideoDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty string, so
            // TearDown can remove the first and restore the second.
            saved_.emplace_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
        Clear();
    }
    // A machine with no display and no driver named.
    static void Clear() {
        for (const char* name : kNames) unsetenv(name);
        // Resetting a hint takes it back to its environment variable, so the variables have to go
        // first. The other way round, an SDL_VIDEODRIVER set outside the test could live on as the
        // hint.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    static std::string Hint() {
        // SDL_GetHint also looks at the environment variable of the same name, so a driver named
        // there reads back here even when no hint was set. Null becomes "" to compare with the
        // table.
        const char* h = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        return h ? h : "";
    }

    static constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(VideoDriverTest, EachKindOfMachineGetsItsDriver) {
    struct Case {
        const char* display;
        const char* wayland;
        const char* driver;
        bool forPictures;
        bool usable;
        const char* hint;  // what SDL is asked for ("" leaves it to SDL or to SDL_VIDEODRIVER)
    };
    // The first two rows differ only in forPictures: with no display, a window for pictures can
    // still draw offscreen, while one for a player is refused.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, true, true, "offscreen"},
        {nullptr, nullptr, nullptr, false, false, ""},
        {":0", nullptr, nullptr, true, true, "x11"},
        {":0", nullptr, nullptr, false, true, "x11"},
        {":0", "wayland-0", nullptr, false, true, ""},
        {nullptr, nullptr, "kmsdrm", false, true, "kmsdrm"},
        {nullptr, nullptr, "kmsdrm", true, true, "kmsdrm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "DISPLAY " << (c.display ? c.display : "-") << ", WAYLAND_DISPLAY "
                                          << (c.wayland ? c.wayland : "-") << ", SDL_VIDEODRIVER "
                                          << (c.driver ? c.driver : "-") << ", pictures " << c.forPictures);
        // Without this, the ":0" of an earlier row would still be set when the kmsdrm rows run.
        Clear();
        if (c.display) setenv("DISPLAY", c.display, 1);
        if (c.wayland) setenv("WAYLAND_DISPLAY", c.wayland, 1);
        if (c.driver) setenv("SDL_VIDEODRIVER", c.driver, 1);
        EXPECT_EQ(Window::ChooseVideoDriver(c.forPictures), c.usable);
        EXPECT_EQ(Hint(), c.hint);
    }
}

TEST_F(VideoDriverTest, WithoutADisplayAPictureWindowDrawsOffscreen) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "the video system is already running in this process";
    // SDL picks its driver when its video system starts, so the choice has to be made before the
    // window opens.
    ASSERT_TRUE(Window::ChooseVideoDriver(true));
    window::WindowOptions o;
    o.width = 64;
    o.height = 48;
    o.resizable = false;
    o.vsync = false;
    std::string error;
    auto win = Window::Open(o, &error);
    ASSERT_NE(win, nullptr) << error;
    EXPECT_EQ(win->VideoDriver(), "offscreen");
}

}  // namespace
