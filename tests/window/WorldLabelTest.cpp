// Labels outside a canvas float in the world where the camera sees their object (price tags).
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Text.h"
#include "tests/window/OffscreenScene.h"

using namespace platform;

namespace {

// Counts strongly red pixels of a screenshot with a label placed at the given world point.
int RedPixelsWithLabelAt(Vector3 labelPosition, const std::string& words) {
    offscreen::Picture shot;
    const int code = offscreen::Draw("label", 320, 240, 2, [&](Engine& e) {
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
    }, shot);
    if (code == window::kNoWindowExitCode) return -1;
    EXPECT_EQ(code, 0);
    return shot.Count(0, shot.width, 0, shot.height, [](offscreen::Rgb p) { return p.r > 180 && p.g < 90 && p.b < 90; });
}

// With the camera at z -3, a label at z 0 is 3 units ahead and one at z -6 is 3 units behind.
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
