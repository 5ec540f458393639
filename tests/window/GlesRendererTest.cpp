// The renderer on an OpenGL ES 3.0 context, the API a phone offers, drawn offscreen through
// Mesa (which gives one wherever it gives desktop GL). The tests skip only where no GL ES
// context can be made and the machine's GL is not Mesa's.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/LineRenderer.h"
#include "platform/Outline.h"
#include "tests/window/LiveRenderer.h"

using namespace platform;
using namespace live;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Why there is no GL ES here, or empty when there should be: Mesa's software renderer always
// offers GL ES 3 beside desktop GL, so a Mesa machine without it is missing a library
// (libGLESv2, Debian's libgles2) and fails rather than skips.
std::string WhyNoGles(const std::string& glesError) {
    LiveRenderer desktop;
    if (!desktop.Open(false, 16, 16)) return "no OpenGL at all here: " + desktop.error;
    const std::string gl = desktop.window->GlDescription();
    if (gl.find("Mesa") != std::string::npos) return "";
    return "no OpenGL ES context on " + gl + ": " + glesError;
}

class GlesRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gl_ = new LiveRenderer();
        if (gl_->Open(true, kWidth, kHeight)) return;
        error_ = gl_->error;
        delete gl_;
        gl_ = nullptr;
        skipWhy_ = WhyNoGles(error_);
    }
    static void TearDownTestSuite() {
        delete gl_;
        gl_ = nullptr;
    }
    void SetUp() override {
        if (!gl_) {
            if (!skipWhy_.empty()) GTEST_SKIP() << skipWhy_;
            FAIL() << "Mesa gives desktop GL here but no GL ES 3.0 context (is libgles2 installed?): " << error_;
        }
        ASSERT_TRUE(gl_->Prepare(engine));
    }
    Picture Draw() { return gl_->Draw(engine); }

    static LiveRenderer* gl_;
    static std::string error_, skipWhy_;
    Engine engine;
    ShopCorner corner{engine};
};

LiveRenderer* GlesRendererTest::gl_ = nullptr;
std::string GlesRendererTest::error_, GlesRendererTest::skipWhy_;

TEST_F(GlesRendererTest, TheContextIsGlEs3) {
    const std::string gl = gl_->window->GlDescription();
    EXPECT_NE(gl.find("OpenGL ES 3"), std::string::npos) << gl;
}

// Every pass the store uses: the lit objects with soft shadows, an outline, a line band, the
// smoothed edges and the interface over them.
TEST_F(GlesRendererTest, ItDrawsLitShadowedOutlinedAndLinedObjectsWithSmoothedEdges) {
    corner.sun->castShadows = true;
    auto& outline = corner.cube->AddComponent<Outline>();
    outline.width = 5;
    auto& path = engine.CreateObject("Path").AddComponent<LineRenderer>();
    path.SetPositions({{-1.5f, 0.02f, -1.2f}, {1.5f, 0.02f, -1.2f}});
    path.SetWidth(0.2f);
    path.SetColor(Color{0.1f, 0.9f, 1, 1});
    RenderSettings& rs = RenderSettings::Of(engine);
    const Picture pic = Draw();
    pic.Keep("gles_corner");
    EXPECT_TRUE(gl_->renderer->LastFrame().edgesSmoothed);
    const auto [cx, cy] = corner.CubeOnScreen();
    const Pixel face = pic.At(cx, cy);
    EXPECT_TRUE(face.r > 150 && face.g < 90 && face.b < 90) << face.r << ", " << face.g << ", " << face.b;
    EXPECT_GT(pic.Count([&](int x, int y) {
                  const Pixel p = pic.At(x, y);
                  return p.r > 200 && p.g > 180 && p.b < 90;
              }),
              100)
        << "the yellow outline";
    EXPECT_GT(pic.Count([&](int x, int y) {
                  const Pixel p = pic.At(x, y);
                  return p.r < 80 && p.g > 180 && p.b > 200;
              }),
              100)
        << "the line band";
    // The shadow: the floor where the cube's shadow falls is darker than with shadows off.
    const Vector3 down = corner.sun->gameObject().Forward();
    const Vector3 spot = Vector3{0, 1, 0} + down * (1 / -down.y);
    const Vector3 s = corner.camera->WorldToScreenPoint({spot.x, 0, spot.z});
    const int shadowed = pic.At(static_cast<int>(s.x), static_cast<int>(s.y)).r;
    rs.shadowsWanted = false;
    const int lit = Draw().At(static_cast<int>(s.x), static_cast<int>(s.y)).r;
    EXPECT_LT(shadowed + 30, lit);
}

struct StoreShot {
    int code = -1;
    std::string log;
    int width = 0, height = 0;
    stbi_uc* pixels = nullptr;
    ~StoreShot() {
        if (pixels) stbi_image_free(pixels);
    }
};

// The executable's store after the same script, as a picture.
void Capture(const std::string& name, const std::string& options, StoreShot& run) {
    const fs::path dir = fs::temp_directory_path() / ("toystore-gles-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << "set-pref int StartGame 1\nwait 13\npress LanguageOk\nwait 1\n";
    const fs::path png = dir / "shot.png";
    const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen ") + TOYSTORE_BIN + " " + options +
                            " --data-dir " + (dir / "data").string() + " --script " + (dir / "script.txt").string() +
                            " --screenshot " + png.string() + " --frames 450 --width 640 --height 360 > " +
                            (dir / "log.txt").string() + " 2>&1";
    run.code = WEXITSTATUS(std::system(cmd.c_str()));
    std::ifstream logFile(dir / "log.txt");
    run.log.assign(std::istreambuf_iterator<char>(logFile), {});
    int n = 0;
    if (run.code == 0) run.pixels = stbi_load(png.c_str(), &run.width, &run.height, &n, 3);
    fs::remove_all(dir);
}

TEST(GlesWindow, TheStoreLooksTheSameOnGlEsAsOnDesktopGl) {
    StoreShot desktop, gles;
    Capture("desktop", "", desktop);
    if (desktop.code == 3) GTEST_SKIP() << "no OpenGL context here: " << desktop.log;
    ASSERT_EQ(desktop.code, 0) << desktop.log;
    Capture("es", "--gles", gles);
    if (gles.code == 3 && desktop.log.find("Mesa") == std::string::npos)
        GTEST_SKIP() << "no OpenGL ES context here: " << gles.log;
    ASSERT_EQ(gles.code, 0) << gles.log;
    EXPECT_NE(gles.log.find("OpenGL ES 3"), std::string::npos) << gles.log;
    ASSERT_NE(desktop.pixels, nullptr);
    ASSERT_NE(gles.pixels, nullptr);
    ASSERT_EQ(gles.width, desktop.width);
    ASSERT_EQ(gles.height, desktop.height);
    const size_t count = static_cast<size_t>(desktop.width) * static_cast<size_t>(desktop.height);
    size_t unlike = 0;
    for (size_t i = 0; i < count; ++i) {
        int d = 0;
        for (size_t c = 0; c < 3; ++c) d += std::abs(desktop.pixels[i * 3 + c] - gles.pixels[i * 3 + c]);
        unlike += d > 24 ? 1 : 0;
    }
    // The price tags a box half hides may show on GL ES, whose pixel counts only say "any".
    EXPECT_LT(unlike, count / 100) << unlike << " of " << count << " pixels differ";
}

}  // namespace
