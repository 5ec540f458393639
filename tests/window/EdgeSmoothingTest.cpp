// Smoothed edges: a cube turned so its edges cross the pixel rows at a slant, drawn with and
// without smoothing (TOYSTORE_TEST_SHOTS=folder leaves both pictures there to look at).
#include <gtest/gtest.h>

#include "tests/window/LiveRenderer.h"

using namespace platform;
using namespace live;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

class EdgeSmoothingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gl_ = new LiveRenderer();
        if (!gl_->Open(false, kWidth, kHeight)) {
            error_ = gl_->error;
            delete gl_;
            gl_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete gl_;
        gl_ = nullptr;
    }
    void SetUp() override {
        if (!gl_) GTEST_SKIP() << "No OpenGL 3.3 context can be created here: " << error_;
        ASSERT_TRUE(gl_->Prepare(engine));
    }
    Picture Draw() { return gl_->Draw(engine); }
    bool Smoothed() const { return gl_->renderer->LastFrame().edgesSmoothed; }

    static LiveRenderer* gl_;
    static std::string error_;
    Engine engine;
    ShopCorner corner{engine};
};

LiveRenderer* EdgeSmoothingTest::gl_ = nullptr;
std::string EdgeSmoothingTest::error_;

bool IsRedAt(const Picture& pic, int x, int y) {
    const Pixel p = pic.At(x, y);
    return p.r > 100 && p.g < 60 && p.b < 60;
}

// Whether the pixel differs from a neighbour: it lies on an edge of the picture.
bool OnAnEdge(const Picture& pic, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < pic.Width() && ny < pic.Height() &&
                Difference(pic.At(x, y), pic.At(nx, ny)) > 24)
                return true;
        }
    return false;
}

TEST_F(EdgeSmoothingTest, ItBlendsThePixelsOnTheEdgesAndLeavesTheRestAsTheyWere) {
    RenderSettings& rs = RenderSettings::Of(engine);
    rs.smoothEdges = false;
    const Picture sharp = Draw();
    EXPECT_FALSE(Smoothed());
    rs.smoothEdges = true;
    const Picture smooth = Draw();
    EXPECT_TRUE(Smoothed());
    rs.smoothEdges = false;
    const Picture sharpAgain = Draw();
    sharp.Keep("edges_sharp");
    smooth.Keep("edges_smoothed");
    int changed = 0, changedInside = 0, repeated = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            repeated += Difference(sharp.At(x, y), sharpAgain.At(x, y)) > 0 ? 1 : 0;
            if (Difference(sharp.At(x, y), smooth.At(x, y)) <= 12) continue;
            ++changed;
            changedInside += OnAnEdge(sharp, x, y) ? 0 : 1;
        }
    EXPECT_EQ(repeated, 0) << "switching it off gives the sharp picture back";
    // The cube's slanted outline is some 300 pixels long.
    EXPECT_GT(changed, 150) << "the cube's edges are smoothed";
    EXPECT_EQ(changedInside, 0) << "only pixels on an edge change";
    const auto [cx, cy] = corner.CubeOnScreen();
    EXPECT_EQ(Difference(sharp.At(cx, cy), smooth.At(cx, cy)), 0) << "the cube's face stays as it was";
}

// A step along a slanted edge: where the sharp picture jumps from the cube's colour to the
// floor's in one pixel, the smoothed one passes through colours between them.
TEST_F(EdgeSmoothingTest, ASlantedEdgeGetsColoursBetweenItsTwoSides) {
    RenderSettings& rs = RenderSettings::Of(engine);
    auto between = [](const Picture& pic) {
        const auto [cx, cy] = std::pair{kWidth / 2, kHeight / 2};
        const Pixel face = pic.At(cx, cy);
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Pixel p = pic.At(x, y);
                // Redder than the floor and the sky, yet well short of the cube's own red.
                n += p.r > p.g + 20 && p.r > p.b + 20 && Difference(p, face) > 60 ? 1 : 0;
            }
        return n;
    };
    rs.smoothEdges = false;
    const int sharp = between(Draw());
    rs.smoothEdges = true;
    const int smooth = between(Draw());
    EXPECT_GT(smooth, sharp + 40) << sharp << " blended pixels before, " << smooth << " after";
}

// A cube a few pixels across keeps its edges: the steps along them are too short to see.
TEST_F(EdgeSmoothingTest, SmallObjectsKeepTheirEdges) {
    RenderSettings& rs = RenderSettings::Of(engine);
    corner.cube->localPosition = {0, 0.5f, 14};
    corner.cube->localScale = {0.4f, 0.4f, 0.4f};
    const auto [cx, cy] = corner.CubeOnScreen();
    auto differences = [&](const Picture& a, const Picture& b) {
        int n = 0;
        for (int y = cy - 12; y <= cy + 12; ++y)
            for (int x = cx - 12; x <= cx + 12; ++x) n += Difference(a.At(x, y), b.At(x, y)) > 12 ? 1 : 0;
        return n;
    };
    rs.smoothEdges = false;
    const Picture sharp = Draw();
    rs.smoothEdges = true;
    const Picture small = Draw();
    EXPECT_TRUE(IsRedAt(small, cx, cy)) << "the small cube is in view";
    EXPECT_EQ(differences(sharp, small), 0);
    corner.cube->localScale = {2, 2, 2};
    rs.smoothEdges = false;
    const Picture bigSharp = Draw();
    rs.smoothEdges = true;
    EXPECT_GT(differences(bigSharp, Draw()), 0) << "the same cube bigger is smoothed";
}

struct PresetCase {
    const char* name;
    int level;
    int samples;
    bool smoothed;
};

class EdgeSmoothingPresetTest : public EdgeSmoothingTest, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(EdgeSmoothingPresetTest, ThePresetsThatAllowItSmoothAndMultisamplingNeedsNone) {
    const PresetCase c = GetParam();
    RenderSettings& rs = RenderSettings::Of(engine);
    rs.SetQualityLevel(c.level);
    rs.antiAliasing = c.samples;
    Draw();
    EXPECT_EQ(Smoothed(), c.smoothed);
}

INSTANTIATE_TEST_SUITE_P(Presets, EdgeSmoothingPresetTest,
                         ::testing::Values(PresetCase{"Low", 0, 0, false}, PresetCase{"Medium", 1, 0, true},
                                           PresetCase{"High", 2, 0, true}, PresetCase{"HighMultisampled", 2, 4, false}),
                         [](const ::testing::TestParamInfo<PresetCase>& c) { return std::string(c.param.name); });

TEST_F(EdgeSmoothingTest, AScaledDownSceneIsSmoothedAndStillFillsTheWindow) {
    RenderSettings& rs = RenderSettings::Of(engine);
    ASSERT_TRUE(rs.LimitRenderSize(kWidth / 2, kHeight / 2));
    const Picture pic = Draw();
    rs.ClearRenderSizeLimit();
    pic.Keep("edges_scaled");
    EXPECT_TRUE(Smoothed());
    const auto [cx, cy] = corner.CubeOnScreen();
    EXPECT_GT(pic.At(cx, cy).r, 150);
    // The sky reaches the window's far corner: the picture was stretched over all of it.
    const Pixel sky = pic.At(kWidth - 2, kHeight - 2);
    EXPECT_GT(sky.b, 180) << "(" << sky.r << ", " << sky.g << ", " << sky.b << ")";
}

}  // namespace
