// The executable as a person would use it without a display: the sandbox, a script that looks
// down at the box in front of the player, and a screenshot of the frame.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

TEST(SandboxScreenshot, AimedBoxShowsItsHighlightAndTheCrosshairTurnsGreen) {
    fs::path dir = fs::temp_directory_path() / ("toystore-shot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "aim.txt") << "press CloseWelcome\nlook 0 -150\nwait 1\n";
    fs::path shot = dir / "aim.png";
    std::string cmd = std::string("SDL_VIDEODRIVER=offscreen ") + TOYSTORE_BIN +
                      " --scene Sandbox --data-dir " + (dir / "data").string() + " --script " +
                      (dir / "aim.txt").string() + " --screenshot " + shot.string() + " --frames 45 > " +
                      (dir / "log.txt").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream logFile(dir / "log.txt");
    std::string log((std::istreambuf_iterator<char>(logFile)), {});
    if (WEXITSTATUS(rc) == 3) GTEST_SKIP() << "no OpenGL context here: " << log;
    ASSERT_EQ(WEXITSTATUS(rc), 0) << log;
    EXPECT_NE(log.find("Aiming at Box1"), std::string::npos) << log;

    int w = 0, h = 0, n = 0;
    stbi_uc* png = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    auto at = [&](int x, int y) {
        const stbi_uc* p =
            png + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
        return Rgb{p[0], p[1], p[2]};
    };
    // The crosshair in the middle of the view is green while it rests on a box.
    Rgb centre = at(w / 2, h / 2);
    EXPECT_LT(centre.r, 80);
    EXPECT_GT(centre.g, 180);
    EXPECT_LT(centre.b, 80);
    // The box's outline is drawn in yellow around the middle of the view.
    int yellow = 0;
    for (int y = h / 4; y < h * 3 / 4; ++y)
        for (int x = w / 3; x < w * 2 / 3; ++x) {
            Rgb p = at(x, y);
            if (p.r > 220 && p.g > 200 && p.b < 60) ++yellow;
        }
    EXPECT_GT(yellow, 500) << "no yellow highlight around the aimed box";
    stbi_image_free(png);
    fs::remove_all(dir);
}

}  // namespace
