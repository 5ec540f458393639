// Labels outside a canvas float in the world where the camera sees their object (price tags).
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Text.h"
#include "runner/Harness.h"
#include "window/WindowFrontEnd.h"

using namespace platform;

namespace {

// Counts strongly red pixels of a screenshot with a label placed at the given world point.
int RedPixelsWithLabelAt(Vector3 labelPosition, const std::string& words) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto dir = std::filesystem::temp_directory_path() / ("toystore-label-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    runner::Options options;
    options.dataDir = (dir / "data").string();
    options.screenshot = (dir / "label.png").string();
    options.frames = 2;
    options.width = 320;
    options.height = 240;
    int code = -1;
    {
        runner::Harness harness(options);
        Engine& e = harness.engine();
        GameObject& eye = e.CreateObject("Main Camera");
        eye.tag = "MainCamera";
        eye.localPosition = {0, 0, -3};
        auto& cam = eye.AddComponent<Camera>();
        cam.clearFlags = CameraClearFlags::SolidColor;
        cam.backgroundColor = Color::White();
        GameObject& tag = e.CreateObject("PriceTag");
        tag.localPosition = labelPosition;
        auto& text = tag.AddComponent<Text>(words);
        text.color = Color::Red();
        text.worldHeight = 0.5f;
        code = window::RunWindow(harness);
    }
    if (code == window::kNoWindowExitCode) return -1;
    EXPECT_EQ(code, 0);
    int w = 0, h = 0, n = 0;
    stbi_uc* png = stbi_load(options.screenshot->c_str(), &w, &h, &n, 3);
    int red = 0;
    if (png) {
        for (int i = 0; i < w * h; ++i) {
            const stbi_uc* p = png + static_cast<size_t>(i) * 3;
            if (p[0] > 180 && p[1] < 90 && p[2] < 90) ++red;
        }
        stbi_image_free(png);
    }
    std::filesystem::remove_all(dir);
    return red;
}

TEST(WorldLabel, ShowsInFrontOfTheCameraAndNotBehindIt) {
    int inFront = RedPixelsWithLabelAt({0, 0, 0}, "$8.88");
    if (inFront < 0) GTEST_SKIP() << "no OpenGL context here";
    EXPECT_GT(inFront, 40);
    EXPECT_EQ(RedPixelsWithLabelAt({0, 0, -6}, "$8.88"), 0) << "a label behind the camera must not show";
    EXPECT_EQ(RedPixelsWithLabelAt({0, 0, 0}, ""), 0);
}

}  // namespace

#include <cmath>

#include "platform/RenderSettings.h"
#include "window/GlRenderer.h"

namespace {

// A sign's words are printed on its face: seen at a slant they narrow with it (so they never
// stand out beside the sign), edge-on or from behind they do not show; a floating label, such
// as a price tag, keeps its size whichever way it is seen.
TEST(WorldLabel, PrintedWordsNarrowWithTheirFaceSeenAtASlant) {
    platform::Engine engine;
    platform::RenderSettings::Of(engine).SetScreenSize({1280, 720});
    platform::GameObject& sign = engine.CreateObject("Sign");
    auto& words = sign.AddComponent<platform::Text>("OPEN");
    words.worldHeight = 0.16f;
    platform::GameObject& eye = engine.CreateObject("Eye");
    auto& camera = eye.AddComponent<platform::Camera>();
    // The eye 3 m from the sign at this angle from the sign's forward axis, looking at it.
    auto seenFrom = [&](float degrees) {
        const float a = degrees * platform::kDeg2Rad;
        eye.SetPosition({3 * std::sin(a), 0, 3 * std::cos(a)});
        eye.SetRotation(platform::Quaternion::LookRotation(sign.Position() - eye.Position(), platform::Vector3::Up()));
        return window::GlRenderer::LabelOnScreen(camera, words, 1280, 720);
    };
    const auto floating = seenFrom(0);
    ASSERT_TRUE(floating);
    const auto floatingAtASlant = seenFrom(60);
    ASSERT_TRUE(floatingAtASlant);
    EXPECT_NEAR(floatingAtASlant->pixels, floating->pixels, 0.01f);

    words.printed = true;
    const auto headOn = seenFrom(0), slant = seenFrom(60);
    ASSERT_TRUE(headOn && slant);
    EXPECT_NEAR(headOn->pixels, floating->pixels, 0.01f);
    EXPECT_NEAR(slant->pixels, headOn->pixels * 0.5f, 0.05f * headOn->pixels);
    EXPECT_FALSE(seenFrom(85)) << "edge-on";
    EXPECT_FALSE(seenFrom(180)) << "from behind";
}

}  // namespace
