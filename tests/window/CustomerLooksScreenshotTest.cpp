// Customers told apart at a glance, drawn offscreen: three customers side by side in different
// looks (clothes, builds), a kid half their height beside one, and a love bubble over another's
// head. The checks look for what a player would notice (the clothes' colours, the heights, the
// bubble's white and its picture), never exact pixels.
#include <gtest/gtest.h>

#include "customers/CustomerLooks.h"
#include "customers/CustomerTemplate.h"
#include "customers/NPC_Controller.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Light.h"
#include "tests/window/OffscreenScene.h"

using namespace platform;
using offscreen::Rgb;

namespace {

constexpr int kWidth = 640, kHeight = 360;

bool Background(Rgb p) {
    return p.r < 40 && p.g < 40 && p.b > 60 && p.b < 110;
}

// The topmost row in the columns that is not the background.
int Top(const offscreen::Picture& shot, int x0, int x1) {
    for (int y = 0; y < shot.height; ++y)
        for (int x = x0; x < x1; ++x)
            if (!Background(shot.At(x, y))) return y;
    return shot.height;
}

bool Reddish(Rgb p) {
    return p.r > 110 && p.r > p.g * 2 && p.r > p.b * 2;
}
bool Bluish(Rgb p) {
    return p.b > 110 && p.b > p.r * 2 && p.b > p.g + 20;
}
bool Greenish(Rgb p) {
    return p.g > 90 && p.g > p.r * 1.4 && p.g > p.b * 1.2;
}
bool White(Rgb p) {
    return p.r > 215 && p.g > 215 && p.b > 215;
}
bool Pink(Rgb p) {
    return p.r > 170 && p.g < 130 && p.b > 80 && p.b < 200;
}

customers::CustomerLook Look(int avatar, int material, int kid = -1) {
    customers::CustomerLook look;
    look.randomobj = avatar;
    look.randomMat = material;
    look.randomIndex = 1;
    look.randomHair = 0;
    look.kid = kid;
    return look;
}

// Three customers 1.9 m apart facing the camera: a man in red, a newer woman in blue with her
// kid (a boy in orange), a tall woman in green showing a love bubble.
void Build(Engine& e) {
    GameObject& eye = e.CreateObject("Main Camera");
    eye.tag = "MainCamera";
    eye.localPosition = {0, 1.1f, -3.2f};
    auto& cam = eye.AddComponent<Camera>();
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = {0.08f, 0.08f, 0.33f, 1};
    GameObject& sun = e.CreateObject("Sun");
    sun.localRotation = Quaternion::Euler(40, 20, 0);
    sun.AddComponent<Light>();
    customers::CustomerTemplate::Register(e, "Customer");
    struct Who {
        float x;
        customers::CustomerLook look;
    };
    // Material 4 is red, 0 blue and 3 green in the looks file; avatar 1 the man, 2 the newer
    // woman, 3 the tall woman. The kid is set by hand: the newer model never brings one by chance.
    const Who who[] = {{-1.9f, Look(1, 4)}, {0, Look(2, 0, 0)}, {1.9f, Look(3, 3)}};
    for (const Who& w : who) {
        GameObject* body = e.Instantiate("Customer", {w.x, 0, 0}, Quaternion::Euler(0, 180, 0));
        ASSERT_NE(body, nullptr);
        body->GetComponent<customers::CustomerLooks>()->Dress(w.look);
        auto* npc = body->GetComponent<customers::NPC_Controller>();
        // Far from where its walk ends, so it stays out on the street.
        npc->patrolPoint = {w.x, 0, 100};
        if (w.x > 1) npc->ShowEmote(customers::CustomerEmote::Love);
    }
}

TEST(CustomerLooksScreenshot, ThreeCustomersDifferInColourAndBuildAndOneShowsABubble) {
    offscreen::Picture shot;
    const int code = offscreen::Draw("customer_looks", kWidth, kHeight, 6, Build, shot);
    if (code == window::kNoWindowExitCode) GTEST_SKIP() << "no OpenGL context here";
    ASSERT_EQ(code, 0);
    ASSERT_EQ(shot.width, kWidth);
    // Thirds of the picture: the man on the left, the woman in blue in the middle, the tall
    // woman on the right.
    const int third = kWidth / 3;
    EXPECT_GT(shot.Count(0, third, 0, kHeight, Reddish), 300) << "the man's red clothes";
    EXPECT_GT(shot.Count(third, 2 * third, 0, kHeight, Bluish), 300) << "the blue clothes";
    EXPECT_GT(shot.Count(2 * third, kWidth, 0, kHeight, Greenish), 300) << "the green clothes";
    EXPECT_LT(shot.Count(0, third, 0, kHeight, Bluish), 60) << "each in their own clothes";
    // Builds: the man stands taller than the newer woman beside him.
    const int manTop = Top(shot, 40, third - 40), womanTop = Top(shot, third + 60, 2 * third - 20);
    EXPECT_LT(manTop + 8, womanTop) << "the man " << manTop << ", the woman " << womanTop;
    // The kid: orange clothes low down, beside the woman in blue.
    const int kidTorso = shot.Count(third - 30, 2 * third + 30, kHeight / 2, kHeight,
                                    [](Rgb p) { return p.r > 150 && p.g > 60 && p.g < 150 && p.b < 90; });
    EXPECT_GT(kidTorso, 60) << "no kid in orange";
    // The bubble: a white cloud with a pink heart over the tall woman's head.
    EXPECT_GT(shot.Count(2 * third, kWidth, 0, kHeight / 3, White), 150) << "no bubble";
    EXPECT_GT(shot.Count(2 * third, kWidth, 0, kHeight / 3, Pink), 20) << "no heart in the bubble";
    EXPECT_EQ(shot.Count(0, 2 * third, 0, kHeight / 4, White), 0) << "only she shows a bubble";
}

}  // namespace
