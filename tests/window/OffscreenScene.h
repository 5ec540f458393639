#pragma once
// A scene a test builds itself, drawn by the window on an offscreen surface and read back: the
// camera, lights and objects come from the test's builder, the picture from the screenshot.
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/Engine.h"
#include "runner/Harness.h"
#include "window/WindowFrontEnd.h"

namespace offscreen {

struct Rgb {
    int r, g, b;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    template <typename Match>
    int Count(int x0, int x1, int y0, int y1, Match match) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) n += match(At(x, y)) ? 1 : 0;
        return n;
    }
};

// The PNG's pixels; false when it cannot be read.
inline bool Load(const std::string& png, Picture& out) {
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load(png.c_str(), &w, &h, &n, 3);
    if (!pixels) return false;
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<size_t>(w * h));
    for (size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = {pixels[i * 3], pixels[i * 3 + 1], pixels[i * 3 + 2]};
    stbi_image_free(pixels);
    return true;
}

// The window's exit code (window::kNoWindowExitCode without OpenGL here); the picture is read
// when the run succeeded. With $TOYSTORE_KEEP_SHOTS set the PNG is kept there as NAME.png.
inline int Draw(const std::string& name, int width, int height, int frames,
                const std::function<void(platform::Engine&)>& build, Picture& out) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto dir =
        std::filesystem::temp_directory_path() / ("toystore-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    runner::Options options;
    options.dataDir = (dir / "data").string();
    options.screenshot = (dir / (name + ".png")).string();
    options.frames = frames;
    options.width = width;
    options.height = height;
    int code = -1;
    {
        runner::Harness harness(options);
        build(harness.engine());
        code = window::RunWindow(harness);
    }
    if (code == 0 && Load(*options.screenshot, out)) {
        if (const char* keep = std::getenv("TOYSTORE_KEEP_SHOTS"))
            std::filesystem::copy_file(*options.screenshot, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove_all(dir);
    return code;
}

}  // namespace offscreen
